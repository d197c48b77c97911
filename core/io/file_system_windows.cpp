// FileSystem on Windows, through the W (UTF-16) functions; paths arrive as UTF-8.
#include "core/io/file_system.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "core/io/windows_support.h"

namespace rp {

namespace {

HANDLE HandleOf(FileSystem::Handle handle) { return reinterpret_cast<HANDLE>(handle); }

// The attributes of what is at `path`, or INVALID_FILE_ATTRIBUTES when nothing is.
DWORD AttributesOf(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }

// Why a rename over `to` was refused with `error`: EBUSY when another program holds it open
// without letting it be deleted (a form open in another program), otherwise what `error` means.
int RefusedRename(const std::wstring& to, DWORD error) {
  if (error != ERROR_ACCESS_DENIED) return ErrnoFromWindowsError(error);
  const HANDLE probe = CreateFileW(to.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    return EACCES;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION ? EBUSY : EACCES;
}

// The path of the open `file` as the system names it after following every link, in UTF-8 with
// the "\\?\" the system puts before it taken off; false when it cannot be had.
bool FinalPathOf(HANDLE file, std::string& utf8) {
  std::wstring wide(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFinalPathNameByHandleW(file, &wide[0], static_cast<DWORD>(wide.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return false;
    if (n < wide.size()) {
      wide.resize(n);
      break;
    }
    wide.resize(n);
  }
  if (wide.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
    wide = L"\\\\" + wide.substr(8);
  } else if (wide.compare(0, 4, L"\\\\?\\") == 0) {
    wide.erase(0, 4);
  }
  return Utf8FromWide(wide, utf8);
}

class WindowsFileSystem : public FileSystem {
 public:
  // A symbolic link or junction (a reparse point) leads to the file the system opens through it.
  int FindSaveTarget(const std::string& path, SaveTarget& target) override {
    target = SaveTarget();
    target.path = path;
    std::wstring wide;
    if (const int err = WidePath(path, wide)) return err;
    const DWORD attributes = AttributesOf(wide);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD error = GetLastError();
      return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0 : ErrnoFromWindowsError(error);
    }
    // No access asked: only what the file is, so that one held open by another program answers too.
    const HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      // A link whose target is missing: replaced as a file.
      if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
          (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)) {
        target.link = true;
        return 0;
      }
      return ErrnoFromWindowsError(error);
    }
    int err = 0;
    target.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(file) != FILE_TYPE_DISK) {
      target.exists = true;  // a device or pipe: neither a folder nor a regular file
    } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && !FinalPathOf(file, target.path)) {
      err = LastErrno();
    } else if (!GetFileInformationByHandle(file, &info)) {
      err = LastErrno();
    } else {
      target.exists = true;
      target.folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      target.regular = !target.folder;
      target.readOnly = target.regular && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
      target.links = info.nNumberOfLinks;
    }
    CloseHandle(file);
    return err;
  }

  // The new file gets the folder's permissions and normal attributes, whatever `like` has.
  int CreateNew(const std::string& path, const std::string& /*like*/, Handle& handle) override {
    std::wstring wide;
    if (const int err = WidePath(path, wide)) return err;
    const HANDLE file =
        CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastErrno();
    handle = reinterpret_cast<Handle>(file);
    return 0;
  }

  int Write(Handle handle, const char* data, std::size_t size) override {
    while (size > 0) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
      DWORD written = 0;
      if (!WriteFile(HandleOf(handle), data, chunk, &written, nullptr)) return LastErrno();
      if (written == 0) return EIO;
      data += written;
      size -= written;
    }
    return 0;
  }

  int Sync(Handle handle) override { return FlushFileBuffers(HandleOf(handle)) ? 0 : LastErrno(); }
  int Close(Handle handle) override { return CloseHandle(HandleOf(handle)) ? 0 : LastErrno(); }

  // A read-only file at `to` is refused (EACCES) and left as it is, as is a folder (EISDIR).
  // MOVEFILE_WRITE_THROUGH returns only once the rename is on the disk.
  int Rename(const std::string& from, const std::string& to) override {
    std::wstring wideFrom, wideTo;
    if (const int err = WidePath(from, wideFrom)) return err;
    if (const int err = WidePath(to, wideTo)) return err;
    const DWORD target = AttributesOf(wideTo);
    if (target != INVALID_FILE_ATTRIBUTES) {
      if (target & FILE_ATTRIBUTE_DIRECTORY) return EISDIR;
      if (target & FILE_ATTRIBUTE_READONLY) return EACCES;
    }
    if (MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    return RefusedRename(wideTo, GetLastError());
  }

  // Without MOVEFILE_REPLACE_EXISTING the move fails when anything is at `to`.
  int RenameNoReplace(const std::string& from, const std::string& to) override {
    std::wstring wideFrom, wideTo;
    if (const int err = WidePath(from, wideFrom)) return err;
    if (const int err = WidePath(to, wideTo)) return err;
    if (MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_WRITE_THROUGH)) return 0;
    return ErrnoFromWindowsError(GetLastError());
  }

  int Remove(const std::string& path) override {
    std::wstring wide;
    if (const int err = WidePath(path, wide)) return err;
    return DeleteFileW(wide.c_str()) ? 0 : LastErrno();
  }

  // Nothing to do: Rename writes through.
  void SyncFolder(const std::string& /*folder*/) override {}

  // Names that UTF-8 cannot hold (a lone surrogate) are left out: no path could name them.
  std::vector<std::string> ListFolder(const std::string& folder) override {
    std::vector<std::string> names;
    std::wstring pattern;
    if (WidePath(folder, pattern) != 0) return names;
    if (!pattern.empty() && pattern.back() != L'/' && pattern.back() != L'\\') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr,
                                         FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring wide = entry.cFileName;
      std::string name;
      if (wide != L"." && wide != L".." && Utf8FromWide(wide, name)) names.push_back(std::move(name));
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
  }

  long ProcessId() override { return static_cast<long>(GetCurrentProcessId()); }

  // A process this one may not query is running too.
  bool ProcessIsAlive(long pid) override {
    if (pid <= 0 || static_cast<unsigned long>(pid) > std::numeric_limits<DWORD>::max()) return false;
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool alive = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return alive;
  }
  // The creation time of the process, in 100-nanosecond steps since 1601.
  std::string ProcessStartTime(long pid) override {
    if (pid <= 0 || static_cast<unsigned long>(pid) > std::numeric_limits<DWORD>::max()) return std::string();
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process) return std::string();
    FILETIME created{}, exited{}, kernel{}, user{};
    const bool known = GetProcessTimes(process, &created, &exited, &kernel, &user);
    CloseHandle(process);
    if (!known) return std::string();
    return std::to_string((static_cast<unsigned long long>(created.dwHighDateTime) << 32) | created.dwLowDateTime);
  }
};

}  // namespace

FileSystem& NativeFileSystem() {
  static WindowsFileSystem fileSystem;
  return fileSystem;
}

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace rp
