/*
 * Turns the record's year-month and date texts into the texts printed on the form. FormatYearMonth
 * parses with the raising StrToInt, while both age formatters go through AgeFor, which uses
 * TryStrToInt and TryEncodeDate so that any bad input gives the empty text. FormatLongDate relies
 * on DecodeDayNumber giving year 0 for every day before year 1.
 */
#include "core/formatting.h"

#include <cstdint>
#include <optional>

#include "core/clock.h"
#include "core/integer_conversion.h"

namespace report {

namespace {

// The byte range [from, from + count) of `s`, cut at its end (empty when `from` lies beyond it).
std::string Bytes(const std::string& s, size_t from, size_t count) {
  // substr throws std::out_of_range when `from` exceeds the size, so a text too short to reach the
  // month gives an empty part instead, which the integer conversion then rejects.
  return from >= s.size() ? std::string() : s.substr(from, count);
}

std::string TrimControlBytes(const std::string& s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && static_cast<unsigned char>(s[begin]) <= 0x20) ++begin;
  while (end > begin && static_cast<unsigned char>(s[end - 1]) <= 0x20) --end;
  // GBK second bytes are never below 0x40, so trimming bytes up to 0x20 from either end never
  // splits a double-byte character.
  return s.substr(begin, end - begin);
}

// Wraps modulo 65536, so 70000 becomes 4464.
std::uint16_t AsUnsigned16(std::int32_t v) { return static_cast<std::uint16_t>(v); }

// The age of the age rules, or nothing when any step fails.
std::optional<std::int64_t> AgeFor(const std::string& text, rp::DayNumber today) {
  std::string yearPart;
  std::string monthPart;
  // "1985.3" gives year "1985" and month "3"; "198503" gives "1985" and "03". Unlike
  // FormatYearMonth, nothing is trimmed and no two-digit years are read, so "8503" fails on its
  // empty month part.
  size_t dot = text.find('.');
  if (dot != std::string::npos) {
    yearPart = text.substr(0, dot);
    monthPart = Bytes(text, dot + 1, 2);
  } else {
    yearPart = Bytes(text, 0, 4);
    monthPart = Bytes(text, 4, 2);
  }
  std::int32_t year = 0;
  std::int32_t month = 0;
  if (!rp::TryStrToInt(yearPart, year) || !rp::TryStrToInt(monthPart, month)) return std::nullopt;
  rp::DayNumber birth = 0;
  if (!rp::TryEncodeDate(AsUnsigned16(year), AsUnsigned16(month), 1, birth)) return std::nullopt;
  // The difference is decoded as a day number itself; its calendar year less 1900 is the age.
  // A day before year 1 decodes to year 0.
  if (today > rp::kDayNumberLimit) today = rp::kDayNumberLimit;
  if (today < -rp::kDayNumberLimit) today = -rp::kDayNumberLimit;
  // The clamping keeps this subtraction from overflowing for extreme day numbers, as birth lies
  // within the years 1 to 9999.
  rp::DayNumber n = today - birth;
  return rp::DecodeDayNumber(n).year - 1900;
}

// The fixed texts of the rules, as GBK bytes.
constexpr char kSui[] = "\xCB\xEA";   // 岁
constexpr char kNian[] = "\xC4\xEA";  // 年
constexpr char kYue[] = "\xD4\xC2";   // 月
constexpr char kRi[] = "\xC8\xD5";    // 日

}  // namespace

std::string FormatYearMonth(const std::string& text) {
  std::string s = TrimControlBytes(text);
  if (s.empty()) return std::string();
  std::string yearPart;
  std::string monthPart;
  // " 98.5" trims to "98.5" and gives "1998.05"; "0312", only four bytes, splits into "03" and
  // "12" and gives "2003.12"; "199905" gives "1999.05".
  size_t dot = s.find('.');
  if (dot != std::string::npos) {
    yearPart = s.substr(0, dot);
    monthPart = Bytes(s, dot + 1, 2);
  } else if (s.size() > 4) {
    yearPart = s.substr(0, 4);
    monthPart = Bytes(s, 4, 2);
  } else {
    yearPart = s.substr(0, 2);
    monthPart = Bytes(s, 2, 2);
  }
  std::uint16_t year = AsUnsigned16(rp::StrToInt(yearPart));
  std::uint16_t month = AsUnsigned16(rp::StrToInt(monthPart));
  // Years of 100 and above, four-digit years included, pass unchanged.
  if (year < 47) {
    year += 2000;
  } else if (year < 100) {
    year += 1900;
  }
  // "2020.13" thus gives "2020.01".
  if (month == 0 || month > 12) month = 1;
  std::string result = std::to_string(year);
  result += '.';
  if (month < 10) result += '0';
  result += std::to_string(month);
  return result;
}

std::string FormatAgeText(const std::string& text, rp::DayNumber today) {
  if (text.empty()) return std::string();
  std::optional<std::int64_t> age = AgeFor(text, today);
  if (!age) return std::string();
  return "(" + std::to_string(*age) + kSui + ")";
}

std::string FormatAgeText(const std::string& text) {
  // The clock is read only for a non-empty text.
  return text.empty() ? std::string() : FormatAgeText(text, rp::Today());
}

std::string FormatAgeNumber(const std::string& text, rp::DayNumber today) {
  if (text.empty()) return std::string();
  std::optional<std::int64_t> age = AgeFor(text, today);
  return age ? std::to_string(*age) : std::string();
}

std::string FormatAgeNumber(const std::string& text) {
  return text.empty() ? std::string() : FormatAgeNumber(text, rp::Today());
}

std::string FormatLongDate(rp::DayNumber date) {
  rp::CalendarDate d = rp::DecodeDayNumber(date);
  // A day before 1 January of year 1, kEmptyDate among them, decodes with year 0 and gets the
  // labels with blanks between them and no numbers.
  if (d.year == 0) return std::string(kNian) + "   " + kYue + "   " + kRi;
  return std::to_string(d.year) + " " + kNian + " " + std::to_string(d.month) + " " + kYue + " " +
         std::to_string(d.day) + " " + kRi;
}

}  // namespace report
