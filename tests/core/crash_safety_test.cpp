// A save killed at any moment leaves each file either wholly old or wholly new.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "core/atomic_file_writer.h"
#include "core/gbk.h"
#include "core/lrm_file.h"

namespace rp {
namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// v picks the name, and v is also appended after each of the 2000 resume lines, so the two
// versions differ throughout the file, not only in the name.
TRmspbRecord Version(int v) {
  TRmspbRecord r = NewRecordDefaults();
  r.Name = Gbk(v == 0 ? "张三" : "李四");
  std::string resume;
  for (int i = 0; i < 2000; ++i) resume += Gbk("1990.01--1995.01 某局科员\r\n") + std::to_string(v);
  r.GZJL = resume;
  return r;
}

TEST(CrashSafety, KilledSavesLeaveOldOrNewFiles) {
  char templ[] = "/tmp/rosterpad-crash-XXXXXX";
  const std::string dir = mkdtemp(templ);
  const std::string lrm = dir + "/form.LRM", pic = dir + "/form.pic";
  // The expected bytes of both versions; after every kill the file must equal one of them exactly.
  const std::string lrmBytes[2] = {FormatLrmBytes(Version(0)), FormatLrmBytes(Version(1))};
  // The two picture versions differ in size as well as content, so a partly written file cannot
  // match either.
  const std::string picBytes[2] = {std::string(300000, 'a'), std::string(310000, 'b')};
  WriteLrmRecord(lrm, Version(0));
  WriteFileAtomically(pic, picBytes[0]);

  // A fixed seed makes the kill delays repeat from run to run.
  std::mt19937 random(20261213);
  std::uniform_int_distribution<int> delayUs(0, 4000);
  int kills = 0;
  for (int round = 0; round < 220; ++round) {
    // The child never leaves its loop, so only the SIGKILL below ends it, at a point in a save
    // chosen by the delay.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {  // saves until it is killed
        WriteLrmRecord(lrm, Version(i % 2));
        WriteFileAtomically(pic, picBytes[i % 2]);
      }
    }
    // Waits a random 0 to 4000 microseconds before the kill.
    usleep(static_cast<useconds_t>(delayUs(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Only children ended by a signal count; at least 200 of the 220 rounds must be real kills.
    kills += WIFSIGNALED(status) ? 1 : 0;
    // Read after waitpid, when no writer is left running.
    const std::string lrmNow = Read(lrm), picNow = Read(pic);
    ASSERT_TRUE(lrmNow == lrmBytes[0] || lrmNow == lrmBytes[1]) << "round " << round << ": " << lrmNow.size();
    ASSERT_TRUE(picNow == picBytes[0] || picNow == picBytes[1]) << "round " << round << ": " << picNow.size();
  }
  EXPECT_GE(kills, 200);
}

}  // namespace
}  // namespace rp
