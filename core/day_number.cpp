/*
 * Converts calendar dates to day numbers and back, with day 0 being 30 December 1899. Encoding and
 * decoding count years from 1 March in 400-year eras of 146097 days each, so a leap day falls at
 * the end of a counted year. Validation accepts the years 1 to 9999. WholeDays truncates a
 * fractional date value and clamps it to the limits.
 */
#include "core/day_number.h"

#include <cmath>
#include <string>

#include "core/io/rosterpad_error.h"

namespace rp {

namespace {

// Days from 1 March of year 0 (proleptic Gregorian) to day number 0, 30 December 1899.
constexpr std::int64_t kDayZeroFromMarch0 = 693899;

bool IsLeapYear(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(std::int64_t year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 1900 is not a leap year (it divides by 100 but not by 400), while 2000 is.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // Rounds toward minus infinity: FloorDiv(-1, 400) is -1, where plain division gives 0.
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

bool TryEncodeDate(int year, int month, int day, DayNumber& dayNumber) {
  if (!IsValidDate(year, month, day)) return false;
  // Count from 1 March so that the leap day falls at the end of the counted year.
  std::int64_t y = month <= 2 ? year - 1 : year;
  std::int64_t era = FloorDiv(y, 400);
  std::int64_t yoe = y - era * 400;                             // 0..399
  std::int64_t mp = (month + 9) % 12;                           // March = 0
  std::int64_t doy = (153 * mp + 2) / 5 + day - 1;              // 0..365
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;     // 0..146096
  dayNumber = era * 146097 + doe - kDayZeroFromMarch0;
  return true;
}

DayNumber EncodeDate(int year, int month, int day) {
  DayNumber result = 0;
  if (!TryEncodeDate(year, month, day, result)) {
    throw RosterpadError("Invalid date: " + std::to_string(year) + "-" + std::to_string(month) +
                         "-" + std::to_string(day));
  }
  return result;
}

CalendarDate DecodeDayNumber(DayNumber dayNumber) {
  CalendarDate date;
  // Days before year 1 return a default CalendarDate; days past the limit are clamped to it.
  if (dayNumber < kFirstDayOfYear1) return date;
  if (dayNumber > kDayNumberLimit) dayNumber = kDayNumberLimit;
  std::int64_t z = dayNumber + kDayZeroFromMarch0;  // days since 1 March of year 0, >= 306
  std::int64_t era = z / 146097;
  std::int64_t doe = z - era * 146097;
  // The divisions take out the leap days. Day 2 gives z 693901, era 4 and doe 109513, then yoe
  // (109513 − 75 + 2) / 365 = 299, doy 306, mp 10, and finally 1 January 1900.
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  date.year = yoe + era * 400 + (date.month <= 2 ? 1 : 0);
  return date;
}

// NaN means an empty date. Values are clamped to the limits and cut toward zero, so -1.5 gives -1
// and 2.9 gives 2.
DayNumber WholeDays(double dateValue) {
  if (std::isnan(dateValue)) return kEmptyDate;
  const double limit = static_cast<double>(kDayNumberLimit);
  if (dateValue >= limit) return kDayNumberLimit;
  if (dateValue <= -limit) return -kDayNumberLimit;
  return static_cast<DayNumber>(std::trunc(dateValue));
}

}  // namespace rp
