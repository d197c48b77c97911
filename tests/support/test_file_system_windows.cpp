/*
 * Implements the test file-system helpers for Windows through the wide-character Win32 API,
 * turning each UTF-8 path into UTF-16 with Wide first. Folders can be made, probed, listed and
 * removed. The set-ups that need POSIX-only features throw an rp::RosterpadError that carries the
 * skip text instead of returning.
 */
#include "support/test_file_system.h"

#include <windows.h>

#include <filesystem>
#include <system_error>

#include "core/io/rosterpad_error.h"
#include "core/io/windows_support.h"
#include "support/wide_text_windows.h"

namespace testsupport {
namespace {

// Never returns. The message puts the feature first, then the skip text, e.g. "named pipe:
// skipped: the set-up needs ...".
[[noreturn]] void Missing(const char* what) {
  throw rp::RosterpadError(std::string(what) + ": " + PosixFilesMissing());
}

}  // namespace

std::string PosixFilesMissing() {
  return "skipped: the set-up needs named pipes, symbolic links, file modes, file names in any bytes "
         "or file names differing only in case, which Windows does not have";
}

bool MakeFolder(const std::string& path) {
  return CreateDirectoryW(Wide(path).c_str(), nullptr) != 0;
}

bool PathExists(const std::string& path) {
  return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> FolderEntries(const std::string& path) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(Wide(path + "/*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    // The search also reports the folder itself and its parent, which are not entries.
    if (name == L"." || name == L"..") continue;
    std::string utf8;
    rp::Utf8FromWide(name, utf8);
    names.push_back(utf8);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  // Reparse points are excluded, so a link or junction to a folder does not count as a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

void RemoveTree(const std::string& path) {
  // Errors are swallowed, so removing a path that does not exist does nothing.
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(Wide(path)), ignored);
}

// Missing is [[noreturn]], which lets these bool functions end without a return statement.
bool MakeFifo(const std::string&) {
  Missing("named pipe");
}
bool MakeSymlink(const std::string&, const std::string&) {
  Missing("symbolic link");
}
bool SetMode(const std::string&, unsigned) {
  Missing("file mode");
}

bool ReadsEveryFile() {
  return false;
}

std::string RunTestUnprivileged(const std::string&) {
  return "skipped: no user with fewer rights to run the test as on Windows";
}

}  // namespace testsupport
