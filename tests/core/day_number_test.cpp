// Day numbers (encoding, decoding, time of day) and the clock that says what day today is.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/clock.h"
#include "core/day_number.h"
#include "core/io/rosterpad_error.h"

namespace {

using rp::CalendarDate;
using rp::DayNumber;

struct KnownDay {
  int year, month, day;
  DayNumber number;
};

// Day numbers of well-known dates of the 30 December 1899 count.
const KnownDay kKnownDays[] = {
    {1899, 12, 30, 0},       {1899, 12, 31, 1},      {1900, 1, 1, 2},
    {1900, 3, 1, 61},        {1899, 12, 29, -1},     {1970, 1, 1, 25569},
    {2000, 2, 29, 36585},    {2013, 6, 15, 41440},   {1, 1, 1, -693593},
    {9999, 12, 31, 2958465}, {1600, 2, 29, -109512},
};

// Each known day is checked in both directions, and the trace names the date that failed.
TEST(DayNumber, EncodesAndDecodesKnownDays) {
  for (const KnownDay& k : kKnownDays) {
    SCOPED_TRACE(std::to_string(k.year) + "-" + std::to_string(k.month) + "-" + std::to_string(k.day));
    EXPECT_EQ(rp::EncodeDate(k.year, k.month, k.day), k.number);
    EXPECT_EQ(rp::DecodeDayNumber(k.number), (CalendarDate{k.year, k.month, k.day}));
  }
}

TEST(DayNumber, RoundTripsEveryDayOfSomeCenturies) {
  // 1 January 1 to 31 December 1100, and 1 January 1890 to 31 December 2110.
  for (auto [from, to] : {std::pair<DayNumber, DayNumber>{rp::kFirstDayOfYear1, -291000},
                          std::pair<DayNumber, DayNumber>{-3650, 77000}}) {
    // For the range starting at kFirstDayOfYear1, the day before decodes to the zero date, so the
    // first step matches neither rule and is allowed by the check at 319.
    CalendarDate previous = rp::DecodeDayNumber(from - 1);
    for (DayNumber d = from; d <= to; ++d) {
      CalendarDate date = rp::DecodeDayNumber(d);
      DayNumber back = 0;
      // TryEncodeDate must accept every decoded date and give back the same day number.
      ASSERT_TRUE(rp::TryEncodeDate(static_cast<int>(date.year), date.month, date.day, back)) << d;
      ASSERT_EQ(back, d);
      // Consecutive day numbers are consecutive dates.
      bool nextDay = date.year == previous.year && date.month == previous.month &&
                     date.day == previous.day + 1;
      bool nextMonth = date.day == 1 && ((date.year == previous.year && date.month == previous.month + 1) ||
                                         (date.year == previous.year + 1 && date.month == 1));
      ASSERT_TRUE(nextDay || nextMonth || d == rp::kFirstDayOfYear1) << d;
      previous = date;
    }
  }
}

TEST(DayNumber, DaysBeforeYear1DecodeToZero) {
  // Every day number below the first day of year 1, down to INT64_MIN, decodes to the zero date.
  for (DayNumber d : {rp::kFirstDayOfYear1 - 1, rp::kEmptyDate, DayNumber{-10000000},
                      -rp::kDayNumberLimit, INT64_MIN}) {
    EXPECT_EQ(rp::DecodeDayNumber(d), (CalendarDate{0, 0, 0})) << d;
  }
  // Because kEmptyDate lies below the first day, an empty date decodes to the zero date.
  EXPECT_LT(rp::kEmptyDate, rp::kFirstDayOfYear1);
}

// Each impossible date makes TryEncodeDate return false without touching out (the 77 stays), and
// makes EncodeDate throw; 1900-02-29 is refused because 1900 is not a Gregorian leap year.
TEST(DayNumber, RefusesDatesThatDoNotExist) {
  const int cases[][3] = {{0, 1, 1},   {10000, 1, 1}, {2013, 0, 1},  {2013, 13, 1}, {2013, 2, 29},
                          {1900, 2, 29}, {2013, 4, 31}, {2013, 1, 0}, {-1, 1, 1}};
  for (const auto& c : cases) {
    DayNumber out = 77;
    EXPECT_FALSE(rp::TryEncodeDate(c[0], c[1], c[2], out));
    EXPECT_EQ(out, 77);
    EXPECT_THROW(rp::EncodeDate(c[0], c[1], c[2]), rp::RosterpadError);
  }
}

// Truncates toward zero: -1.25 gives -1 and -0.5 gives 0, not -1; NaN gives kEmptyDate, and values
// out of range clamp to plus or minus kDayNumberLimit.
TEST(DayNumber, WholeDaysIgnoresTheTimeOfDay) {
  EXPECT_EQ(rp::WholeDays(41430.0), 41430);
  EXPECT_EQ(rp::WholeDays(41430.75), 41430);
  EXPECT_EQ(rp::WholeDays(-1.25), -1);  // 29 December 1899, 06:00
  EXPECT_EQ(rp::WholeDays(-0.5), 0);
  EXPECT_EQ(rp::WholeDays(std::nan("")), rp::kEmptyDate);
  EXPECT_EQ(rp::WholeDays(1e300), rp::kDayNumberLimit);
  EXPECT_EQ(rp::WholeDays(-HUGE_VAL), -rp::kDayNumberLimit);
}

// ScopedToday nests, and each one brings back the day that was fixed before it; SetFixedToday has
// no scope and holds until ClearFixedToday.
TEST(Clock, FixedTodayIsReturnedUntilCleared) {
  DayNumber fixed = rp::EncodeDate(2013, 6, 15);
  {
    rp::ScopedToday scoped(fixed);
    EXPECT_EQ(rp::Today(), fixed);
    {
      rp::ScopedToday inner(fixed + 1);
      EXPECT_EQ(rp::Today(), fixed + 1);
    }
    EXPECT_EQ(rp::Today(), fixed);
  }
  rp::SetFixedToday(5);
  EXPECT_EQ(rp::Today(), 5);
  // Without this, later tests would see day 5 as today.
  rp::ClearFixedToday();
  // The system date lies between the years this program is used in.
  CalendarDate now = rp::DecodeDayNumber(rp::Today());
  EXPECT_GE(now.year, 2000);
  EXPECT_LE(now.year, 9999);
}

// The expected numbers match the known days in kKnownDays.
TEST(Clock, ParsesIsoDates) {
  EXPECT_EQ(rp::ParseIsoDate("2013-06-15"), 41440);
  EXPECT_EQ(rp::ParseIsoDate("2000-02-29"), 36585);
  EXPECT_EQ(rp::ParseIsoDate("0001-01-01"), rp::kFirstDayOfYear1);
}

// Each refused text, blanks included, gives the same message with the text quoted as given.
TEST(Clock, RefusesOtherDateTexts) {
  for (const char* text : {"", "2013-6-15", "2013/06/15", "2013-06-15 ", " 2013-06-15", "20130615",
                           "2013-02-29", "2013-13-01", "2013-00-10", "0000-01-01", "2013-06-1x",
                           "+013-06-15", "2013-06-150"}) {
    try {
      rp::ParseIsoDate(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const rp::RosterpadError& e) {
      EXPECT_EQ(std::string(e.what()),
                "'" + std::string(text) + "' is not a valid date (expected YYYY-MM-DD)");
    }
  }
}

}  // namespace
