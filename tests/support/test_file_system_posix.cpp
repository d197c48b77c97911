/*
 * Carries out the test set-ups with direct POSIX calls, so PosixFilesMissing has no reason to
 * give. RunTestUnprivileged starts this same test program through setpriv as the user nobody,
 * limited to one test, and sorts the outcome into passed, skipped or failed by reading gtest's
 * summary lines in what the run printed.
 */
#include "support/test_file_system.h"

#include <dirent.h>
#include <ftw.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace testsupport {

std::string PosixFilesMissing() {
  return std::string();
}

bool MakeFolder(const std::string& path) {
  // Mode 0700, reduced further by the umask, so only the owner can enter the folder.
  return mkdir(path.c_str(), 0700) == 0;
}

bool PathExists(const std::string& path) {
  struct stat st {};
  // lstat rather than stat, so a dangling symbolic link still counts as present.
  return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> FolderEntries(const std::string& path) {
  std::vector<std::string> names;
  DIR* d = opendir(path.c_str());
  if (!d) return names;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  return names;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void RemoveTree(const std::string& path) {
  // FTW_DEPTH visits a folder's contents before the folder, so std::remove finds each folder
  // empty. FTW_PHYS removes links without following them, and at most 16 descriptors stay open. An
  // absent path makes nftw fail at once.
  nftw(
      path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return std::remove(p); }, 16,
      FTW_DEPTH | FTW_PHYS);
}

bool MakeFifo(const std::string& path) {
  return mkfifo(path.c_str(), 0600) == 0;
}

bool MakeSymlink(const std::string& target, const std::string& link) {
  return symlink(target.c_str(), link.c_str()) == 0;
}

bool SetMode(const std::string& path, unsigned mode) {
  return chmod(path.c_str(), static_cast<mode_t>(mode)) == 0;
}

bool ReadsEveryFile() {
  return geteuid() == 0;
}

std::string RunTestUnprivileged(const std::string& suiteDotName) {
  const passwd* nobody = getpwnam("nobody");
  if (!nobody) return "skipped: there is no user nobody to run the test as";
  if (access("/usr/bin/setpriv", X_OK) != 0) return "skipped: setpriv (util-linux) is not installed";
  // The user's own scratch folder: the tests make theirs under TMPDIR.
  const std::string home = ScratchDir("unprivileged");
  // The folder was made by this root process, so nobody could not write into it without this.
  if (chown(home.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return "failed: cannot give " + home + " to nobody";
  const ChildOutcome run = RunChild(
      "/usr/bin/setpriv",
      {"--reuid=" + std::to_string(nobody->pw_uid), "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups",
       "--", ThisProgram(), "--gtest_filter=" + suiteDotName},
      {"TMPDIR=" + home, "HOME=" + home}, std::string(), std::chrono::minutes(5));
  const std::string printed = run.out + run.err;
  // A folder on the way to the test program closed to other users (a build under /root, say).
  if (printed.find("failed to execute") != std::string::npos) {
    return "skipped: the user nobody cannot run " + ThisProgram() + ": " + printed;
  }
  // A skipped test prints "[  PASSED  ] 0 tests" next to "[  SKIPPED ] 1 test", so this check has
  // to come before the check for one passed test below, or a skip would be reported as a failure.
  if (run.exitCode == 0 && printed.find("[  SKIPPED ] 1 test") != std::string::npos) {
    return "skipped: as nobody: " + printed;
  }
  if (!run.started || run.exitCode != 0 || printed.find("[  PASSED  ] 1 test") == std::string::npos) {
    return "failed: " + suiteDotName + " as nobody, exit status " + std::to_string(run.exitCode) + ":\n" + printed;
  }
  return std::string();
}

}  // namespace testsupport
