#pragma once
// The integer conversion used for every number the program takes from a text (year and month
// parts of dates, the pairs of the layout settings file).

#include <cstdint>
#include <string>
#include <string_view>

namespace rp {

// The integer that all of `gbkText` spells: optional leading spaces (0x20 only), an optional "+"
// or "-", then either decimal digits or a hexadecimal number introduced by "$", "x", "X", "0x" or
// "0X". Nothing may follow the digits. Returns false (and leaves `value` alone) for an empty text,
// a text of blanks, any other character (a trailing blank included) and a value outside the
// signed 32-bit range.
bool TryStrToInt(std::string_view gbkText, std::int32_t& value);

// As TryStrToInt, but raises ConversionError "'<text>' is not a valid integer value" naming the
// failed text (converted to UTF-8 for the message).
std::int32_t StrToInt(const std::string& gbkText);

}  // namespace rp
