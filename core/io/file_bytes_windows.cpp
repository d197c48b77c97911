// The whole-file reader on Windows: disk files only, never a pipe, console or other device, whose
// reading could wait forever.
#include "core/io/file_bytes.h"

#include <windows.h>

#include <cerrno>

#include "core/io/file_reason.h"
#include "core/io/windows_support.h"

namespace rp {

namespace {

// EISDIR when `path` is a folder, otherwise `err`.
int FolderOr(const std::wstring& path, int err) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EISDIR : err;
}

// Reads the open disk file `file` to its end.
int ReadOpenFile(HANDLE file, std::string& bytes, std::uint64_t largest) {
  if (GetFileType(file) != FILE_TYPE_DISK) return kNotRegularFile;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info)) return LastErrno();
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return EISDIR;
  const std::uint64_t size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (size > largest) return kFileTooLarge;
  bytes.clear();
  bytes.reserve(static_cast<std::size_t>(size));
  char buf[65536];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file, buf, sizeof buf, &n, nullptr)) return LastErrno();
    if (n == 0) return 0;
    if (bytes.size() + n > largest) return kFileTooLarge;  // it grew meanwhile
    bytes.append(buf, n);
  }
}

}  // namespace

int ReadWholeFile(const std::string& path, std::string& bytes, std::uint64_t largest) {
  std::wstring wide;
  if (const int err = WidePath(path, wide)) return err;
  // Others may go on reading, writing, renaming or removing it meanwhile, as on POSIX systems.
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A folder cannot be opened as a file: access is denied.
    return error == ERROR_ACCESS_DENIED ? FolderOr(wide, EACCES) : ErrnoFromWindowsError(error);
  }
  const int err = ReadOpenFile(file, bytes, largest);
  CloseHandle(file);
  return err;
}

}  // namespace rp
