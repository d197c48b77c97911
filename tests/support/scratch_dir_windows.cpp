/*
 * Makes each scratch folder in the Windows temporary folder with six random letters after the
 * prefix, retrying on name clashes, and returns it as UTF-8 with '/' separators. Each folder is
 * recorded in the one ScratchDirs instance, whose destructor runs at normal exit and removes every
 * recorded folder with its contents.
 */
#include "support/scratch_dir.h"

#include <windows.h>

#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

#include "core/io/rosterpad_error.h"
#include "core/io/windows_support.h"

namespace testsupport {
namespace {

// The folders made in this process, removed at its normal exit; read-only files are made writable
// first, which Windows would otherwise keep.
class ScratchDirs {
 public:
  static ScratchDirs& Instance() {
    static ScratchDirs dirs;
    return dirs;
  }
  void Add(const std::wstring& dir) { dirs_.push_back(dir); }
  ~ScratchDirs() {
    for (const std::wstring& dir : dirs_) {
      std::error_code ignored;
      // Errors are collected in `ignored` instead of thrown, so a folder that is already gone or
      // unreadable is skipped and the rest are still removed.
      for (std::filesystem::recursive_directory_iterator it(dir, ignored), end; it != end; it.increment(ignored))
        SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
      std::filesystem::remove_all(std::filesystem::path(dir), ignored);
    }
  }

 private:
  std::vector<std::wstring> dirs_;
};

}  // namespace

std::string ScratchDir(const std::string& prefix) {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
  // GetTempPathW returns 0 on failure, and a size larger than the buffer when the path does not
  // fit.
  if (length == 0 || length > MAX_PATH) throw rp::RosterpadError("no temporary folder");
  std::wstring base(buffer, length);
  while (!base.empty() && (base.back() == L'\\' || base.back() == L'/')) base.pop_back();
  std::wstring widePrefix;
  rp::WideFromUtf8(prefix, widePrefix);
  // Seeded once per process with the process id mixed in, so two test programs started together
  // draw different names.
  static std::mt19937 random(std::random_device{}() ^ GetCurrentProcessId());
  static const wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring dir = base + L"\\" + widePrefix + L"-";
    // `% 62` picks from the 62 letters and digits, leaving out the string's terminating null.
    for (int i = 0; i < 6; ++i) dir += kLetters[random() % 62];
    if (!CreateDirectoryW(dir.c_str(), nullptr)) {
      // A clash draws a new name, at most 100 tries in all; any other error stops at once and
      // raises.
      if (GetLastError() == ERROR_ALREADY_EXISTS) continue;
      break;
    }
    ScratchDirs::Instance().Add(dir);
    std::string utf8;
    rp::Utf8FromWide(dir, utf8);
    for (char& c : utf8)
      if (c == '\\') c = '/';
    return utf8;
  }
  throw rp::RosterpadError("cannot make a scratch folder in the temporary folder");
}

}  // namespace testsupport
