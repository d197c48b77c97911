#pragma once
// What the Windows implementations of the io seams share (built on Windows only): paths, which
// the program holds as UTF-8, to and from the UTF-16 of the W functions, and the system's error
// codes as the <cerrno> numbers the seams return.

#include <string>

namespace rp {

// Converts the UTF-8 `utf8` to UTF-16; false when it is not valid UTF-8.
bool WideFromUtf8(const std::string& utf8, std::wstring& wide);

// Converts the UTF-16 `wide` to UTF-8; false when it holds a lone surrogate.
bool Utf8FromWide(const std::wstring& wide, std::string& utf8);

// The UTF-16 form of the path `utf8` ('/' or '\' between its parts) for the W functions: 0, or
// EILSEQ when it is not valid UTF-8.
int WidePath(const std::string& utf8, std::wstring& wide);

// The <cerrno> number for the system error code `error` (GetLastError()); EIO for one that has
// no closer meaning.
int ErrnoFromWindowsError(unsigned long error);

// ErrnoFromWindowsError(GetLastError()).
int LastErrno();

}  // namespace rp
