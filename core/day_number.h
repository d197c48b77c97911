#pragma once
// Dates as day numbers: day 0 is 30 December 1899, and day numbers count whole days in the
// proleptic Gregorian calendar, negative before day 0. Day numbers are meaningful within
// +-kDayNumberLimit; the functions here clamp what lies beyond.

#include <cstdint>

namespace rp {

using DayNumber = std::int64_t;

// Bound of the day numbers handled (the integers a double holds exactly).
constexpr DayNumber kDayNumberLimit = DayNumber{1} << 53;

// Day number of 1 January of year 1.
constexpr DayNumber kFirstDayOfYear1 = -693593;

// The date of a date editor in which no date is chosen: far before year 1, so it decodes to
// year 0.
constexpr DayNumber kEmptyDate = -700000;

struct CalendarDate {
  std::int64_t year = 0;  // 0 for every day before 1 January of year 1
  int month = 0;          // 1 to 12, or 0 with year 0
  int day = 0;            // 1 to 31, or 0 with year 0

  bool operator==(const CalendarDate& o) const {
    return year == o.year && month == o.month && day == o.day;
  }
  bool operator!=(const CalendarDate& o) const { return !(*this == o); }
};

// True for an existing date of the years 1 to 9999.
bool IsValidDate(int year, int month, int day);

// The day number of a date of the years 1 to 9999; false (and `day` left alone) for any other.
bool TryEncodeDate(int year, int month, int day, DayNumber& dayNumber);

// As TryEncodeDate; raises RosterpadError for a date that does not exist or lies outside the
// years 1 to 9999.
DayNumber EncodeDate(int year, int month, int day);

// The calendar date of `dayNumber`; year, month and day are all 0 before 1 January of year 1.
// Years after 9999 decode by the same calendar.
CalendarDate DecodeDayNumber(DayNumber dayNumber);

// The whole days of a date value that may carry a time of day as a fraction (truncated toward
// zero, so -1.25 is day -1, 29 December 1899 at 06:00). Not a number gives kEmptyDate; values
// beyond +-kDayNumberLimit are clamped to it.
DayNumber WholeDays(double dateValue);

}  // namespace rp
