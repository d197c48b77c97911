// UTF-8 paths and error numbers for the Windows seams.
#include "core/io/windows_support.h"

#include <windows.h>

#include <cerrno>
#include <climits>

namespace rp {

// MultiByteToWideChar is called twice, once to size the result and once to fill it.
// MB_ERR_INVALID_CHARS makes invalid UTF-8 return 0, read here as false. An empty input is
// answered first, because its size call would also return 0.
bool WideFromUtf8(const std::string& utf8, std::wstring& wide) {
  wide.clear();
  if (utf8.empty()) return true;
  // The API takes the length as an int.
  if (utf8.size() > static_cast<std::size_t>(INT_MAX)) return false;
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) return false;
  wide.resize(static_cast<std::size_t>(length));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length) == length;
}

bool Utf8FromWide(const std::wstring& wide, std::string& utf8) {
  utf8.clear();
  if (wide.empty()) return true;
  // Each UTF-16 unit becomes at most three UTF-8 bytes (a surrogate pair becomes four), so this
  // bound keeps the output length within int.
  if (wide.size() > static_cast<std::size_t>(INT_MAX / 3)) return false;
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return false;
  utf8.resize(static_cast<std::size_t>(length));
  return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, utf8.data(), length, nullptr,
                             nullptr) == length;
}

// Returns an error number in place of a bool, so the io seams can return it as they do any other
// errno.
int WidePath(const std::string& utf8, std::wstring& wide) { return WideFromUtf8(utf8, wide) ? 0 : EILSEQ; }

// Several system codes fold into one errno each; any code not listed becomes EIO.
int ErrnoFromWindowsError(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    default:
      return EIO;
  }
}

// GetLastError holds the code of the calling thread's last failed call, so this must run right
// after that call.
int LastErrno() { return ErrnoFromWindowsError(GetLastError()); }

}  // namespace rp
