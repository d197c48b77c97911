// A failed write leaves the old file byte for byte and says which file and why; a write killed
// half-way leaves litter that the next save of the same file clears once its writer is gone.
#include "core/io/atomic_file_writer.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>

#include "core/io/file_bytes.h"
#include "core/io/file_system.h"
#include "core/io/rosterpad_error.h"
#include "support/scratch_dir.h"

namespace rp {
namespace {

class AtomicWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::ScratchDir("rosterpad-atomic");
  }
  void TearDown() override { SetAtomicWriteFailureForTesting(AtomicWriteStage::None); }

  std::string Read(const std::string& path) { return ReadFileBytes(path); }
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
  WriteFileAtomically(path, std::string("new\0bytes", 9));
  EXPECT_EQ(Read(path), std::string("new\0bytes", 9));
  struct stat st {};
  stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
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
  mkdir((dir_ + "/sub").c_str(), 0700);
  EXPECT_THROW(WriteFileAtomically(dir_ + "/sub", "x"), FileError);
}

// The platform's file system, with `beforeWrite` run before the bytes of a file are written.
class InterruptedFileSystem : public FileSystem {
 public:
  explicit InterruptedFileSystem(std::function<void()> beforeWrite) : beforeWrite_(std::move(beforeWrite)) {}
  int CreateNew(const std::string& path, const std::string& like, Handle& handle) override {
    return native_.CreateNew(path, like, handle);
  }
  int Write(Handle handle, const char* data, std::size_t size) override {
    beforeWrite_();
    return native_.Write(handle, data, size);
  }
  int Sync(Handle handle) override { return native_.Sync(handle); }
  int Close(Handle handle) override { return native_.Close(handle); }
  int Rename(const std::string& from, const std::string& to) override { return native_.Rename(from, to); }
  int Remove(const std::string& path) override { return native_.Remove(path); }
  void SyncFolder(const std::string& folder) override { native_.SyncFolder(folder); }
  std::vector<std::string> ListFolder(const std::string& folder) override { return native_.ListFolder(folder); }
  long ProcessId() override { return native_.ProcessId(); }
  bool ProcessIsAlive(long pid) override { return native_.ProcessIsAlive(pid); }

 private:
  FileSystem& native_ = NativeFileSystem();
  std::function<void()> beforeWrite_;
};

// A save of `path` in a child process that stops once its temporary file exists: the child dies
// there (and is reaped) when `dies`, otherwise it waits there until it is killed. Returns its pid.
pid_t StartSaveThatStops(const std::string& path, bool dies) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    InterruptedFileSystem fs([&] {
      if (write(ready[1], "x", 1) != 1 || dies) _exit(0);
      for (;;) pause();
    });
    WriteFileAtomically(fs, path, "never finished");
    _exit(1);
  }
  close(ready[1]);
  char c = 0;
  const bool stopped = read(ready[0], &c, 1) == 1;
  close(ready[0]);
  if (dies || !stopped) waitpid(child, nullptr, 0);
  return stopped ? child : -1;
}

// A running child process, killed and reaped by Stop() or at the latest when the test ends.
class RunningChild {
 public:
  explicit RunningChild(pid_t pid) : pid_(pid) {}
  ~RunningChild() { Stop(); }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_;
};

// The id of a process that has ended.
long DeadPid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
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
  ASSERT_EQ(mkdir((dir_ + "/sub").c_str(), 0700), 0);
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
    EXPECT_NE(std::string(e.what()).find(std::strerror(ENOSPC)), std::string::npos) << e.what();
  }
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(EntriesInDir(), 1);
}

}  // namespace
}  // namespace rp
