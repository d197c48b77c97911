#include "support/scratch_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "core/io/rosterpad_error.h"

namespace testsupport {
namespace {

// The folders made in this process, removed at its normal exit by the process that made them.
class ScratchDirs {
 public:
  static ScratchDirs& Instance() {
    static ScratchDirs dirs;
    return dirs;
  }
  void Add(const std::string& dir) {
    std::lock_guard<std::mutex> lock(mutex_);  // tests that run two commands at once, each from a thread
    dirs_.push_back(dir);
  }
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
  std::mutex mutex_;
  std::vector<std::string> dirs_;
};

}  // namespace

std::string ScratchDir(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  if (!mkdtemp(templ.data())) throw rp::RosterpadError("cannot make a scratch folder " + templ);
  ScratchDirs::Instance().Add(templ);
  return templ;
}

}  // namespace testsupport
