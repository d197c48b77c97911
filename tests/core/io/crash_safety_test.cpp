// A save killed at any moment leaves each file wholly at a version the saver wrote, and most of the
// kills land after at least one save has finished, so the claim is about saves, not about start-up.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "core/io/atomic_file_writer.h"
#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "support/scratch_dir.h"

namespace rp {
namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Version `v` of the form: its number in field 12, which the file carries through unchanged, and a
// resume long enough (about 70 KB) that a save takes a while.
TRmspbRecord FormVersion(long v) {
  TRmspbRecord r = NewRecordDefaults();
  r.Name = Gbk(v % 2 ? "张三" : "李四");
  r.Extra12 = std::to_string(v);
  std::string resume;
  for (int i = 0; i < 2000; ++i) resume += Gbk("1990.01--1995.01 某局科员") + std::to_string(v + i) + "\r\n";
  r.GZJL = resume;
  return r;
}

// Version `v` of the photo: its number first, then 300,000 bytes that depend on it.
std::string PhotoVersion(long v) {
  std::string bytes = "v" + std::to_string(v) + ";";
  std::mt19937 random(static_cast<unsigned>(v));
  bytes.resize(300000);
  for (size_t i = bytes.find(';') + 1; i < bytes.size(); ++i) bytes[i] = static_cast<char>(random());
  return bytes;
}

// The version whose whole bytes the form file holds, or -1.
long FormVersionOf(const std::string& bytes) {
  const std::string number = ParseLrmBytes(bytes).Extra12;
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return -1;
  const long v = std::stol(number);
  return FormatLrmBytes(FormVersion(v)) == bytes ? v : -1;
}

// The version whose whole bytes the photo file holds, or -1.
long PhotoVersionOf(const std::string& bytes) {
  const size_t end = bytes.find(';');
  if (bytes.size() < 2 || bytes[0] != 'v' || end == std::string::npos || end > 12) return -1;
  const std::string number = bytes.substr(1, end - 1);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return -1;
  const long v = std::stol(number);
  return PhotoVersion(v) == bytes ? v : -1;
}

// One save as the editor makes it: the form through the form writer, then its photo sidecar.
void Save(const std::string& lrm, const std::string& pic, long v) {
  WriteLrmRecord(lrm, FormVersion(v));
  WriteFileAtomically(pic, PhotoVersion(v));
}

double SecondsOfOneSave(const std::string& lrm, const std::string& pic, long v) {
  const auto start = std::chrono::steady_clock::now();
  Save(lrm, pic, v);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// The form and its photo are two files, each replaced atomically on its own: the pair is not one
// atomic unit. A kill between the two renames leaves the new form beside the photo of the save
// before it, so a reader sees form version n with photo n or n - 1, never a mixed or cut file.
TEST(CrashSafety, KilledSavesLeaveEachFileWholeAtAVersionTheSaverWrote) {
  const std::string dir = testsupport::ScratchDir("rosterpad-crash");
  const std::string lrm = dir + "/form.LRM", pic = dir + "/form.pic";

  // How long one whole save takes here: the median of a few, measured again as the run goes on
  // (the disk may slow down), so that the kills are spread over the time one save really takes.
  std::vector<double> saveSeconds;
  for (long v = 0; v < 5; ++v) saveSeconds.push_back(SecondsOfOneSave(lrm, pic, v));
  long formNow = 4, photoNow = 4;

  std::mt19937 random(20261213);
  const int kRounds = 240;
  const long kVersionsPerRound = 1000000;  // round r writes versions r * kVersionsPerRound + 1, + 2, ...
  int kills = 0, afterAFinishedSave = 0;
  for (int round = 1; round <= kRounds; ++round) {
    const double oneSave = Median(saveSeconds);
    // Uniform over three save times: a third of the kills fall inside the first save.
    const auto delay = std::chrono::duration<double>(std::uniform_real_distribution<double>(0, 3 * oneSave)(random));

    const long first = round * kVersionsPerRound + 1;
    // The child says when it starts saving, so that the delay counts from its first save and not
    // from a fork that a busy machine may be slow to schedule.
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(started[0]);
      const char go = 1;
      if (write(started[1], &go, 1) != 1) _exit(3);
      try {
        for (long v = first;; ++v) Save(lrm, pic, v);  // saves until it is killed
      } catch (...) {
        _exit(2);
      }
    }
    close(started[1]);
    char go = 0;
    ASSERT_EQ(read(started[0], &go, 1), 1) << "round " << round << ": the saver did not start";
    close(started[0]);
    std::this_thread::sleep_for(delay);  // sleeping, not spinning: the saver may need this core
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round << ": the saver stopped by itself";
    ++kills;

    const long form = FormVersionOf(Read(lrm)), photo = PhotoVersionOf(Read(pic));
    SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(delay.count() * 1e3) + " ms");
    ASSERT_TRUE(form == formNow || form >= first) << "the form is not whole at any version written: " << form;
    ASSERT_TRUE(photo == photoNow || photo >= first) << "the photo is not whole at any version written: " << photo;
    // The photo of a save is written after its form: it is the form's version or the one before.
    if (form == formNow) {
      EXPECT_EQ(photo, photoNow) << "a photo newer than its form";
    } else {
      EXPECT_TRUE(photo == form || photo == (form == first ? photoNow : form - 1)) << form << " " << photo;
    }
    if (photo >= first) ++afterAFinishedSave;
    formNow = form;
    photoNow = photo;
    if (round % 20 == 0) {
      const long v = round * kVersionsPerRound + 999999;  // after this round's versions, before the next's
      saveSeconds.push_back(SecondsOfOneSave(lrm, pic, v));
      formNow = photoNow = v;
    }
  }

  std::printf("%d kills, %d of them after a finished save (kills spread over 3 x %.2f ms)\n", kills,
              afterAFinishedSave, Median(saveSeconds) * 1e3);
  EXPECT_GE(kills, 200);
  EXPECT_GE(afterAFinishedSave * 4, kills) << "fewer than a quarter of the kills came after a finished save";

  // One clean save after all the kills: each kill inside a write left its temporary file, and the
  // save removes those of both files, whose writers are gone, so only the form and its photo stay.
  Save(lrm, pic, 7);
  EXPECT_EQ(FormVersionOf(Read(lrm)), 7);
  EXPECT_EQ(PhotoVersionOf(Read(pic)), 7);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"form.LRM", "form.pic"}));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rp
