// rosterpad-cli template, run as the template author runs it.
#include <gtest/gtest.h>

#include "support/cli_runner.h"
#include "support/pdf_checks.h"
#include "support/test_file_system.h"

namespace {

using testsupport::RunCli;

const std::string kFixtures = ROSTERPAD_FIXTURES_DIR "/templates/";

// Checks that --names prints one record per template element on stdout; the exact substring match
// means key order, spacing and the formatting of each number must stay as written.
TEST(TemplateCli, NamesGivePositionsOnThePaper) {
  auto r = RunCli({"template", kFixtures + "gbk_claims_utf8.fr3", "--names"});
  // Stops before any output search when the run failed, and shows stderr as the reason.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Left margin 12.5 + 37.7953 px (10 mm); top margin 10 + the band + 7.55906 px (2 mm).
  EXPECT_NE(r.out.find("{\"name\": \"MemoXM\", \"kind\": \"memo\", \"class\": \"TfrxMemoView\", \"page\": 1, "
                       "\"x\": 22.5, \"y\": 12, \"w\": 20, \"h\": 10, \"visible\": true}"),
            std::string::npos)
      << r.out;
  // An element whose class is not recognised is still listed, with kind "unknown", rather than
  // dropped.
  EXPECT_NE(r.out.find("\"name\": \"Gauge1\", \"kind\": \"unknown\""), std::string::npos);
  // The same element also gets a warning on stderr that carries the template's source line.
  EXPECT_NE(r.err.find("warning: line 8: element <TfrxGaugeView> Gauge1 is not drawn"), std::string::npos) << r.err;
}

// The output format follows the extension given to -o, so each case writes a different file into
// the same temporary folder and checks only its leading bytes.
TEST(TemplateCli, RendersPdfAndPng) {
  const std::string dir = testsupport::MakeTempDir();
  const struct {
    const char* out;
    std::string start;  // the file's first bytes
  } kCases[] = {{"/form.pdf", "%PDF-"}, {"/form.png", "\x89PNG\r\n"}};
  for (const auto& c : kCases) {
    auto r = RunCli({"template", kFixtures + "sample_form.fr3", "-o", dir + c.out, "--dpi", "60"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // substr returns the whole string when the file is shorter than the expected start, so a
    // truncated file fails the comparison instead of throwing.
    EXPECT_EQ(testsupport::ReadFileBytes(dir + c.out).substr(0, c.start.size()), c.start) << c.out;
    // The qpdf check runs only for the PDF case, and only when PdfToolsUnreachable reports nothing
    // (an empty string).
    if (c.start == "%PDF-" && testsupport::PdfToolsUnreachable().empty()) {
      EXPECT_EQ(testsupport::QpdfProblems(dir + c.out), "");
    }
  }
  // Coming after the loop, the byte checks above have already run before this macro can skip the
  // test.
  ROSTERPAD_SKIP_WITHOUT_PDF_TOOLS();
}

// A template and an output named in GBK bytes (as Windows zip archives name files): read, written
// under the same bytes, and named decoded in the messages.
TEST(TemplateCli, FilesNamedInGbkBytesAreReadWrittenAndNamed) {
  ROSTERPAD_SKIP_WITHOUT_POSIX_FILES();
  const std::string dir = testsupport::MakeTempDir();
  const std::string zhang = "\xD5\xC5";  // 张
  // Copies the sample fixture byte for byte, so only the file's name differs from the case that
  // passes above.
  testsupport::WriteFileBytes(dir + "/" + zhang + ".fr3", testsupport::ReadFileBytes(kFixtures + "sample_form.fr3"));
  auto r = RunCli({"template", dir + "/" + zhang + ".fr3", "-o", dir + "/" + zhang + ".pdf"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Reading back through the same GBK bytes finds the output, so the writer kept the bytes of the
  // name and did not re-encode it.
  EXPECT_EQ(testsupport::ReadFileBytes(dir + "/" + zhang + ".pdf").substr(0, 5), "%PDF-");
  // The message spells the file name decoded to UTF-8, while the directory part stays as given.
  EXPECT_NE(r.err.find("wrote " + dir + "/张.pdf (1 pages)"), std::string::npos) << r.err;
  r = RunCli({"template", dir + "/" + zhang + ".fr3"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Without -o the run prints a summary on stdout; comparing with 0 demands the decoded path and a
  // colon at its very start.
  EXPECT_EQ(r.out.find(dir + "/张.fr3: "), 0u) << r.out;
  // An unknown option made of the same bytes is refused with exit code 1 and is also named
  // decoded.
  r = RunCli({"template", dir + "/" + zhang + ".fr3", "--" + zhang});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("unknown option --张"), std::string::npos) << r.err;
}

// Each bad call must end with exit code 1, contain its fragment, and start stderr with the command
// prefix.
TEST(TemplateCli, BadInputGivesOneLineAndExitOne) {
  struct Case { std::vector<std::string> args; const char* part; };
  const Case cases[] = {
      {{"template", kFixtures + "not_xml.fr3"}, "not_xml.fr3, 第 3 行: not an XML file"},
      {{"template", kFixtures + "missing.fr3"}, "missing.fr3"},
      {{"template", kFixtures + "sample_form.fr3", "-o", "out.txt"}, "-o takes a .pdf or .png file name"},
      {{"template"}, "expects a template file"},
  };
  for (const Case& c : cases) {
    auto r = RunCli(c.args);
    EXPECT_EQ(r.exitCode, 1) << c.part;
    EXPECT_NE(r.err.find(c.part), std::string::npos) << r.err;
    // Comparing with 0 means nothing may be printed before the prefix.
    EXPECT_EQ(r.err.find("rosterpad-cli template:"), 0u) << r.err;
  }
}

// The copy the designer keeps of a shipped template before its first save over it
// (Data/原始模板/NAME) brings the template back byte for byte; without one nothing changes.
TEST(TemplateCli, RestoreBringsBackTheKeptTemplateByteForByte) {
  // Only a path for now: the folder itself is created by MakeFolder below.
  const std::string data = testsupport::MakeTempDir() + "/Data";
  const std::string shipped = testsupport::ReadFileBytes(ROSTERPAD_SOURCE_DIR "/templates/RMSPBA_A4.fr3");
  // The edited copy has one byte inserted in the middle, so only a byte-exact restore makes the
  // file equal to the shipped one again.
  const std::string edited = shipped.substr(0, shipped.size() / 2) + "x" + shipped.substr(shipped.size() / 2);
  ASSERT_TRUE(testsupport::MakeFolder(data));
  // The kept-copy folder exists but is empty at first, so the first restore fails on the missing
  // file, not on the folder.
  ASSERT_TRUE(testsupport::MakeFolder(data + "/原始模板"));
  testsupport::WriteFileBytes(data + "/RMSPBA_A4.fr3", edited);

  auto r = RunCli({"template", "--restore", "RMSPBA_A4", "--data", data});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("rosterpad-cli template: no kept copy of the shipped template RMSPBA_A4.fr3: " + data +
                       "/原始模板/RMSPBA_A4.fr3 does not exist"),
            std::string::npos)
      << r.err;
  // A failed restore must leave the edited template untouched.
  EXPECT_EQ(testsupport::ReadFileBytes(data + "/RMSPBA_A4.fr3"), edited) << "nothing restored";

  testsupport::WriteFileBytes(data + "/原始模板/RMSPBA_A4.fr3", shipped);
  for (const char* name : {"RMSPBA_A4", "RMSPBA_A4.fr3"}) {
    // Rewritten before each name, so the second round restores again instead of finding the file
    // already shipped.
    testsupport::WriteFileBytes(data + "/RMSPBA_A4.fr3", edited);
    // --data is given with a trailing slash here, yet the expected message on 103 has a single
    // slash before the file name, so the trailing slash is dropped.
    r = RunCli({"template", "--restore", name, "--data", data + "/"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(testsupport::ReadFileBytes(data + "/RMSPBA_A4.fr3"), shipped) << name;
    EXPECT_EQ(r.out, "restored " + data + "/RMSPBA_A4.fr3 from " + data + "/原始模板/RMSPBA_A4.fr3\n");
  }

  // Misused --restore and --data: no name, a name with a folder part, an extra option, and --data
  // without --restore, each refused with exit code 1.
  const struct {
    std::vector<std::string> args;
    const char* part;
  } bad[] = {{{"template", "--restore"}, "--restore needs the name of a template"},
             {{"template", "--restore", "../RMSPBA_A4"}, "without a folder"},
             {{"template", "--restore", "RMSPBA_A4", "--names"}, "--restore takes no template file"},
             {{"template", kFixtures + "sample_form.fr3", "--data", data}, "--data goes with --restore"}};
  for (const auto& c : bad) {
    r = RunCli(c.args);
    EXPECT_EQ(r.exitCode, 1) << c.part;
    EXPECT_NE(r.err.find(c.part), std::string::npos) << r.err;
  }
}

}  // namespace
