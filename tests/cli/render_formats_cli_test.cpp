// rosterpad-cli render chooses the export by the output's extension.
#include <gtest/gtest.h>

#include "core/io/gbk.h"
#include "support/cli_runner.h"
#include "support/pdf_checks.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::RunCli;

// ROSTERPAD_FIXTURES_DIR must be defined at build time. The sample is rendered with both views,
// which gives two pages.
const std::string kSample = std::string(ROSTERPAD_FIXTURES_DIR) + "/render_sample.LRM";

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

TEST(RenderFormatsCli, EachExtensionGivesItsFormat) {
  const std::string dir = testsupport::MakeTempDir();
  const struct {
    const char* file;
    std::vector<std::string> extra;
    std::string start;     // the file's first bytes
    std::string contains;  // bytes the file holds
  } kCases[] = {
      {"both.csv", {}, "\xEF\xBB\xBF\xE5\xB9\xB2", "\xE5\xA7\x93  \xE5\x90\x8D,\xE9\x99\x88\xE6\x80\x9D\xE8\xBF\x9C"},
      {"gbk.csv", {"--encoding", "gbk"}, rp::Gbk("干部任免审批表"), rp::Gbk("姓  名,陈思远")},
      {"both.rtf", {}, "{\\rtf1", "\\u-27064?\\u24605?\\u-28708?"},  // 陈思远 as signed UTF-16
      {"both.XLSX", {}, "PK", "xl/worksheets/sheet2.xml"},
      {"both.pdf", {}, "%PDF-", "%%EOF"},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> args = {"render", kSample, "--view", "both", "-o", dir + "/" + c.file};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const auto r = RunCli(args);
    ASSERT_EQ(r.exitCode, 0) << c.file << ": " << r.err;
    // The render reports its page count on stderr, and both views make two pages for every format.
    EXPECT_TRUE(Contains(r.err, "(2 pages)")) << r.err;
    const std::string bytes = ReadFileBytes(dir + "/" + c.file);
    EXPECT_EQ(bytes.substr(0, c.start.size()), c.start) << c.file;
    EXPECT_TRUE(Contains(bytes, c.contains)) << c.file;
    // An empty result from PdfToolsUnreachable means qpdf can run, and then the PDF must pass its
    // check with no problems.
    if (c.start == "%PDF-" && testsupport::PdfToolsUnreachable().empty()) {
      EXPECT_EQ(testsupport::QpdfProblems(dir + "/" + c.file), "");
    }
  }
  // Placed after the loop, so every format is still checked on machines without the PDF tools
  // before the test is marked skipped.
  ROSTERPAD_SKIP_WITHOUT_PDF_TOOLS();
}

TEST(RenderFormatsCli, RefusesUnknownFormatsAndEncodingsAndNamesAFileItCannotWrite) {
  const std::string dir = testsupport::MakeTempDir();
  const struct {
    std::vector<std::string> args;
    const char* message;
  } kCases[] = {
      {{"-o", dir + "/x.doc"}, "-o takes a .pdf, .png, .csv, .rtf or .xlsx file name"},
      {{"-o", dir + "/x.csv", "--encoding", "latin1"}, "--encoding takes utf8 or gbk"},
      {{"-o", dir + "/missing/x.xlsx"}, "/missing/x.xlsx"},
      {{"-o", dir + "/missing/x.rtf"}, "/missing/x.rtf"},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> args = {"render", kSample, "--view", "front"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = RunCli(args);
    EXPECT_EQ(r.exitCode, 1) << c.message;
    EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
  }
  // The refused encoding must stop the render before any CSV is created.
  EXPECT_THROW(ReadFileBytes(dir + "/x.csv"), std::runtime_error);
}

}  // namespace
