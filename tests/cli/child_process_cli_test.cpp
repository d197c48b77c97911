// The runner the command-line tests start programs with (support/child_process.h), on this test
// program itself: what it prints on both streams, in the folder and with the environment given; and
// one still running at the time limit killed and reported so.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/cli_runner.h"
#include "support/test_file_system.h"

namespace {

using testsupport::ChildOutcome;
using testsupport::RunChild;
using testsupport::ThisProgram;

// The roles this program plays when the tests below start it as the runner's child, chosen by
// ROSTERPAD_CHILD_ROLE before any test is registered to run:
//   show  prints its working folder on standard output and the probe variable on standard error;
//   spin  prints a numbered line for ever, so that it is still running at the runner's limit.
[[maybe_unused]] const bool kPlaysAChildRole = [] {
  const char* role = std::getenv("ROSTERPAD_CHILD_ROLE");
  if (role == nullptr) return false;
  if (std::string(role) == "show") {
    const char* probe = std::getenv("ROSTERPAD_RUNNER_PROBE");
    std::printf("folder=[%s]\n", std::filesystem::current_path().u8string().c_str());
    std::fprintf(stderr, "probe=[%s]\n", probe ? probe : "");
    std::fflush(nullptr);
    std::exit(0);
  }
  if (std::string(role) == "spin") {
    for (unsigned long line = 1;; ++line) {
      std::printf("still running, line %lu\n", line);
      std::fflush(stdout);
    }
  }
  std::fprintf(stderr, "unknown ROSTERPAD_CHILD_ROLE %s\n", role);
  std::exit(2);
}();

TEST(ChildProcess, BothStreamsComeBackFromTheFolderAndEnvironmentGiven) {
  const std::string dir = testsupport::MakeTempDir() + "/任免 表格";
  ASSERT_TRUE(testsupport::MakeFolder(dir));
  const ChildOutcome r = RunChild(ThisProgram(), {}, {"ROSTERPAD_CHILD_ROLE=show", "ROSTERPAD_RUNNER_PROBE=a b \"c\""},
                                  dir, std::chrono::minutes(5));
  EXPECT_TRUE(r.started);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const size_t from = r.out.find("folder=[") + 8;
  const std::string folder = r.out.substr(from, r.out.find(']', from) - from);
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::u8path(folder), std::filesystem::u8path(dir)))
      << folder << " is not " << dir;
  EXPECT_NE(r.err.find("probe=[a b \"c\"]"), std::string::npos) << r.err;
}

TEST(ChildProcess, AProgramThatCannotBeFoundIsNotStarted) {
  const ChildOutcome r = RunChild("rosterpad-no-such-program", {}, {}, std::string(), std::chrono::minutes(1));
  EXPECT_FALSE(r.started);
  EXPECT_EQ(r.exitCode, 127);
}

// This program printing for ever is killed at the limit (one second), with the exit status SIGKILL
// gives on POSIX, and what it printed until then kept.
TEST(ChildProcess, OneStillRunningAtTheLimitIsKilledAndSaysSo) {
  const ChildOutcome r = RunChild(ThisProgram(), {}, {"ROSTERPAD_CHILD_ROLE=spin"}, std::string(), std::chrono::seconds(1));
  EXPECT_TRUE(r.started);
  EXPECT_TRUE(r.timedOut);
  EXPECT_EQ(r.exitCode, 128 + 9);
  EXPECT_NE(r.out.find("still running, line 2\n"), std::string::npos) << r.out.substr(0, 2000);
}

}  // namespace
