// Folders and their entries on Windows, through the W (UTF-16) functions; paths arrive as UTF-8.
// A symbolic link or junction is a reparse point; what it leads to is what the system opens
// through it. A folder's identity is its volume's serial number and its file index.
#include "core/io/file_system_entries.h"

#include <windows.h>

#include <cerrno>

#include "core/io/windows_support.h"

namespace rp {

namespace {

PathKind KindOfAttributes(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::Regular;
}

}  // namespace

PathStatus StatPath(const std::string& path, bool follow) {
  PathStatus status;
  std::wstring wide;
  if (const int err = WidePath(path, wide)) {
    status.error = err;
    return status;
  }
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    status.error = LastErrno();
    return status;
  }
  status.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    status.error = LastErrno();
    return status;
  }
  BY_HANDLE_FILE_INFORMATION info;
  const DWORD type = GetFileType(file);
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  const int err = known ? 0 : LastErrno();
  CloseHandle(file);
  if (type != FILE_TYPE_DISK) {
    status.kind = PathKind::Other;
    return status;
  }
  if (!known) {
    status.error = err;
    return status;
  }
  status.kind = status.link && !follow ? PathKind::Other : KindOfAttributes(info.dwFileAttributes);
  status.device = info.dwVolumeSerialNumber;
  status.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return status;
}

// Names that UTF-8 cannot hold (a lone surrogate) are left out: no path could name them.
// The path as it is: the Windows file calls have no lookup relative to an open folder here.
PathStatus StatEntry(const std::string& folder, const std::string& name, bool follow) {
  return StatPath(JoinPath(folder, name), follow);
}

int ListFolderNames(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  std::wstring pattern;
  if (const int err = WidePath(folder, pattern)) return err;
  if (!pattern.empty() && pattern.back() != L'/' && pattern.back() != L'\\') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW entry;
  const HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr,
                                       FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : ErrnoFromWindowsError(error);  // an empty folder
  }
  do {
    const std::wstring wide = entry.cFileName;
    std::string name;
    if (wide != L"." && wide != L".." && Utf8FromWide(wide, name)) names.push_back(std::move(name));
  } while (FindNextFileW(find, &entry));
  const DWORD error = GetLastError();
  FindClose(find);
  return error == ERROR_NO_MORE_FILES ? 0 : ErrnoFromWindowsError(error);
}

int ReadableError(const std::string& path) {
  std::wstring wide;
  if (const int err = WidePath(path, wide)) return err;
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastErrno();
  CloseHandle(file);
  return 0;
}

int MakeFolder(const std::string& path) {
  std::wstring wide;
  if (const int err = WidePath(path, wide)) return err;
  if (CreateDirectoryW(wide.c_str(), nullptr)) return 0;
  return GetLastError() == ERROR_ALREADY_EXISTS ? EEXIST : LastErrno();
}

int RemoveFile(const std::string& path) {
  std::wstring wide;
  if (const int err = WidePath(path, wide)) return err;
  return DeleteFileW(wide.c_str()) ? 0 : LastErrno();
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

}  // namespace rp
