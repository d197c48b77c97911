/*
 * Gives the program's "today". Today reads the local calendar date unless a fixed day is set; that
 * day is kept in one shared record, guarded by a mutex. SetFixedToday and ClearFixedToday switch
 * the fixed day on and off, and ScopedToday saves the earlier setting and brings it back.
 * ParseIsoDate checks the YYYY-MM-DD shape, then lets TryEncodeDate judge the date.
 */
#include "core/clock.h"

#include <ctime>
#include <mutex>

#include "core/io/printable_text.h"
#include "core/io/rosterpad_error.h"

namespace rp {

namespace {

struct FixedToday {
  std::mutex mutex;
  bool set = false;
  DayNumber day = 0;
};

FixedToday& Fixed() {
  // Built on first use, and shared by every caller.
  static FixedToday fixed;
  return fixed;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int Digits(const std::string& s, size_t from, size_t count) {
  int v = 0;
  for (size_t i = from; i < from + count; ++i) v = v * 10 + (s[i] - '0');
  return v;
}

}  // namespace

DayNumber Today() {
  {
    std::lock_guard<std::mutex> lock(Fixed().mutex);
    if (Fixed().set) return Fixed().day;
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0, hence the offsets.
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void SetFixedToday(DayNumber day) {
  std::lock_guard<std::mutex> lock(Fixed().mutex);
  Fixed().set = true;
  Fixed().day = day;
}

void ClearFixedToday() {
  std::lock_guard<std::mutex> lock(Fixed().mutex);
  Fixed().set = false;
}

DayNumber ParseIsoDate(const std::string& text) {
  // The shape test comes first, so Digits only ever reads digits. '2024-2-3' fails on length, and
  // '2024-02-30' passes the shape but fails TryEncodeDate.
  bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-';
  for (size_t i = 0; shaped && i < text.size(); ++i) {
    if (i != 4 && i != 7 && !IsDigit(text[i])) shaped = false;
  }
  DayNumber day = 0;
  if (!shaped || !TryEncodeDate(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2), day)) {
    throw RosterpadError("'" + EchoedText(text) + "' is not a valid date (expected YYYY-MM-DD)");
  }
  return day;
}

ScopedToday::ScopedToday(DayNumber day) {
  std::lock_guard<std::mutex> lock(Fixed().mutex);
  // The previous day is saved even when none was set. Nested scopes restore correctly only when
  // they end in reverse order.
  hadFixed_ = Fixed().set;
  previous_ = Fixed().day;
  Fixed().set = true;
  Fixed().day = day;
}

ScopedToday::~ScopedToday() {
  std::lock_guard<std::mutex> lock(Fixed().mutex);
  Fixed().set = hadFixed_;
  Fixed().day = previous_;
}

}  // namespace rp
