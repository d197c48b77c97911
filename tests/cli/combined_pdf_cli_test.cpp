// rosterpad-cli batch --combined: one PDF of every form of a folder, a bookmark per person opening
// that person's first page, the pages labelled by name, the folder's name as the title, the fonts
// subset once for the whole file; failing forms left out and listed; the file whole or not there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "support/cli_runner.h"
#include "support/pdf_checks.h"
#include "support/test_file_system.h"

namespace {

using testsupport::FolderEntries;
using testsupport::MakeFolder;
using testsupport::ReadFileBytes;
using testsupport::RunCli;
using testsupport::RunProgram;
using testsupport::WriteFileBytes;

const std::string kSample = ROSTERPAD_FIXTURES_DIR "/render_sample.LRM";
const std::string kPhoto = ROSTERPAD_FIXTURES_DIR "/render_sample.pic";

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

bool HaveQpdf() {
  return RunProgram("qpdf", {"--version"}).exitCode == 0;
}

// `dir`/round holds a.LRM (甲一), b.LRM (乙二), sub/c.LRM (丙三), each with its photo, and bad.LRM,
// whose birth the fill refuses.
std::string MakeRound() {
  const std::string dir = testsupport::MakeTempDir();
  const std::string in = dir + "/round";
  MakeFolder(in);
  MakeFolder(in + "/sub");
  const rp::TRmspbRecord sample = rp::ReadLrmFile(kSample);
  const struct {
    const char* file;
    const char* name;
    const char* birth;
  } forms[] = {{"a.LRM", "甲一", "1970.01"},
               {"b.LRM", "乙二", "1971.02"},
               {"bad.LRM", "丁四", "不详"},
               {"sub/c.LRM", "丙三", "1972.03"}};
  for (const auto& f : forms) {
    rp::TRmspbRecord r = sample;
    r.Name = rp::Gbk(f.name);
    r.Csny = rp::Gbk(f.birth);
    rp::WriteLrmRecord(in + "/" + f.file, r);
    WriteFileBytes(rp::PhotoFileNameFor(in + "/" + f.file), ReadFileBytes(kPhoto));
  }
  return dir;
}

// The values of every `"key": value` in `json`, in order, as their text.
std::vector<std::string> JsonValues(const std::string& json, const std::string& key) {
  std::vector<std::string> values;
  const std::string pattern = "\"" + key + "\": ";
  for (std::size_t at = json.find(pattern); at != std::string::npos; at = json.find(pattern, at + 1)) {
    const std::size_t begin = at + pattern.size();
    values.push_back(json.substr(begin, json.find_first_of(",\n}", begin) - begin));
  }
  return values;
}

std::string PageText(const std::string& pdf, int page) {
  return RunProgram("pdftotext", {"-f", std::to_string(page), "-l", std::to_string(page), pdf, "-"}).out;
}

// The font rows pdffonts lists for `pdf`.
int FontRows(const std::string& pdf) {
  const std::string out = RunProgram("pdffonts", {pdf}).out;
  int lines = 0;
  for (char c : out) lines += c == '\n';
  return lines - 2;  // the header and its rule
}

TEST(CombinedPdfCli, EveryPersonHasABookmarkToTheirFirstPage) {
  const std::string dir = MakeRound();
  const std::string out = dir + "/all.pdf";
  const auto r = RunCli({"batch", dir + "/round", "--combined", out});
  EXPECT_EQ(r.exitCode, 1) << "a form failed";
  EXPECT_TRUE(Contains(r.err, "FAILED bad.LRM: 出生年月：'不详' 不是 年.月，例如 1985.03")) << r.err;
  EXPECT_TRUE(Contains(r.out, "wrote " + out + ": 3 forms, 6 pages")) << r.out;
  EXPECT_TRUE(Contains(r.out, "batch: 4 forms found, 3 done, 1 failed")) << r.out;
  ROSTERPAD_SKIP_WITHOUT_PDF_TOOLS();
  if (!HaveQpdf()) GTEST_SKIP() << "skipped: qpdf is not installed (./rosterpad.sh test installs it)";
  EXPECT_EQ(testsupport::QpdfProblems(out), "");
  EXPECT_EQ(testsupport::FontsNotEmbeddedAsSubsets(out), "");

  const std::string json = RunProgram("qpdf", {"--json", "--json-key=outlines", "--json-key=pagelabels", out}).out;
  const std::vector<std::string> titles = JsonValues(json, "title");
  const std::vector<std::string> pages = JsonValues(json, "destpageposfrom1");
  EXPECT_EQ(titles, (std::vector<std::string>{"\"甲一（a.LRM）\"", "\"乙二（b.LRM）\"", "\"丙三（sub/c.LRM）\""}))
      << json;
  EXPECT_EQ(pages, (std::vector<std::string>{"1", "3", "5"})) << json;
  EXPECT_EQ(JsonValues(json, "/P"), (std::vector<std::string>{"\"u:甲一-\"", "\"u:乙二-\"", "\"u:丙三-\""})) << json;
  EXPECT_EQ(JsonValues(json, "index"), (std::vector<std::string>{"0", "2", "4"})) << json;

  // Each bookmark's page is that person's front page, followed by their back page.
  for (const auto& [page, name] : {std::pair{1, "甲一"}, std::pair{3, "乙二"}, std::pair{5, "丙三"}}) {
    EXPECT_TRUE(Contains(PageText(out, page), name)) << "page " << page;
  }
  EXPECT_TRUE(Contains(PageText(out, 2), "周一诺")) << "the back page of 甲一, with the family";

  const std::string info = RunProgram("pdfinfo", {out}).out;
  const std::size_t title = info.find("Title:");
  ASSERT_NE(title, std::string::npos) << info;
  const std::size_t value = info.find_first_not_of(' ', title + 6);
  EXPECT_EQ(info.substr(value, info.find('\n', value) - value), "round") << "the folder's name";

  // The fonts are subset once for the whole file: three forms have as many as one.
  MakeFolder(dir + "/one");
  WriteFileBytes(dir + "/one/a.LRM", ReadFileBytes(dir + "/round/a.LRM"));
  const auto single = RunCli({"batch", dir + "/one", "--combined", dir + "/one.pdf"});
  ASSERT_EQ(single.exitCode, 0) << single.err;
  EXPECT_GT(FontRows(out), 0);
  EXPECT_EQ(FontRows(out), FontRows(dir + "/one.pdf"));
}

TEST(CombinedPdfCli, AlongsideTheFormsOwnPdfs) {
  const std::string dir = MakeRound();
  const auto r = RunCli({"batch", dir + "/round", "-o", dir + "/out", "--combined", dir + "/all.pdf"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Contains(r.out, "wrote " + dir + "/all.pdf: 3 forms, 6 pages")) << r.out;
  for (const char* pdf : {"/out/a.pdf", "/out/b.pdf", "/out/sub/c.pdf"}) {
    EXPECT_EQ(ReadFileBytes(dir + pdf).substr(0, 5), "%PDF-") << pdf;
  }
  // A second run skips the forms' own PDFs that are there, and still puts every form in the
  // combined file (another one: all.pdf is replaced only with --overwrite).
  const auto again = RunCli({"batch", dir + "/round", "-o", dir + "/out", "--combined", dir + "/all2.pdf"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_TRUE(Contains(again.out, "3 forms, 6 pages")) << again.out;
  EXPECT_TRUE(Contains(again.out, "0 done, 1 failed, 3 skipped")) << again.out;
}

TEST(CombinedPdfCli, TheFileIsWholeOrNotThere) {
  const std::string dir = MakeRound();
  const std::string out = dir + "/keep/all.pdf";
  MakeFolder(dir + "/keep");
  WriteFileBytes(out, "the file of an earlier round");
  const std::string bad = dir + "/bad";
  MakeFolder(bad);
  rp::TRmspbRecord r = rp::ReadLrmFile(kSample);
  r.Csny = rp::Gbk("不详");
  rp::WriteLrmRecord(bad + "/x.LRM", r);

  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"batch", bad, "--combined", out, "--overwrite"}, "no form could be rendered; "},
      {{"batch", dir + "/round", "--combined", dir + "/none/all.pdf"}, "/none/all.pdf"},
      {{"batch", dir + "/round", "--combined", dir + "/all.txt"}, "--combined takes a .pdf file name"},
      {{"batch", dir + "/round"}, "expects DIR and -o OUTDIR or --combined OUT.pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const auto result = RunCli(c.args);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Contains(result.err, c.err)) << result.err;
  }
  EXPECT_EQ(ReadFileBytes(out), "the file of an earlier round");
  EXPECT_EQ(FolderEntries(dir + "/keep"), std::vector<std::string>{"all.pdf"}) << "no temporary file left";
  EXPECT_EQ(FolderEntries(dir + "/none"), std::vector<std::string>{});
}

}  // namespace
