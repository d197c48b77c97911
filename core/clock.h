#pragma once
// The one clock the program asks for "today". It reads the local calendar date unless a fixed day
// has been set (tests, the command-line option --today YYYY-MM-DD).

#include <string>

#include "core/day_number.h"

namespace rp {

// Today's day number: the fixed day when one is set, else the local calendar date now.
DayNumber Today();

// Makes Today() return `day` until ClearFixedToday() is called.
void SetFixedToday(DayNumber day);

// Makes Today() follow the local calendar date again.
void ClearFixedToday();

// The day number of a date written exactly as YYYY-MM-DD (four, two and two decimal digits) for
// an existing date of the years 1 to 9999. Raises RosterpadError
// "'<text>' is not a valid date (expected YYYY-MM-DD)" for anything else.
DayNumber ParseIsoDate(const std::string& text);

// Fixes today for the lifetime of the object and restores the previous setting afterwards.
class ScopedToday {
 public:
  explicit ScopedToday(DayNumber day);
  ~ScopedToday();
  ScopedToday(const ScopedToday&) = delete;
  ScopedToday& operator=(const ScopedToday&) = delete;

 private:
  bool hadFixed_;
  DayNumber previous_;
};

}  // namespace rp
