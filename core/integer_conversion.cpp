/*
 * Parses integers from text byte by byte under strict rules; StrToInt turns a failed parse into
 * ConversionError, showing the text in UTF-8 and cut short when long.
 */
#include "core/integer_conversion.h"

#include "core/io/gbk.h"
#include "core/io/printable_text.h"
#include "core/io/rosterpad_error.h"

namespace rp {

namespace {

// Value of a digit in `base` (10 or 16), or -1.
int DigitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16) {
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  }
  return -1;
}

}  // namespace

bool TryStrToInt(std::string_view s, std::int32_t& value) {
  const size_t n = s.size();
  size_t i = 0;
  while (i < n && s[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  int base = 10;
  // "$FF", "xFF" and "0xFF" all give 255; a lone "0" stays decimal because the second branch needs
  // a byte after it.
  if (i < n && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == n) return false;  // no digits at all
  constexpr std::uint64_t kMagnitudeLimit = 0x80000000u;  // |INT32_MIN|
  std::uint64_t magnitude = 0;
  for (; i < n; ++i) {
    int d = DigitValue(s[i], base);
    if (d < 0) return false;
    magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    // Checked after every digit, the magnitude is at most 2^31 before the multiply, so the 64-bit
    // product never overflows and a long run of digits stops early.
    if (magnitude > kMagnitudeLimit) return false;
  }
  if (negative) {
    // Magnitude 2^31 is accepted only here: "-2147483648" gives INT32_MIN, while "2147483648"
    // fails below.
    value = static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
  } else {
    if (magnitude == kMagnitudeLimit) return false;
    value = static_cast<std::int32_t>(magnitude);
  }
  return true;
}

std::int32_t StrToInt(const std::string& gbkText) {
  std::int32_t value = 0;
  if (!TryStrToInt(gbkText, value)) {
    // The text as it is (its own message keeps it so), cut with "…" when too long to show.
    std::string shown = Utf8(gbkText);
    std::size_t end = 0;
    // Counts UTF-8 characters rather than bytes: each step passes a lead byte and its 10xxxxxx
    // continuation bytes, so the cut never splits a character.
    for (std::size_t characters = 0; end < shown.size() && characters < kLongestEchoedText; ++characters) {
      do ++end;
      while (end < shown.size() && (static_cast<unsigned char>(shown[end]) & 0xC0) == 0x80);
    }
    if (end < shown.size()) shown = shown.substr(0, end) + "…";
    throw ConversionError("'" + shown + "' is not a valid integer value");
  }
  return value;
}

}  // namespace rp
