// Every argument reaches rosterpad-cli exactly as the test gives it: with spaces, quotes,
// backslashes (before a quote, at the end), Chinese; and folders and files so named are found.
// On Windows this is the runner's quoting of the command line, which the program splits again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/test_file_system.h"

namespace {

using testsupport::MakeFolder;
using testsupport::ReadFileBytes;
using testsupport::RunCli;
using testsupport::WriteFileBytes;

const std::string kFixtures = ROSTERPAD_FIXTURES_DIR;

// check names a --today it cannot read back as given: the argument as the program received it.
TEST(ArgumentsCli, EachArgumentArrivesWhole) {
  const std::string form = kFixtures + "/render_sample.LRM";
  for (const std::string value : {"plain", "two words", "\"quoted\"", "in\"side", "slash\\\"quote", "two\\\\\"quotes\"",
                                  "ends\\", "ends\\\\", "张 三", "'single'", "a\\b\\c", " ", ""}) {
    SCOPED_TRACE(value);
    const auto r = RunCli({"check", form, "--today", value});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.err, "rosterpad-cli check: '" + value + "' is not a valid date (expected YYYY-MM-DD)\n");
  }
}

TEST(ArgumentsCli, FilesInFoldersNamedWithSpacesAndChineseAreFound) {
  const std::string dir = testsupport::MakeTempDir() + "/任免 表格";
  ASSERT_TRUE(MakeFolder(dir));
  WriteFileBytes(dir + "/张 三.LRM", ReadFileBytes(kFixtures + "/render_sample.LRM"));
  const auto dump = RunCli({"dump", dir + "/张 三.LRM"});
  EXPECT_EQ(dump.exitCode, 0) << dump.err;
  EXPECT_NE(dump.out.find("\"Name\": \"陈思远\""), std::string::npos) << dump.out;
  const auto relative = RunCli({"dump", "张 三.LRM"}, dir);
  EXPECT_EQ(relative.exitCode, 0) << relative.err;
  EXPECT_EQ(relative.out, dump.out) << "from the folder itself";
}

}  // namespace
