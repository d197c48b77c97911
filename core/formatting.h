#pragma once
// The formatting rules that turn the date texts of the record into the texts printed on the
// form. Texts in and out are GBK bytes; every position counts bytes.

#include <string>

#include "core/day_number.h"

namespace report {

// A year-month text as "<year>.<two-digit month>": blanks and control bytes (up to 0x20) around
// the text are dropped; an empty result gives the empty text. The year part is what comes before
// the first full stop and the month part the (at most) two bytes after it; without a full stop,
// bytes 1-4 and 5-6 of a text longer than 4 bytes, else bytes 1-2 and 3-4. Years 0-46 mean
// 2000-2046, 47-99 mean 1947-1999; month 0 or above 12 becomes 1 (both held as unsigned 16-bit).
// Raises rp::ConversionError when the year or month part is not an integer.
std::string FormatYearMonth(const std::string& text);

// The age, as "(<age>岁)", of a person born in the year-month `text` on the day number `today`.
// Never fails: an empty text, a part that is not an integer, or a year-month outside the years
// 1-9999 and the months 1-12 gives the empty text.
std::string FormatAgeText(const std::string& text, rp::DayNumber today);
std::string FormatAgeText(const std::string& text);  // today from rp::Today()

// As FormatAgeText, but the age alone: "<age>".
std::string FormatAgeNumber(const std::string& text, rp::DayNumber today);
std::string FormatAgeNumber(const std::string& text);  // today from rp::Today()

// A date as "<year> 年 <month> 月 <day> 日" without leading zeros; a date before year 1 (the empty
// date rp::kEmptyDate included) gives the blank form "年   月   日". Never fails.
std::string FormatLongDate(rp::DayNumber date);

}  // namespace report
