#pragma once
// Texts from outside the program (file names, file contents) as a message may show them: on a
// terminal a control character in a file name would move the cursor or change colours, and bytes
// that are not UTF-8 would be shown as whatever the terminal makes of them. Every message, table
// cell and line of the program that shows such a text goes through PrintableText: one rule.

#include <cstddef>
#include <string>
#include <string_view>

namespace rp {

// `text` as a message shows it (UTF-8): its bytes as they are when they are valid UTF-8, else
// decoded as GBK when all of them are valid GBK (a name from a Windows zip archive, a field of a
// form), else as they are with every byte that is not part of valid UTF-8 written as "\xNN" (two
// upper-case hex digits). In each case every character that changes how the text around it is
// shown is written as its bytes' "\xNN": the C0 controls (line breaks and tabs included), DEL,
// the C1 controls (U+0080 to U+009F) and the bidirectional formatting marks (U+200E, U+200F,
// U+202A to U+202E, U+2066 to U+2069). Everything else, Chinese text included, is kept. Never fails.
std::string PrintableText(std::string_view text);

// The most characters of a text from outside that a message repeats (EchoedText).
constexpr std::size_t kLongestEchoedText = 80;

// PrintableText(text), cut after `longest` characters with "…" when it is longer: a message that
// repeats a value (a date that is none, a value of a settings file) stays one readable line
// however long the value is. An escape "\xNN" is never cut in two.
std::string EchoedText(std::string_view text, std::size_t longest = kLongestEchoedText);

// True when all of `text` is valid UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace rp
