// rosterpad-cli fill and render on good and bad forms.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/lrm_file.h"
#include "support/cli_runner.h"
#include "support/overflowing_record.h"
#include "support/pdf_checks.h"
#include "support/test_file_system.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::CheckedPdfText;
using testsupport::MakeFolder;
using testsupport::PathExists;
using testsupport::RunCli;
using testsupport::WriteFileBytes;

// The fixture folder is kept separately because later tests read other fixtures from it.
const std::string kFixtures = ROSTERPAD_FIXTURES_DIR;
const std::string kSample = kFixtures + "/render_sample.LRM";

// Substring test over a child's stdout or stderr.
bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// A form whose one family birth entry is 不详, imported from JSON.
std::string FormWithUnknownBirth(const std::string& dir) {
  // Two family members, the second born 不详. It is imported from JSON rather than edited, so import
  // is the one that writes the unknown value into the form.
  WriteFileBytes(dir + "/u.json",
                 "{\"Name\":\"甲\",\"CYCW\":[\"父亲\",\"母亲\"],\"CYXM\":[\"乙\",\"丙\"],\"CYCSNY\":[\"1940.01\",\"不详\"]}");
  auto r = RunCli({"import", dir + "/u.json", "-o", dir + "/u.LRM"});
  // If import fails, the tests that use u.LRM fail too; the exit code is checked here so the cause
  // is reported.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return dir + "/u.LRM";
}

TEST(FillCli, PrintsEveryObjectWrittenWithMarginsAndNoError) {
  // fill prints one JSON object per template object written, plus margins and an error field. With
  // --today 2013-06-15 and the birth 1966.11, the age is 2013 − 1966 = 47, less one because June
  // comes before November: (46岁).
  auto r = RunCli({"fill", kSample, "--view", "front", "--today", "2013-06-15"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* expected :
       {"{\"name\": \"frxDBDatasetMainA0101\", \"kind\": \"memo\", \"text\": \"陈思远\"",
        "\"name\": \"MemoAGE\", \"kind\": \"memo\", \"text\": \"(46岁)\"",
        "\"name\": \"frxDBDatasetMaineZZMM\", \"kind\": \"memo\", \"text\": \"1987.06\", \"fontSize\": 11,",
        "\"name\": \"Picture1\", \"kind\": \"picture\", \"bytes\": 4676",
        "\"kind\": \"rich\"", "\"lineCount\": ", "\"startIndent\": 20, \"offset\": 5, \"rightIndent\": 5",
        "\"text\": \"大学\\r法学学士\"", "\"margins\": {\"left\": 26, \"right\": 18}", "\"error\": null"}) {
    // Each expected string is a fragment of one object's line, so key order and spacing in fill's
    // JSON matter.
    EXPECT_TRUE(Contains(r.out, expected)) << expected << "\n" << r.out;
  }
  EXPECT_FALSE(Contains(r.out, "MemoCY11")) << "the front page leaves the family rows alone";
  // Checks by position in stdout that fill lists frxDBDatasetMaineZZMM, then Rich1, then
  // frxDBDatasetQRZXL.
  EXPECT_LT(r.out.find("frxDBDatasetMaineZZMM"), r.out.find("Rich1"));
  EXPECT_LT(r.out.find("Rich1"), r.out.find("frxDBDatasetQRZXL"));

  // The back page on B5 with mirrored margins swaps the front's 26/18 to 18/26. --date becomes the
  // text 2013 年 6 月 5 日, and --reason is printed as given.
  auto back = RunCli({"fill", kSample, "--view", "back", "--paper", "B5", "--margins", "mirrored", "--today",
                      "2013-06-15", "--reason", "工作需要", "--date", "2013-06-05"});
  ASSERT_EQ(back.exitCode, 0) << back.err;
  EXPECT_TRUE(Contains(back.out, "\"name\": \"MemoCY13\", \"kind\": \"memo\", \"text\": \"48\""));
  EXPECT_TRUE(Contains(back.out, "\"text\": \"2013 年 6 月 5 日\""));
  EXPECT_TRUE(Contains(back.out, "\"text\": \"工作需要\""));
  EXPECT_TRUE(Contains(back.out, "\"margins\": {\"left\": 18, \"right\": 26}"));

  // equal splits the two margins evenly: (26 + 18) / 2 = 22 on each side.
  auto equal = RunCli({"fill", kSample, "--view", "back", "--margins", "equal"});
  EXPECT_TRUE(Contains(equal.out, "\"margins\": {\"left\": 22, \"right\": 22}"));
}

TEST(FillCli, AnUnknownBirthStopsTheSheetButNotTheBackPage) {
  const std::string dir = testsupport::MakeTempDir();
  const std::string form = FormWithUnknownBirth(dir);
  // The registration sheet prints family birth dates, so the 不详 on row 2 stops the fill: exit 1,
  // the message in the JSON error field and on stderr after "rosterpad-cli fill: ".
  auto sheet = RunCli({"fill", form, "--view", "register", "--today", "2013-06-15"});
  EXPECT_EQ(sheet.exitCode, 1);
  const std::string error = "家庭成员第 2 行的出生日期：'不详' 不是 年.月，例如 1985.03";
  EXPECT_TRUE(Contains(sheet.out, "\"error\": \"" + error + "\"")) << sheet.out;
  EXPECT_EQ(sheet.err, "rosterpad-cli fill: " + error + "\n");
  // MemoCY22 still shows its new text 丙, which was written before the failing cell.
  EXPECT_TRUE(Contains(sheet.out, "\"name\": \"MemoCY22\", \"kind\": \"memo\", \"text\": \"丙\""))
      << "cells before the failing one keep their new texts";
  // None of these objects appear in stdout; each is expected to come after the failing cell.
  for (const char* unwritten : {"\"MemoCY23\"", "\"MemoCY31\"", "\"MemoCY95\"", "\"MemoNrmLY\"", "\"MemoCBDate\""}) {
    EXPECT_FALSE(Contains(sheet.out, unwritten)) << unwritten << " comes after the error: it was not written\n"
                                                 << sheet.out;
  }
  // The back view fills with the same form and exits 0, with MemoCY23 written as an empty text.
  auto back = RunCli({"fill", form, "--view", "back", "--today", "2013-06-15"});
  EXPECT_EQ(back.exitCode, 0) << back.err;
  EXPECT_TRUE(Contains(back.out, "\"name\": \"MemoCY23\", \"kind\": \"memo\", \"text\": \"\""));
  // render of the back view also succeeds. When the PDF tools are present, qpdf must find no
  // problems in the file.
  auto rendered = RunCli({"render", form, "--view", "back", "-o", dir + "/u.pdf"});
  EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
  ROSTERPAD_SKIP_WITHOUT_PDF_TOOLS();
  EXPECT_EQ(testsupport::QpdfProblems(dir + "/u.pdf"), "");
}

TEST(RenderCli, PdfOfBothSidesHoldsEveryFilledValue) {
  const std::string dir = testsupport::MakeTempDir();
  auto r = RunCli({"render", kSample, "--view", "both", "-o", dir + "/both.pdf", "--today", "2013-06-15",
                   "--reason", "工作需要", "--filler", "王五", "--date", "2013-06-05"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ROSTERPAD_SKIP_WITHOUT_PDF_TOOLS();
  // CheckedPdfText gives the PDF's text; each value below must appear in it somewhere.
  const std::string text = CheckedPdfText(dir + "/both.pdf");
  for (const char* value : {"干部任免审批表", "陈思远", "回族", "河北保定", "河北石家庄", "1966.11", "(46岁)",
                            "1987.06", "1988.07", "高级经济师", "组织人事工作", "河北大学法律系法学专业",
                            "省委党校政治经济学专业", "某市委组织部副部长", "某县城关镇人民政府办事员", "周一诺",
                            "民盟盟员", "某中学教师", "全省优秀组织工作者", "年度考核均为优秀", "工作需要",
                            "2013 年 6 月 5 日"}) {
    EXPECT_TRUE(Contains(text, value)) << value;
  }
  EXPECT_FALSE(Contains(text, "某银行职员")) << "the back page has eight family rows; the ninth is not printed";
}

TEST(RenderCli, PngPagesAndBadArguments) {
  const std::string dir = testsupport::MakeTempDir();
  // At 30 dpi the file is small. Bytes 1 to 3 of any PNG file spell PNG.
  auto one = RunCli({"render", kSample, "--view", "front", "-o", dir + "/front.png", "--dpi", "30"});
  ASSERT_EQ(one.exitCode, 0) << one.err;
  EXPECT_EQ(ReadFileBytes(dir + "/front.png").substr(1, 3), "PNG");
  // Two pages go to both-1.png and both-2.png; ReadFileBytes throws if either is missing.
  auto two = RunCli({"render", kSample, "--view", "both", "-o", dir + "/both.png", "--dpi", "30"});
  ASSERT_EQ(two.exitCode, 0) << two.err;
  EXPECT_NO_THROW(ReadFileBytes(dir + "/both-1.png"));
  EXPECT_NO_THROW(ReadFileBytes(dir + "/both-2.png"));

  // Each call must fail with exit 1 and something on stderr. The names in the message show args[1]
  // and the last argument of the failing case.
  const std::vector<std::vector<std::string>> bad = {
      {"render", kSample, "-o", dir + "/x.pdf"},                              // no view
      {"render", kSample, "--view", "side", "-o", dir + "/x.pdf"},            // unknown view
      {"render", kSample, "--view", "front", "-o", dir + "/x.txt"},           // unknown format
      {"render", kSample, "--view", "front", "--paper", "A3", "-o", dir + "/x.pdf"},
      {"render", kSample, "--view", "front", "--today", "2013-13-01", "-o", dir + "/x.pdf"},
      {"render", dir + "/missing.LRM", "--view", "front", "-o", dir + "/x.pdf"},
      {"render", kSample, "--view", "front", "--data", dir, "-o", dir + "/x.pdf"},  // no templates
      {"fill", kSample},
      {"fill", kSample, "--view", "both"},
  };
  for (const auto& args : bad) {
    auto r = RunCli(args);
    EXPECT_EQ(r.exitCode, 1) << args[1] << " " << args.back();
    EXPECT_FALSE(r.err.empty());
  }
  // ReadFileBytes throws std::runtime_error on a missing file, so this shows that none of the bad
  // calls left x.pdf behind.
  EXPECT_THROW(ReadFileBytes(dir + "/x.pdf"), std::runtime_error);
}

// A file named in GBK bytes (not UTF-8) given on the command line is the file read and, for
// render, the file written: its name's bytes pass through unchanged (Qt's own decoding of argv
// turned them into U+FFFD and "No such file or directory").
TEST(RenderCli, AFileNamedInGbkBytesIsReadAndWritten) {
  // Needs a file system that takes arbitrary bytes as names.
  ROSTERPAD_SKIP_WITHOUT_POSIX_FILES();
  const std::string dir = testsupport::MakeTempDir();
  const std::string gbk = dir + "/\xB8\xC9\xB2\xBF";  // 干部
  WriteFileBytes(gbk + ".LRM", ReadFileBytes(kSample));
  // written is the output file to check for the form's name, or "" when the command writes none.
  const struct {
    std::vector<std::string> args;
    std::string written;  // "" for none
  } cases[] = {
      {{"dump", gbk + ".LRM"}, ""},
      {{"fill", gbk + ".LRM", "--view", "front"}, ""},
      {{"render", gbk + ".LRM", "--view", "both", "-o", gbk + ".pdf"}, gbk + ".pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const auto r = RunCli(c.args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // render prints nothing of the form on stdout, so only dump and fill are checked for the name.
    if (c.args[0] != "render") {
      EXPECT_TRUE(Contains(r.out, "陈思远")) << r.out;
    }
    if (!c.written.empty()) {
      EXPECT_TRUE(Contains(CheckedPdfText(c.written), "陈思远"));
      // The GBK name is shown on stderr decoded as 干部, while the file written has the raw bytes.
      EXPECT_TRUE(Contains(r.err, "wrote " + dir + "/干部.pdf")) << "shown decoded: " << r.err;
    }
  }
}

// A form's own photo is found from the bytes of its name: a form named in GBK bytes shows the .pic
// beside it as the same form under an ASCII name does, not the default photo.
TEST(RenderCli, AFormNamedInGbkBytesShowsItsOwnPhoto) {
  ROSTERPAD_SKIP_WITHOUT_POSIX_FILES();
  const std::string dir = testsupport::MakeTempDir();
  const std::string photo = ReadFileBytes(kFixtures + "/photo_sample.jpg");
  // The picture's byte count must equal photo_sample.jpg's size, which shows the .pic beside the
  // form was used and not the default photo.
  const std::string shown = "\"name\": \"Picture1\", \"kind\": \"picture\", \"bytes\": " + std::to_string(photo.size()) + "}";
  std::string png[2];
  int n = 0;
  // The same form and photo under an ASCII stem and a GBK-byte stem; n fills png[0] and png[1] in
  // that order.
  for (const std::string stem : {"/ascii", "/\xB8\xC9\xB2\xBF"}) {
    SCOPED_TRACE(stem);
    WriteFileBytes(dir + stem + ".LRM", ReadFileBytes(kSample));
    WriteFileBytes(dir + stem + ".pic", photo);
    const auto fill = RunCli({"fill", dir + stem + ".LRM", "--view", "front"});
    EXPECT_EQ(fill.exitCode, 0) << fill.err;
    EXPECT_TRUE(Contains(fill.out, shown)) << fill.out;
    const auto render = RunCli({"render", dir + stem + ".LRM", "--view", "front", "-o", dir + stem + ".png", "--dpi", "30"});
    EXPECT_EQ(render.exitCode, 0) << render.err;
    png[n++] = ReadFileBytes(dir + stem + ".png");
  }
  // Identical PNG bytes show both names led to the same photo.
  EXPECT_TRUE(png[0] == png[1]) << "the same page under either name";
  WriteFileBytes(dir + "/none.LRM", ReadFileBytes(kSample));
  ASSERT_EQ(RunCli({"render", dir + "/none.LRM", "--view", "front", "-o", dir + "/none.png", "--dpi", "30"}).exitCode, 0);
  // none.LRM has no .pic beside it and gets the default photo, so its page must differ from the
  // one with the photo.
  EXPECT_FALSE(ReadFileBytes(dir + "/none.png") == png[0]) << "the photo is on the page: without it the page differs";
}

// A photo and a folder of templates named in GBK bytes are the ones read (the templates' folder
// was looked for by its name decoded, found missing, and "no template" said).
TEST(RenderCli, APhotoAndTemplatesNamedInGbkBytesAreRead) {
  ROSTERPAD_SKIP_WITHOUT_POSIX_FILES();
  const std::string dir = testsupport::MakeTempDir();
  const std::string gbk = dir + "/\xB8\xC9\xB2\xBF";  // 干部
  const std::string photo = ReadFileBytes(kFixtures + "/photo_sample.jpg");
  WriteFileBytes(dir + "/form.LRM", ReadFileBytes(kSample));  // no photo beside it: the default one
  WriteFileBytes(gbk + ".jpg", photo);
  // The folder, named in GBK bytes, holds only RMSPBA_A4.fr3; the front view on the default paper
  // succeeds with that one template.
  MakeFolder(gbk);
  WriteFileBytes(gbk + "/RMSPBA_A4.fr3", ReadFileBytes(ROSTERPAD_SOURCE_DIR "/templates/RMSPBA_A4.fr3"));
  // Both --photo and --data are GBK-byte paths. The picture's byte count shows the photo named by
  // --photo was read.
  const auto fill = RunCli({"fill", dir + "/form.LRM", "--view", "front", "--photo", gbk + ".jpg", "--data", gbk});
  EXPECT_EQ(fill.exitCode, 0) << fill.err;
  EXPECT_TRUE(Contains(fill.out, "\"name\": \"Picture1\", \"kind\": \"picture\", \"bytes\": " +
                                     std::to_string(photo.size()) + "}"))
      << fill.out;
  const auto render = RunCli({"render", dir + "/form.LRM", "--view", "front", "--data", gbk, "-o", dir + "/f.pdf"});
  EXPECT_EQ(render.exitCode, 0) << render.err;
  EXPECT_TRUE(Contains(CheckedPdfText(dir + "/f.pdf"), "陈思远"));
}

// A render to PNG leaves no page file of an earlier render of the same name behind (the files of
// other names, and a user's own, are output_safety_cli_test's).
TEST(RenderCli, PngRemovesThePagesOfAnEarlierRenderItDoesNotWrite) {
  const std::string dir = testsupport::MakeTempDir();
  const std::string x = dir + "/x";
  // Writes x-1.png and x-2.png.
  auto two = RunCli({"render", kSample, "--view", "both", "-o", x + ".png", "--dpi", "20"});
  ASSERT_EQ(two.exitCode, 0) << two.err;
  // x-3.png continues the numbered run, as from a longer render. x-5.png follows a gap at -4, so
  // it is outside the run and must survive.
  WriteFileBytes(x + "-3.png", ReadFileBytes(x + "-2.png"));  // a third page of a longer render
  WriteFileBytes(x + "-5.png", "after a gap: not this name's run");
  // A one-page render writes x.png and removes each numbered page of the run, naming each removal
  // on stderr.
  auto one = RunCli({"render", kSample, "--view", "front", "-o", x + ".png", "--dpi", "20"});
  ASSERT_EQ(one.exitCode, 0) << one.err;
  EXPECT_EQ(ReadFileBytes(x + ".png").substr(1, 3), "PNG");
  for (const char* page : {"-1.png", "-2.png", "-3.png"}) {
    EXPECT_FALSE(PathExists(x + page)) << page;
    EXPECT_TRUE(Contains(one.err, "removed " + x + page + " (a page of an earlier render)")) << one.err;
  }
  EXPECT_EQ(ReadFileBytes(x + "-5.png"), "after a gap: not this name's run");
  // Back to two pages: the single x.png from the last run is removed, and x-1.png and x-2.png are
  // written again.
  auto again = RunCli({"render", kSample, "--view", "both", "-o", x + ".png", "--dpi", "20"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_FALSE(PathExists(x + ".png")) << "the one-page result is not left beside the pages";
  EXPECT_EQ(ReadFileBytes(x + "-2.png").substr(1, 3), "PNG");
}

// One warning line names what does not fit, as fill marks it; --quiet silences it.
TEST(RenderCli, WarnsOnceOfTextThatDoesNotFitUnlessQuiet) {
  const std::string dir = testsupport::MakeTempDir();
  const std::string form = dir + "/long.LRM";
  // FormatLrmBytes gives the form's file bytes directly, so no LRM writer runs here.
  WriteFileBytes(form, rp::FormatLrmBytes(testsupport::WithOverflowingTexts(rp::ReadLrmFile(kSample))));
  const struct {
    std::string input;
    std::vector<std::string> options;
    bool warned;
  } cases[] = {{form, {}, true}, {form, {"--quiet"}, false}, {kSample, {}, false}};
  for (const auto& c : cases) {
    std::vector<std::string> args = {"render", c.input, "--view", "both", "-o", dir + "/o.pdf"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(c.input + (c.options.empty() ? "" : " --quiet"));
    const auto r = RunCli(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Position of the first warning; it is used below to show that no second one follows.
    const size_t at = r.err.find("warning: ");
    EXPECT_EQ(at != std::string::npos, c.warned) << r.err;
    if (c.warned) {
      // The objects fill marks "overflow": true, side by side, front first.
      std::string expected;
      // Builds the expected list from fill's own marks: for each side, the name of every object
      // whose line has "overflow": true, joined by ", ". Sides are prefixed with their name and
      // joined by "; ", front first.
      for (const char* side : {"front", "back"}) {
        const auto fill = RunCli({"fill", form, "--view", side});
        ASSERT_EQ(fill.exitCode, 0) << fill.err;
        std::string names;
        size_t from = 0;
        for (size_t end; (end = fill.out.find('\n', from)) != std::string::npos; from = end + 1) {
          const std::string line = fill.out.substr(from, end - from);
          const std::string key = "{\"name\": \"";
          const size_t at = line.find(key);
          // Lines without an object name or without the overflow mark are skipped.
          if (at == std::string::npos || !Contains(line, "\"overflow\": true")) continue;
          const size_t start = at + key.size();
          names += (names.empty() ? "" : ", ") + line.substr(start, line.find('"', start) - start);
        }
        if (!names.empty()) expected += (expected.empty() ? "" : "; ") + std::string(side) + " " + names;
      }
      EXPECT_TRUE(Contains(expected, "Rich1")) << expected;
      EXPECT_TRUE(Contains(r.err, "warning: " + form + ": text does not fit: " + expected + "\n")) << r.err;
      // Searching again after `at` must find nothing, so everything that does not fit is named on
      // one warning line.
      EXPECT_EQ(r.err.find("warning: ", at + 1), std::string::npos) << "one line: " << r.err;
    }
  }
}

}  // namespace
