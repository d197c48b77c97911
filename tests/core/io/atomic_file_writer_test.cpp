// A failed write leaves the old file byte for byte and says which file and why; a write killed
// half-way leaves litter that the next save of the same file clears once its writer is gone.
#include "core/io/atomic_file_writer.h"
#include "core/io/printable_text.h"

#include <gtest/gtest.h>

#include <unistd.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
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
  if (testsupport::kFilesHaveModes) {
    EXPECT_EQ(testsupport::FileMode(path), 0640u);
  }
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

TEST_F(AtomicWrite, AStreamShowsNothingUntilCommitAndLeavesNothingWhenDropped) {
  const std::string path = dir_ + "/all.pdf";
  WriteFileAtomically(path, "old");
  {
    AtomicFileStream stream(path, Durability::Unsynced);
    stream.Write("one ", 4);
    stream.Write("two", 3);
    EXPECT_EQ(Read(path), "old") << "nothing at the path before Commit";
    EXPECT_EQ(EntriesInDir(), 2) << "the temporary file beside it";
    stream.Commit();
    EXPECT_THROW(stream.Write("x", 1), FileError) << "a committed stream takes no more";
  }
  EXPECT_EQ(Read(path), "one two");
  EXPECT_EQ(EntriesInDir(), 1);
  {
    AtomicFileStream dropped(path);  // an error on the way: destroyed without Commit
    dropped.Write("half", 4);
  }
  EXPECT_EQ(Read(path), "one two");
  EXPECT_EQ(EntriesInDir(), 1) << "the temporary file removed";

  AtomicFileStream failing(path);
  failing.Write("a piece", 7);
  SetAtomicWriteFailureForTesting(AtomicWriteStage::Write);
  try {
    failing.Write("more", 4);
    ADD_FAILURE() << "a refused write must raise";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  SetAtomicWriteFailureForTesting(AtomicWriteStage::None);
  EXPECT_THROW(failing.Commit(), FileError) << "a failed stream cannot be committed";
  EXPECT_EQ(Read(path), "one two");
  EXPECT_EQ(EntriesInDir(), 1);
}

TEST_F(AtomicWrite, MissingFolderIsReported) {
  EXPECT_THROW(WriteFileAtomically(dir_ + "/no/such/folder/a.LRM", "x"), FileError);
  // A folder where the file should be is refused and stays.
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

// A name as long as a file system takes (255 bytes) still leaves room for the temporary file: it
// keeps only as much of the name as fits, never half a character, and its leftovers are still
// known as the file's own.
TEST_F(AtomicWrite, NamesOfTheLongestLengthAreWrittenAndTheirLeftoversSwept) {
  const long dead = DeadPid();
  for (const std::string& name : {std::string(251, 'a') + ".LRM", [] {
                                    std::string chinese;
                                    for (int i = 0; i < 85; ++i) chinese += "张";  // 255 bytes of UTF-8
                                    return chinese;
                                  }()}) {
    SCOPED_TRACE(name.size());
    const std::string path = dir_ + "/" + name;
    const std::string leftover = AtomicTemporaryFileName(path, dead, 123456789);
    const std::string base = leftover.substr(leftover.rfind('/') + 1);
    EXPECT_LE(base.size(), 255u);
    EXPECT_TRUE(IsValidUtf8(base)) << "a character cut in two";
    std::ofstream(leftover) << "half";
    ASSERT_EQ(EntriesInDir(), 1) << "the leftover could be made";
    WriteFileAtomically(path, "form");
    EXPECT_EQ(Read(path), "form");
    EXPECT_EQ(EntriesInDir(), 1) << "the dead writer's leftover was swept";
    std::filesystem::remove(path);
  }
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

// The platform's file system, counting how often a folder is listed and noting the syncs and
// the rename in the order they come: "sync", "rename" and "sync <folder>".
class CountingFileSystem : public InterruptedFileSystem {
 public:
  CountingFileSystem() : InterruptedFileSystem([] {}) {}
  std::vector<std::string> ListFolder(const std::string& folder) override {
    ++listings;
    return InterruptedFileSystem::ListFolder(folder);
  }
  int Sync(Handle handle) override {
    steps.push_back("sync");
    return InterruptedFileSystem::Sync(handle);
  }
  int Rename(const std::string& from, const std::string& to) override {
    steps.push_back("rename");
    return InterruptedFileSystem::Rename(from, to);
  }
  void SyncFolder(const std::string& folder) override {
    steps.push_back("sync " + folder);
    InterruptedFileSystem::SyncFolder(folder);
  }
  int listings = 0;
  std::vector<std::string> steps;
};

// A synced save flushes the file before the rename and the folder the rename changed after it
// (the folder of the file a link leads to, where a link is saved through); an unsynced one neither.
TEST_F(AtomicWrite, ASyncedSaveSyncsTheFileBeforeTheRenameAndItsFolderAfter) {
  ASSERT_TRUE(std::filesystem::create_directory(dir_ + "/real"));
  std::vector<std::string> paths = {dir_ + "/a.LRM"};
  std::vector<std::string> folders = {dir_};
#ifndef _WIN32
  ASSERT_EQ(symlink("real/b.LRM", (dir_ + "/b.LRM").c_str()), 0);
  paths.push_back(dir_ + "/b.LRM");
  folders.push_back(dir_ + "/real");
#endif
  for (std::size_t i = 0; i < paths.size(); ++i) {
    for (Durability durability : {Durability::Synced, Durability::Unsynced}) {
      SCOPED_TRACE(paths[i] + (durability == Durability::Synced ? " synced" : " unsynced"));
      CountingFileSystem fs;
      WriteFileAtomically(fs, paths[i], "form", durability);
      const std::vector<std::string> expected =
          durability == Durability::Synced ? std::vector<std::string>{"sync", "rename", "sync " + folders[i]}
                                           : std::vector<std::string>{"rename"};
      EXPECT_EQ(fs.steps, expected);
      EXPECT_EQ(Read(paths[i]), "form");
    }
  }
}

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

#ifndef _WIN32
// What a save would make something else is refused with the reason, and left as it was: a file
// without a write bit (also for root, whom access() lets write anything), a file with another
// name (a hard link) that a new file would leave with the old content, a pipe, a folder.
TEST_F(AtomicWrite, WhatASaveWouldMakeSomethingElseIsRefusedAndLeftAsItIs) {
  const struct {
    const char* what;
    void (*make)(const std::string& path);
    const char* reason;
  } cases[] = {
      {"no write bit", [](const std::string& path) { chmod(path.c_str(), 0444); }, "文件是只读的"},
      {"owner may only read", [](const std::string& path) { chmod(path.c_str(), 0400); }, "文件是只读的"},
      {"a second name",
       [](const std::string& path) { ASSERT_EQ(link(path.c_str(), (path + ".also").c_str()), 0); },
       "文件有多个硬链接，保存会使其他链接仍是旧内容"},
      {"a pipe",
       [](const std::string& path) {
         unlink(path.c_str());
         ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
       },
       "不是普通文件"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir_ + "/" + c.what + ".LRM";
    std::ofstream(path) << "old form";
    c.make(path);
    struct stat before {};
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    const int entries = EntriesInDir();
    try {
      WriteFileAtomically(path, "new form");
      ADD_FAILURE() << "saved";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "无法写入文件: " + path + ": " + c.reason);
    }
    struct stat after {};
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "replaced";
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (S_ISREG(after.st_mode)) {
      EXPECT_EQ(Read(path), "old form");
    }
    EXPECT_EQ(EntriesInDir(), entries) << "temporary file left behind";
  }
}

// Saving through a symbolic link (relative or absolute, a chain of them, one whose file is not
// there yet) writes the file at the end, in its own folder; each link stays as it was.
TEST_F(AtomicWrite, ASaveThroughALinkWritesTheFileItLeadsTo) {
  ASSERT_TRUE(std::filesystem::create_directory(dir_ + "/forms"));
  ASSERT_TRUE(std::filesystem::create_directory(dir_ + "/links"));
  const std::string forms = dir_ + "/forms", links = dir_ + "/links";
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, its text; the first is saved
    std::string file;                                         // where the bytes go
    bool exists;
  } cases[] = {
      {"relative", {{links + "/a.LRM", "../forms/a.LRM"}}, forms + "/a.LRM", true},
      {"absolute", {{links + "/b.LRM", forms + "/b.LRM"}}, forms + "/b.LRM", true},
      {"chain", {{links + "/c.LRM", "c2.LRM"}, {links + "/c2.LRM", "../forms/c.LRM"}}, forms + "/c.LRM", true},
      {"to a new file", {{links + "/d.LRM", "../forms/d.LRM"}}, forms + "/d.LRM", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.exists) {
      std::ofstream(c.file) << "old form";
      chmod(c.file.c_str(), 0640);
    }
    for (const auto& l : c.links) ASSERT_EQ(symlink(l.second.c_str(), l.first.c_str()), 0);
    WriteFileAtomically(c.links[0].first, "new form");
    EXPECT_EQ(Read(c.file), "new form");
    if (c.exists) {
      EXPECT_EQ(testsupport::FileMode(c.file), 0640u);
    }
    for (const auto& l : c.links) {
      char text[4096];
      const ssize_t n = readlink(l.first.c_str(), text, sizeof text);
      EXPECT_EQ(n >= 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string("not a link"), l.second);
    }
  }
  using std::filesystem::directory_iterator;
  EXPECT_EQ(std::distance(directory_iterator(forms), directory_iterator()), 4) << "only the four forms";
  EXPECT_EQ(std::distance(directory_iterator(links), directory_iterator()), 5) << "only the five links";

  ASSERT_EQ(symlink("loop.LRM", (links + "/loop.LRM").c_str()), 0);
  try {
    WriteFileAtomically(links + "/loop.LRM", "x");
    ADD_FAILURE() << "saved";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "无法写入文件: " + links + "/loop.LRM: " + ErrorReason(ELOOP));
  }
}

// The command line's outputs: a symbolic link is neither written through nor replaced, and without
// replacing, a name is taken only when free, also when a file (another run's) appears there while
// the bytes are written: that file stays and the write fails.
TEST_F(AtomicWrite, AnOutputRuleNeitherFollowsALinkNorTakesANameThatIsNotFree) {
  const std::string victim = dir_ + "/victim.LRM";
  const auto link = [victim](const std::string& path) { ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0); };
  const auto file = [](const std::string& path) { std::ofstream(path) << "another run's"; };
  const auto nothing = [](const std::string&) {};
  const struct {
    const char* what;
    bool replace;
    std::function<void(const std::string&)> before, during;
    int reason;  // 0: written
  } cases[] = {
      {"a link, replacing", true, link, nothing, kSymbolicLink},
      {"a link, not replacing", false, link, nothing, kSymbolicLink},
      {"a file, not replacing", false, file, nothing, kAlreadyThere},
      {"a file appears while writing", false, nothing, file, kAlreadyThere},
      {"a link appears while writing", false, nothing, link, kAlreadyThere},
      {"nothing there, not replacing", false, nothing, nothing, 0},
      {"a link appears while replacing: the link is replaced, not followed", true, nothing, link, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(victim) << "a form";
    const std::string path = dir_ + "/out.pdf";
    std::filesystem::remove(path);
    c.before(path);
    struct stat before {};
    const bool there = lstat(path.c_str(), &before) == 0;
    InterruptedFileSystem racing([&] { c.during(path); });
    WriteRule rule;
    rule.replace = c.replace;
    rule.followLinks = false;
    try {
      WriteFileAtomically(racing, path, "output", Durability::Unsynced, rule);
      EXPECT_EQ(c.reason, 0) << "written";
      EXPECT_EQ(Read(path), "output");
    } catch (const FileError& e) {
      EXPECT_EQ(e.reason(), c.reason) << e.what();
      EXPECT_EQ(std::string(e.what()), "无法写入文件: " + path + ": " + ErrorReason(c.reason));
      struct stat after {};
      ASSERT_EQ(lstat(path.c_str(), &after), 0);
      if (there) {
        EXPECT_EQ(after.st_ino, before.st_ino) << "replaced";
      }
      if (!S_ISLNK(after.st_mode)) {
        EXPECT_EQ(Read(path), "another run's");
      }
    }
    EXPECT_EQ(Read(victim), "a form") << "written through the link";
    EXPECT_EQ(EntriesInDir(), 2) << "the victim and the output only: no temporary file left";
  }
}

// The replaced file keeps its owner, group and mode, set-id bits included, which a change of
// owner would clear. Only root may give a file to another user.
TEST_F(AtomicWrite, ASaveKeepsTheOwnerGroupAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "giving files to other users needs root";
  const std::string path = dir_ + "/a.LRM";
  std::ofstream(path) << "old form";
  ASSERT_EQ(chown(path.c_str(), 4321, 8765), 0);
  ASSERT_EQ(chmod(path.c_str(), 06750), 0);
  WriteFileAtomically(path, "new form");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 8765u);
  EXPECT_EQ(st.st_mode & 07777, 06750u);
  EXPECT_EQ(Read(path), "new form");
}
#endif

}  // namespace
}  // namespace rp
