#pragma once
// Scratch folders for tests, removed when the test program ends: a test run leaves nothing behind
// in the temporary folder (where the editor's folder tree would list it, and the next runs with it).
// scratch_dir_posix.cpp makes them with mkdtemp; scratch_dir_windows.cpp, for the tests run under
// Wine, with CreateDirectoryW.

#include <string>

namespace testsupport {

// A fresh empty folder named `prefix`-XXXXXX (six random letters) in the temporary folder ($TMPDIR,
// else /tmp; %TMP% on Windows), as a path with '/' separators, removed with its contents (read-only
// files included) when the test program ends normally. A child of fork() that exits removes nothing:
// the folders belong to the parent. Raises rp::RosterpadError when the folder cannot be made.
std::string ScratchDir(const std::string& prefix = "rosterpad-test");

}  // namespace testsupport
