// rosterpad-cli dump and import, run as a user would.
#include <gtest/gtest.h>

#include "support/cli_runner.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::RunCli;
using testsupport::WriteFileBytes;

// The exact bytes that importing only XB and MZ must produce: 31 quoted fields joined by commas
// and ended by CRLF. The fields not given stay empty or hold fixed runs of '#' and '@', the same
// characters import refuses inside values further down.
const std::string kNewRecordLine =
    "\"\",\"\xC4\xD0\",\"\",\"\xBA\xBA\xD7\xE5\",\"\",\"\",\"\",\"\",\"\",\"#@#\",\"#@#\",\"\",\"\",\"\","
    "\"\",\"\",\"\",\"\",\"\",\"\",\"@@@@@@@@@@@@\",\"@@@@@@@@@@@@\",\"@@@@@@@@@@@@\","
    "\"@@@@@@@@@@@@\",\"@@@@@@@@@@@@\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";

// Each test gets a fresh temporary folder in SetUp, so files left by one test never satisfy
// another test's checks.
class RecordJsonCli : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::MakeTempDir(); }
  std::string dir_;
};

TEST_F(RecordJsonCli, ImportOfSexAndEthnicGroupWritesTheNewRecord) {
  WriteFileBytes(dir_ + "/new.json", "{\"XB\":\"男\",\"MZ\":\"汉族\"}");
  auto r = RunCli({"import", dir_ + "/new.json", "-o", dir_ + "/new.LRM"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Compared byte for byte, so any change in quoting, padding or line ending fails here.
  EXPECT_EQ(ReadFileBytes(dir_ + "/new.LRM"), kNewRecordLine);
}

TEST_F(RecordJsonCli, DumpThenImportGivesBackTheSameBytes) {
  // The input holds a CRLF escaped inside GZJL, two Extra fields, a two-entry CYCW list and a
  // CYGZDW list of exactly twelve entries.
  const std::string json =
      "{\"Name\":\"张三\",\"GZJL\":\"1990.09--1994.07 大学\\r\\n1994.07-- 科员\",\"QRZXL\":\"大学\","
      "\"ZZXW\":\"硕士\",\"Extra13\":\"carried\",\"Extra30\":\"last\","
      "\"CYCW\":[\"妻子\",\"儿子\"],\"CYGZDW\":[\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\",\"j\",\"k\",\"l\"]}";
  WriteFileBytes(dir_ + "/in.json", json);
  auto first = RunCli({"import", dir_ + "/in.json", "-o", dir_ + "/first.LRM"});
  ASSERT_EQ(first.exitCode, 0) << first.err;

  auto dump = RunCli({"dump", dir_ + "/first.LRM"});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  // Dump writes one key per line, indented by two spaces and followed by a comma.
  EXPECT_NE(dump.out.find("  \"Name\": \"张三\",\n"), std::string::npos) << dump.out;
  // A short list comes back padded with empty strings to twelve entries, the most a list may hold.
  EXPECT_NE(dump.out.find("\"CYCW\": [\"妻子\", \"儿子\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"]"),
            std::string::npos);
  // Key order follows the record layout, not the input: CYXM is dumped even though the input never
  // named it.
  EXPECT_LT(dump.out.find("\"CYCW\""), dump.out.find("\"CYXM\""));
  // The CRLF inside a value is kept as a JSON escape and not as a raw line break.
  EXPECT_NE(dump.out.find("\\r\\n"), std::string::npos);

  WriteFileBytes(dir_ + "/dumped.json", dump.out);
  auto second = RunCli({"import", dir_ + "/dumped.json", "-o", dir_ + "/second.LRM"});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  // Re-importing the dump must rebuild the first file exactly, so dump drops nothing that import
  // wrote.
  EXPECT_EQ(ReadFileBytes(dir_ + "/second.LRM"), ReadFileBytes(dir_ + "/first.LRM"));
}

TEST_F(RecordJsonCli, DumpWarnsAboutBytesThatAreNotGbk) {
  WriteFileBytes(dir_ + "/bad.LRM", "\"ok\",\"\xFF\"\r\n");
  auto r = RunCli({"dump", dir_ + "/bad.LRM"});
  EXPECT_EQ(r.exitCode, 0);
  // \xFF is not valid GBK. Dump still exits 0 and puts the UTF-8 replacement character U+FFFD in
  // that field.
  EXPECT_NE(r.out.find("\"XB\": \"\xEF\xBF\xBD\""), std::string::npos);
  EXPECT_NE(r.err.find("field XB"), std::string::npos) << r.err;
}

// Each case must fail with exit code 1 and name the culprit. The cases cover a quote, '#' or '@'
// in a value, a character outside GBK, a list of thirteen entries, an unknown key, a non-string
// value, and truncated JSON, which is reported by file and line.
TEST_F(RecordJsonCli, ImportRefusesWhatTheFileCannotHoldAndWritesNothing) {
  struct Case {
    const char* json;
    const char* mustName;
  } cases[] = {
      {"{\"Name\":\"a\\\"b\"}", "Name"},
      {"{\"QRZXL\":\"a#b\"}", "QRZXL"},
      {"{\"CYXM\":[\"x@y\"]}", "CYXM[1]"},
      {"{\"JG\":\"😀\"}", "JG"},
      {"{\"CYXM\":[\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\",\"12\",\"13\"]}", "CYXM"},
      {"{\"Nmae\":\"typo\"}", "Nmae"},
      {"{\"Name\":5}", "Name"},
      {"{\"Name\":", "in.json:1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    WriteFileBytes(dir_ + "/in.json", c.json);
    auto r = RunCli({"import", dir_ + "/in.json", "-o", dir_ + "/out.LRM"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(c.mustName), std::string::npos) << r.err;
    // The test relies on ReadFileBytes throwing for a file that does not exist, which proves that
    // no partial output was left behind.
    EXPECT_THROW(ReadFileBytes(dir_ + "/out.LRM"), std::runtime_error) << "a file was written";
  }
}

TEST_F(RecordJsonCli, CleanReplacesSeparatorsButStillRefusesCharactersOutsideGbk) {
  WriteFileBytes(dir_ + "/in.json", "{\"Name\":\"a\\\"b\",\"CYXM\":[\"x@y\"]}");
  // The name "out" has no extension, yet the dump below reads out.LRM.
  auto r = RunCli({"import", dir_ + "/in.json", "-o", dir_ + "/out", "--clean"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // --clean swaps each separator for its full-width form and reports every swap on stderr.
  EXPECT_NE(r.err.find("field Name: replaced \" by ＂"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("field CYXM[1]"), std::string::npos);
  auto dump = RunCli({"dump", dir_ + "/out.LRM"});
  EXPECT_NE(dump.out.find("\"Name\": \"a＂b\""), std::string::npos);
  EXPECT_NE(dump.out.find("\"x＠y\""), std::string::npos);

  // Here the quote alone could be cleaned, but the emoji cannot be written in GBK. The whole
  // import is refused, and the message quotes the character.
  WriteFileBytes(dir_ + "/in2.json", "{\"Name\":\"a\\\"b😀\"}");
  auto refused = RunCli({"import", dir_ + "/in2.json", "-o", dir_ + "/out2.LRM", "--clean"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("😀"), std::string::npos) << refused.err;
  EXPECT_THROW(ReadFileBytes(dir_ + "/out2.LRM"), std::runtime_error);
}

TEST_F(RecordJsonCli, BadArgumentsAndMissingFilesFailCleanly) {
  struct Case {
    std::vector<std::string> args;
  } cases[] = {
      {{"dump"}},
      {{"dump", dir_ + "/missing.LRM"}},
      {{"import", dir_ + "/missing.json", "-o", dir_ + "/x.LRM"}},
      {{"import", dir_ + "/missing.json"}},
      {{"frobnicate"}},
  };
  for (const auto& c : cases) {
    auto r = RunCli(c.args);
    EXPECT_EQ(r.exitCode, 1) << c.args[0];
    EXPECT_FALSE(r.err.empty());
  }
  // --help is the one argument list here that must exit 0.
  EXPECT_EQ(RunCli({"dump", "--help"}).exitCode, 0);
}

}  // namespace
