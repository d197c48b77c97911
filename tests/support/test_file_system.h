#pragma once
// The file-system steps tests take to set up folders: test_file_system_posix.cpp, or
// test_file_system_windows.cpp for the tests run under Wine. Paths are UTF-8 with '/' separators.
//
// Some set-ups exist on POSIX only: named pipes, symbolic links any user may make, file modes that
// deny the owner, file names that are any bytes (GBK ones, say) or differ only in case. A test that needs them starts
// with ROSTERPAD_SKIP_WITHOUT_POSIX_FILES(); where they are missing it ends there as skipped, with the reason. The
// functions that make them raise rp::RosterpadError where they are missing.

#include <string>
#include <vector>

namespace testsupport {

// Empty where named pipes, symbolic links, file modes and byte or case-differing file names can be
// made; otherwise
// the reason they cannot ("skipped: ...").
std::string PosixFilesMissing();

// Makes the folder `path` (its parent exists); true when made.
bool MakeFolder(const std::string& path);

// Whether anything (a file, folder, link, even a dangling one) is at `path`.
bool PathExists(const std::string& path);

// The names in the folder `path` ("." and ".." left out), in no order; none when it cannot be read.
std::vector<std::string> FolderEntries(const std::string& path);

// Whether `path` is a folder itself (not a link to one).
bool IsFolder(const std::string& path);

// Removes `path` and everything under it, links not followed; nothing when it is absent.
void RemoveTree(const std::string& path);

// POSIX only (see above): a named pipe at `path`; a symbolic link at `link` to `target`; the mode
// of `path` set to `mode`. True when made.
bool MakeFifo(const std::string& path);
bool MakeSymlink(const std::string& target, const std::string& link);
bool SetMode(const std::string& path, unsigned mode);

// Whether this process may read every file whatever its mode (root on POSIX).
bool ReadsEveryFile();

// Runs the test `suiteDotName` ("Suite.Name") of this test program again, alone, as the
// unprivileged user nobody (through setpriv), with a scratch folder of that user's as TMPDIR and
// HOME, and returns what became of it: empty when it passed, "skipped: ..." when it could not be
// run so or skipped itself, else the failure with what the run printed. For the tests of what a
// user may not read, which root reads all the same: see ROSTERPAD_RUN_UNPRIVILEGED_WHEN_ROOT.
std::string RunTestUnprivileged(const std::string& suiteDotName);

}  // namespace testsupport

// In a process that reads every file (root, as CI runs the tests), runs the current test as the
// user nobody in its place (RunTestUnprivileged) and ends it with that run's outcome; elsewhere
// does nothing, and the test goes on as this user.
#define ROSTERPAD_RUN_UNPRIVILEGED_WHEN_ROOT()                                                         \
  do {                                                                                                \
    if (::testsupport::ReadsEveryFile()) {                                                            \
      const ::testing::TestInfo* rosterpad_test_ = ::testing::UnitTest::GetInstance()->current_test_info(); \
      const std::string rosterpad_outcome_ = ::testsupport::RunTestUnprivileged(                      \
          std::string(rosterpad_test_->test_suite_name()) + "." + rosterpad_test_->name());           \
      if (rosterpad_outcome_.rfind("skipped", 0) == 0) GTEST_SKIP() << rosterpad_outcome_;            \
      EXPECT_EQ(rosterpad_outcome_, "") << "the run as the user nobody failed";                       \
      return;                                                                                         \
    }                                                                                                 \
  } while (false)

// Ends the test as skipped, with the reason, where the POSIX set-ups above cannot be made.
#define ROSTERPAD_SKIP_WITHOUT_POSIX_FILES()                               \
  do {                                                                     \
    const std::string rosterpad_why_ = ::testsupport::PosixFilesMissing(); \
    if (!rosterpad_why_.empty()) GTEST_SKIP() << rosterpad_why_;           \
  } while (false)
