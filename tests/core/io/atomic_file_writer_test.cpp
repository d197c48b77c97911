// A failed write leaves the old file byte for byte and says which file and why; a write killed
// half-way leaves litter that the next save of the same file clears once its writer is gone.
#include "core/io/atomic_file_writer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/io/file_bytes.h"
#include "core/io/file_reason.h"
#include "core/io/file_system.h"
#include "core/io/rosterpad_error.h"
#include "core/support/interrupted_file_system.h"
#include "core/support/writer_process.h"
#include "support/scratch_dir.h"

namespace rp {
namespace {

using testsupport::DeadPid;
using testsupport::InterruptedFileSystem;
using testsupport::RunningChild;
using testsupport::StartSaveThatStops;

class AtomicWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::ScratchDir("rosterpad-atomic");
  }
  void TearDown() override { SetAtomicWriteFailureForTesting(AtomicWriteStage::None); }

  std::string Read(const std::string& path) { return ReadFileBytes(path); }
  int EntriesInDir() {
    using std::filesystem::directory_iterator;
    return static_cast<int>(std::distance(directory_iterator(dir_), directory_iterator()));
  }
  std::string dir_;
};

TEST_F(AtomicWrite, ReplacesTheFileAndKeepsItsMode) {
  std::string path = dir_ + "/a.LRM";
  WriteFileAtomically(path, "old");
  testsupport::SetFileMode(path, 0640);
  WriteFileAtomically(path, std::string("new\0bytes", 9));
  EXPECT_EQ(Read(path), std::string("new\0bytes", 9));
  if (testsupport::kFilesHaveModes) EXPECT_EQ(testsupport::FileMode(path), 0640u);
  EXPECT_EQ(EntriesInDir(), 1);
}

TEST_F(AtomicWrite, EveryFailingStageKeepsTheOldFile) {
  std::string path = dir_ + "/a.LRM";
  for (auto stage : {AtomicWriteStage::Open, AtomicWriteStage::Write, AtomicWriteStage::Flush,
                     AtomicWriteStage::Rename}) {
    WriteFileAtomically(path, "old content");
    SetAtomicWriteFailureForTesting(stage);
    try {
      WriteFileAtomically(path, "new content");
      ADD_FAILURE() << "no error at stage " << static_cast<int>(stage);
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
      EXPECT_EQ(e.path(), path);
    }
    SetAtomicWriteFailureForTesting(AtomicWriteStage::None);
    EXPECT_EQ(Read(path), "old content");
    EXPECT_EQ(EntriesInDir(), 1) << "temporary file left behind";
  }
}

TEST_F(AtomicWrite, MissingFolderIsReported) {
  EXPECT_THROW(WriteFileAtomically(dir_ + "/no/such/folder/a.LRM", "x"), FileError);
  // A folder where the file should be: the rename fails and the folder stays.
  std::filesystem::create_directory(dir_ + "/sub");
  EXPECT_THROW(WriteFileAtomically(dir_ + "/sub", "x"), FileError);
}

TEST_F(AtomicWrite, LeftoverOfADeadWriterIsRemovedByTheNextSave) {
  const std::string path = dir_ + "/a.LRM";
  WriteFileAtomically(path, "old");
  ASSERT_GT(StartSaveThatStops(path, true), 0);
  EXPECT_EQ(Read(path), "old");
  ASSERT_EQ(EntriesInDir(), 2) << "the killed save left its temporary file";

  WriteFileAtomically(path, "new");
  EXPECT_EQ(Read(path), "new");
  EXPECT_EQ(EntriesInDir(), 1);
}

TEST_F(AtomicWrite, LeftoversOfLiveWritersStay) {
  const std::string path = dir_ + "/a.LRM";
  WriteFileAtomically(path, "old");
  const std::string ours = AtomicTemporaryFileName(path, getpid(), 999999);
  std::ofstream(ours) << "half";
  RunningChild child(StartSaveThatStops(path, false));

  WriteFileAtomically(path, "new");
  EXPECT_EQ(Read(path), "new");
  ASSERT_EQ(EntriesInDir(), 3) << "a running writer's temporary file was removed (or it did not start)";
  EXPECT_EQ(Read(ours), "half");

  child.Stop();
  WriteFileAtomically(path, "newer");
  EXPECT_EQ(EntriesInDir(), 2) << "only this process's temporary file stays";
  EXPECT_EQ(Read(ours), "half");
}

TEST_F(AtomicWrite, LeftoversOfOtherFilesStay) {
  const std::string path = dir_ + "/a.LRM";
  ASSERT_TRUE(std::filesystem::create_directory(dir_ + "/sub"));
  const long dead = DeadPid();
  const std::string dot = dir_ + "/.a.LRM.";
  const std::string others[] = {
      AtomicTemporaryFileName(dir_ + "/b.LRM", dead, 0),      // another form
      AtomicTemporaryFileName(dir_ + "/xa.LRM", dead, 0),     // a name that ends the same
      AtomicTemporaryFileName(dir_ + "/a.LRM.bak", dead, 0),  // a name that begins the same
      AtomicTemporaryFileName(dir_ + "/sub/a.LRM", dead, 0),  // the same name in another folder
      dot + std::to_string(dead) + ".tmp",                     // not a name the writer gives
      dot + std::to_string(dead) + ".0.tmp.LRM",
      dot + "XXXXXX",
  };
  for (const auto& name : others) std::ofstream(name) << "other";
  const int before = EntriesInDir();

  WriteFileAtomically(path, "form");
  EXPECT_EQ(EntriesInDir(), before + 1);
  for (const auto& name : others) EXPECT_EQ(Read(name), "other") << name;

  WriteFileAtomically(dir_ + "/b.LRM", "form");
  EXPECT_EQ(EntriesInDir(), before + 1) << "b.LRM replaced its own leftover";
}

// The platform's file system, counting how often a folder is listed.
class CountingFileSystem : public InterruptedFileSystem {
 public:
  CountingFileSystem() : InterruptedFileSystem([] {}) {}
  std::vector<std::string> ListFolder(const std::string& folder) override {
    ++listings;
    return InterruptedFileSystem::ListFolder(folder);
  }
  int listings = 0;
};

// A sweep lists a folder once for many writes, and each write still clears its own file's
// leftovers of dead writers as they were then, leaving other files' and live writers' alone.
TEST_F(AtomicWrite, ASweepListsEachFolderOnceAndClearsEachFilesOwnLeftovers) {
  const long dead = DeadPid();
  const std::string a = dir_ + "/a.pdf", b = dir_ + "/b.pdf", c = dir_ + "/c.pdf";
  const std::string ourLeftover = AtomicTemporaryFileName(a, getpid(), 999999);
  for (const std::string& name : {AtomicTemporaryFileName(b, dead, 0), ourLeftover}) std::ofstream(name) << "half";
  CountingFileSystem fs;
  {
    const AtomicWriteSweep sweep;
    WriteFileAtomically(fs, a, "a", Durability::Unsynced);
    EXPECT_EQ(EntriesInDir(), 3) << "b's leftover waits for b";
    const std::string later = AtomicTemporaryFileName(c, dead, 1);  // after the folder was listed
    std::ofstream(later) << "half";
    WriteFileAtomically(fs, b, "b", Durability::Unsynced);
    WriteFileAtomically(fs, c, "c", Durability::Unsynced);
    EXPECT_EQ(fs.listings, 1);
    EXPECT_EQ(EntriesInDir(), 5) << "a, b, c, this process's leftover and c's later one";
    EXPECT_EQ(Read(later), "half");
  }
  WriteFileAtomically(fs, c, "c again", Durability::Unsynced);
  EXPECT_EQ(fs.listings, 2) << "without a sweep every write lists the folder";
  EXPECT_EQ(EntriesInDir(), 4) << "c's later leftover cleared";
  EXPECT_EQ(Read(ourLeftover), "half");
}

// A file system's refusal is reported with its reason, and the old file stays.
TEST_F(AtomicWrite, AFileSystemThatRefusesAWriteKeepsTheOldFile) {
  const std::string path = dir_ + "/a.LRM";
  WriteFileAtomically(path, "old");
  struct FullDisk : InterruptedFileSystem {
    using InterruptedFileSystem::InterruptedFileSystem;
    int Write(Handle, const char*, std::size_t) override { return ENOSPC; }
  } disk([] {});
  try {
    WriteFileAtomically(disk, path, "new");
    ADD_FAILURE() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(ErrorReason(ENOSPC)), std::string::npos) << e.what();
  }
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(EntriesInDir(), 1);
}

}  // namespace
}  // namespace rp
