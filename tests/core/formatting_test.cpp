// The formatting rules of the printed form: year-month, the two age rules and the long date.
#include <gtest/gtest.h>

#include <string>

#include "core/clock.h"
#include "core/day_number.h"
#include "core/formatting.h"
#include "core/io/gbk.h"
#include "core/io/rosterpad_error.h"

namespace {

using report::FormatAgeNumber;
using report::FormatAgeText;
using report::FormatLongDate;
using report::FormatYearMonth;

struct Row {
  std::string input;  // GBK
  std::string expected;
};

TEST(FormatYearMonth, FormatsTheTableOfInputs) {
  const Row rows[] = {
      {"1985.3", "1985.03"},
      {"85.03", "1985.03"},
      {"198503", "1985.03"},     // no full stop, more than 4 bytes
      {"19850301", "1985.03"},
      {"0503", "2005.03"},       // 4 bytes: two-digit year and month
      {"1985", "2019.01"},       // year 19, month 85 out of range
      {"1985.13", "1985.01"},
      {"1985.00", "1985.01"},
      {"1985.03.01", "1985.03"}, // two bytes after the first full stop
      {"  1985.3  ", "1985.03"},
      {"\t1985.3\r\n", "1985.03"},
      {"", ""},
      {"   ", ""},
      {"\t \r\n", ""},
      {"46.1", "2046.01"},
      {"47.1", "1947.01"},
      {"0.1", "2000.01"},
      {"99.12", "1999.12"},
      {"100.5", "100.05"},
      {"-1.5", "65535.05"},      // unsigned 16-bit year
      {"65537.5", "2001.05"},    // 65537 wraps to 1, which means 2001
      {"1985.-1", "1985.01"},    // month 65535 is above 12
      {"$7C1.2", "1985.02"},     // hexadecimal year
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("input '" + r.input + "'");
    EXPECT_EQ(FormatYearMonth(r.input), r.expected);
  }
}

TEST(FormatYearMonth, RaisesTheConversionErrorOfTheFailingPart) {
  const Row rows[] = {
      {"85", "'' is not a valid integer value"},          // no month part
      {"1985.", "'' is not a valid integer value"},
      {"1985.3.1", "'3.' is not a valid integer value"},
      {rp::Gbk("1985年3月"), "'年' is not a valid integer value"},
      {rp::Gbk("1985．03"), "'．' is not a valid integer value"},  // full-width stop
      {"198x.03", "'198x' is not a valid integer value"}, // the year is converted first
      {".03", "'' is not a valid integer value"},
      {"1985 .3", "'1985 ' is not a valid integer value"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("input '" + rp::Utf8(r.input) + "'");
    try {
      std::string result = FormatYearMonth(r.input);
      ADD_FAILURE() << "returned '" << result << "'";
    } catch (const rp::ConversionError& e) {
      EXPECT_EQ(std::string(e.what()), r.expected);
    }
  }
}

struct AgeRow {
  std::string input;
  int todayYear, todayMonth, todayDay;
  std::string ageNumber;  // "" when the rules give the empty text
};

TEST(FormatAge, WorkedValues) {
  const AgeRow rows[] = {
      {"1965.08", 2013, 6, 15, "47"},
      {"1973.05", 2013, 5, 1, "39"},
      {"1973.05", 2013, 5, 2, "40"},
      {"2013.06", 2013, 6, 1, "-1"},
      {"2013.06", 2013, 6, 2, "-1"},  // the first two days of the birth month give -1
      {"2013.06", 2013, 6, 3, "0"},
  };
  for (const AgeRow& r : rows) {
    SCOPED_TRACE(r.input + " on " + std::to_string(r.todayYear) + "-" + std::to_string(r.todayMonth) +
                 "-" + std::to_string(r.todayDay));
    rp::DayNumber today = rp::EncodeDate(r.todayYear, r.todayMonth, r.todayDay);
    EXPECT_EQ(FormatAgeNumber(r.input, today), r.ageNumber);
    EXPECT_EQ(FormatAgeText(r.input, today), "(" + r.ageNumber + rp::Gbk("岁") + ")");
  }
}

TEST(FormatAge, EdgeCases) {
  const AgeRow rows[] = {
      {"", 2013, 6, 15, ""},
      {"1965", 2013, 6, 15, ""},        // a lone year: the month part is missing
      {"1965.", 2013, 6, 15, ""},
      {"1965.00", 2013, 6, 15, ""},     // month 0
      {"1965.13", 2013, 6, 15, ""},     // month 13
      {"0.05", 2013, 6, 15, ""},        // year 0
      {"10000.05", 2013, 6, 15, ""},    // year above 9999
      {"-1.05", 2013, 6, 15, ""},       // year 65535
      {"abcd.ef", 2013, 6, 15, ""},
      {rp::Gbk("1965年8月"), 2013, 6, 15, ""},
      {" 1965.08", 2013, 6, 15, "47"},  // a leading blank is accepted
      {"1965 .08", 2013, 6, 15, ""},    // a trailing blank after the year is not
      {"1965.8 ", 2013, 6, 15, ""},     // the month part is "8 "
      {"196508", 2013, 6, 15, "47"},    // no full stop: bytes 1-4 and 5-6
      {"19658", 2013, 6, 15, "47"},
      {"1965081", 2013, 6, 15, "47"},
      {"198503", 2013, 6, 15, "28"},
      {"19853", 2013, 6, 15, "28"},
      {"1985.03", 2013, 6, 15, "28"},
      {"1985", 2013, 6, 15, ""},        // four bytes or fewer: no month part
      {"850", 2013, 6, 15, ""},
      {"65.08", 2013, 6, 15, "1947"},   // not trimmed or widened: the year 65 itself
      {"67501.06", 2013, 6, 15, "48"},  // 67501 wraps to the year 1965 as an unsigned 16-bit number
      {"9999.12", 2013, 6, 15, "-1900"},  // the difference lies before year 1, which decodes to year 0
  };
  for (const AgeRow& r : rows) {
    SCOPED_TRACE("input '" + rp::Utf8(r.input) + "'");
    rp::DayNumber today = rp::EncodeDate(r.todayYear, r.todayMonth, r.todayDay);
    EXPECT_EQ(FormatAgeNumber(r.input, today), r.ageNumber);
    EXPECT_EQ(FormatAgeText(r.input, today),
              r.ageNumber.empty() ? "" : "(" + r.ageNumber + rp::Gbk("岁") + ")");
  }
}

TEST(FormatAge, ExtremeTodaysGiveATextOrNothingButNeverFail) {
  for (rp::DayNumber today : {rp::DayNumber{INT64_MIN}, rp::DayNumber{INT64_MAX}, rp::kEmptyDate}) {
    EXPECT_NO_THROW(FormatAgeText("1965.08", today));
    EXPECT_NO_THROW(FormatAgeNumber("1965.08", today));
  }
}

TEST(FormatAge, WithoutTodayUsesTheClock) {
  rp::ScopedToday today(rp::EncodeDate(2013, 6, 15));
  EXPECT_EQ(FormatAgeText("1965.08"), rp::Gbk("(47岁)"));
  EXPECT_EQ(FormatAgeNumber("1965.08"), "47");
  EXPECT_EQ(FormatAgeText("x"), "");
}

TEST(FormatLongDate, WritesYearMonthDayOrTheBlankForm) {
  const struct {
    rp::DayNumber date;
    const char* expected;  // UTF-8
  } rows[] = {
      {rp::EncodeDate(2013, 6, 5), "2013 年 6 月 5 日"},
      {rp::EncodeDate(1999, 12, 31), "1999 年 12 月 31 日"},
      {rp::EncodeDate(1, 1, 1), "1 年 1 月 1 日"},
      {rp::EncodeDate(9999, 12, 31), "9999 年 12 月 31 日"},
      {0, "1899 年 12 月 30 日"},
      {rp::kEmptyDate, "年   月   日"},
      {rp::kFirstDayOfYear1 - 1, "年   月   日"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(FormatLongDate(r.date), rp::Gbk(r.expected)) << r.expected;
  }
}

TEST(FormatLongDate, IgnoresTheTimeOfDay) {
  rp::DayNumber date = rp::EncodeDate(2013, 6, 5);
  double withTime = static_cast<double>(date) + 0.75;
  EXPECT_EQ(FormatLongDate(rp::WholeDays(withTime)), FormatLongDate(date));
}

}  // namespace
