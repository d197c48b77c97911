#pragma once
// Texts from outside the program (file names, file contents) as a message may show them: on a
// terminal a control character in a file name would move the cursor or change colours, and bytes
// that are not UTF-8 would be shown as whatever the terminal makes of them.

#include <string>
#include <string_view>

namespace rp {

// `text` with every byte of a character that changes how the text around it is shown and every
// byte that is not part of valid UTF-8 written as "\xNN" (two upper-case hex digits). Such
// characters are the C0 controls (line breaks and tabs included), DEL, the C1 controls (U+0080 to
// U+009F) and the bidirectional formatting marks (U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069). Everything else, Chinese text included, is kept as it is. Never fails.
std::string PrintableText(std::string_view text);

// True when all of `text` is valid UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace rp
