// A failed write leaves the old file byte for byte and says which file and why.
#include "core/atomic_file_writer.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "core/rosterpad_error.h"

namespace rp {
namespace {

// Every test gets a fresh folder; TearDown clears any injected failure, even when an assertion
// ended the test early, so it cannot reach the next test.
class AtomicWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/rosterpad-atomic-XXXXXX";
    // mkdtemp replaces the XXXXXX of templ in place and returns templ itself, so the name is
    // copied into dir_ before templ goes out of scope.
    dir_ = mkdtemp(templ);
  }
  void TearDown() override { SetAtomicWriteFailureForTesting(AtomicWriteStage::None); }

  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Counts entries other than "." and "..": a name is skipped only when it starts with a dot and
  // is at most two bytes long, e.g. "." (1) and ".." (2) are skipped but ".a.tmp" (6) counts.
  int EntriesInDir() {
    int n = 0;
    DIR* d = opendir(dir_.c_str());
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.' || std::string(e->d_name).size() > 2;
    closedir(d);
    return n;
  }
  std::string dir_;
};

TEST_F(AtomicWrite, ReplacesTheFileAndKeepsItsMode) {
  std::string path = dir_ + "/a.LRM";
  WriteFileAtomically(path, "old");
  chmod(path.c_str(), 0640);
  // Built with length 9, so the NUL and the bytes after it are part of the content that must
  // arrive.
  WriteFileAtomically(path, std::string("new\0bytes", 9));
  EXPECT_EQ(Read(path), std::string("new\0bytes", 9));
  struct stat st {};
  stat(path.c_str(), &st);
  // The replacement keeps the mode set on the old file.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // One entry means no temporary file stayed beside the target.
  EXPECT_EQ(EntriesInDir(), 1);
}

TEST_F(AtomicWrite, EveryFailingStageKeepsTheOldFile) {
  std::string path = dir_ + "/a.LRM";
  for (auto stage : {AtomicWriteStage::Open, AtomicWriteStage::Write, AtomicWriteStage::Flush,
                     AtomicWriteStage::Rename}) {
    // Written with no failure set, so every stage starts from the same old file.
    WriteFileAtomically(path, "old content");
    SetAtomicWriteFailureForTesting(stage);
    try {
      WriteFileAtomically(path, "new content");
      ADD_FAILURE() << "no error at stage " << static_cast<int>(stage);
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
      EXPECT_EQ(e.path(), path);
    }
    // Cleared before the next round's first write, which must succeed.
    SetAtomicWriteFailureForTesting(AtomicWriteStage::None);
    EXPECT_EQ(Read(path), "old content");
    EXPECT_EQ(EntriesInDir(), 1) << "temporary file left behind";
  }
}

TEST_F(AtomicWrite, MissingFolderIsReported) {
  // A path whose folders do not exist raises FileError instead of creating them.
  EXPECT_THROW(WriteFileAtomically(dir_ + "/no/such/folder/a.LRM", "x"), FileError);
  // A folder where the file should be: the rename fails and the folder stays.
  mkdir((dir_ + "/sub").c_str(), 0700);
  EXPECT_THROW(WriteFileAtomically(dir_ + "/sub", "x"), FileError);
}

}  // namespace
}  // namespace rp
