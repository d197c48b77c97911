#pragma once
// Scratch folders for tests, removed when the test program ends: a test run leaves nothing behind
// in the temporary folder (where the editor's folder tree would list it, and the next runs with it).

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/io/rosterpad_error.h"

namespace testsupport {

// The folders made by ScratchDir in this process, removed with their contents at its normal exit.
// A child of fork() that exits normally removes nothing: the folders belong to the parent.
class ScratchDirs {
 public:
  static ScratchDirs& Instance() {
    static ScratchDirs dirs;
    return dirs;
  }
  void Add(const std::string& dir) { dirs_.push_back(dir); }
  ~ScratchDirs() {
    if (getpid() != owner_) return;
    for (const std::string& dir : dirs_) {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    }
  }

 private:
  ScratchDirs() : owner_(getpid()) {}
  pid_t owner_;
  std::vector<std::string> dirs_;
};

// A fresh empty folder named `prefix`-XXXXXX under $TMPDIR (else /tmp), removed when the test program
// ends; raises rp::RosterpadError when it cannot be made.
inline std::string ScratchDir(const std::string& prefix = "rosterpad-test") {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  if (!mkdtemp(templ.data())) throw rp::RosterpadError("cannot make a scratch folder " + templ);
  ScratchDirs::Instance().Add(templ);
  return templ;
}

}  // namespace testsupport
