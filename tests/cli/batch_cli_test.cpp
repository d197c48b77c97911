// rosterpad-cli batch: every form of a folder to a PDF under the output folder and nowhere else,
// whatever form the folder is named in; failures and renamings reported; every entry named like a
// form counted (GBK names, linked folders, links leading nowhere, pipes); nothing written through a
// link or over a file this run did not make; text that does not fit named.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "support/cli_runner.h"
#include "support/overflowing_record.h"
#include "support/pdf_checks.h"
#include "support/test_file_system.h"

namespace {

using testsupport::CheckedPdfText;
using testsupport::FolderEntries;
using testsupport::IsFolder;
using testsupport::MakeFifo;
using testsupport::MakeFolder;
using testsupport::MakeSymlink;
using testsupport::PathExists;
using testsupport::ReadFileBytes;
using testsupport::RunCli;
using testsupport::SetMode;
using testsupport::WriteFileBytes;

// The fixture form every test starts from. Its person's name is what SampleNamed rewrites, so each
// PDF can be traced back to the form it came from.
const std::string kSample = ROSTERPAD_FIXTURES_DIR "/render_sample.LRM";

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// The sample form with another person's name.
std::string SampleNamed(const char* name) {
  // SampleNamed works on the raw file bytes, so the name is searched for and written in GBK, the
  // encoding the forms are stored in.
  std::string bytes = ReadFileBytes(kSample);
  const std::string old = rp::Gbk("陈思远");
  // Only the first occurrence is replaced. Replacement names of another length are fine because
  // std::string::replace shifts the rest of the bytes.
  const size_t at = bytes.find(old);
  // Throwing here makes a changed fixture fail every test that uses it, instead of yielding forms
  // that all carry the same name.
  if (at == std::string::npos) throw std::runtime_error("the sample has no name to replace");
  return bytes.replace(at, old.size(), rp::Gbk(name));
}

// Every PDF file under `dir`, as paths relative to `dir`.
void FindPdfs(const std::string& dir, const std::string& prefix, std::set<std::string>& found) {
  // Recurses through every entry the helper reports as a folder, building each path relative to
  // the first `dir` from `prefix`; only names that end in lower-case ".pdf" after at least one
  // character are collected.
  for (const std::string& name : FolderEntries(dir)) {
    if (IsFolder(dir + "/" + name)) {
      FindPdfs(dir + "/" + name, prefix + name + "/", found);
    } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0) {
      found.insert(prefix + name);
    }
  }
}

// root/work/src holds a.LRM, a.lrm, "a (2).LRM" and sub/b.LRM; root/work/other is empty;
// root/link is a symbolic link to root/work/src.
std::string MakeTree() {
  // Each call makes a fresh temporary root, so the cases of one test never see each other's PDFs.
  const std::string root = testsupport::MakeTempDir();
  for (const char* d : {"/work", "/work/src", "/work/src/sub", "/work/other"}) MakeFolder(root + d);
  // Three forms share the stem "a" in different spellings so that their PDF names collide and one
  // has to be renamed.
  WriteFileBytes(root + "/work/src/a.LRM", SampleNamed("甲一"));
  WriteFileBytes(root + "/work/src/a.lrm", SampleNamed("乙二"));
  WriteFileBytes(root + "/work/src/a (2).LRM", SampleNamed("丙三"));
  WriteFileBytes(root + "/work/src/sub/b.LRM", SampleNamed("丁四"));
  // Without a symbolic link the "../../link" case could not run, so the tree refuses to be built
  // rather than silently dropping it.
  if (!MakeSymlink(root + "/work/src", root + "/link")) {
    throw std::runtime_error("cannot make a symbolic link");
  }
  return root;
}

// Each case runs the batch from its own working folder with the forms' folder and the output
// folder written in a different form, then checks that the four expected PDFs, and nothing else,
// exist anywhere under the root.
TEST(BatchCli, WritesOnlyUnderTheOutputFolderWhateverFormTheFolderHas) {
  ROSTERPAD_SKIP_WITHOUT_POSIX_FILES();
  struct Case {
    const char* workingDir;  // relative to the tree's root
    std::string dir;         // as given on the command line; "@" stands for the root
    const char* outDir;      // as given
    const char* outFromRoot;
    bool inPlace;            // the output folder is inside the forms' folder
  } cases[] = {
      {"work/other", "../src", "out", "work/other/out", false},
      {"work", "src", "bout", "work/bout", false},
      {"work", "src/", "trailing", "work/trailing", false},
      {"work", "./src/../src", "dotted", "work/dotted", false},
      {"work/src", ".", "../dot", "work/dot", false},
      {"work/src", ".", "inside", "work/src/inside", true},
      {"work/src/sub", "..", "up", "work/src/sub/up", true},
      {"work/other", "@/work/src", "abs", "work/other/abs", false},
      {"work/other", "../../link", "linked", "work/other/linked", false},
      {"work/other", "../src", "@/absout", "absout", false},
  };
  const std::set<std::string> expected = {"a.pdf", "a (2).pdf", "a (3).pdf", "sub/b.pdf"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("in ") + c.workingDir + ": batch " + c.dir + " -o " + c.outDir);
    const std::string root = MakeTree();
    // A leading "@" becomes this case's root, giving an absolute path; any other path stays
    // relative to the working folder the command runs in.
    auto atRoot = [&root](std::string path) { return path[0] == '@' ? root + path.substr(1) : path; };
    std::vector<std::string> args = {"batch", atRoot(c.dir), "-o", atRoot(c.outDir)};
    // When the output folder lies inside the forms' folder, the run must first refuse with exit
    // code 1 and write nothing anywhere under the root. Only then is --in-place added and the same
    // command repeated.
    if (c.inPlace) {
      const auto refused = RunCli(args, root + "/" + c.workingDir);
      EXPECT_EQ(refused.exitCode, 1);
      EXPECT_TRUE(Contains(refused.err, "is the folder of the forms or inside it; give --in-place")) << refused.err;
      std::set<std::string> none;
      // Searching from the root rather than the output folder catches a PDF written beside the
      // forms or through root/link.
      FindPdfs(root, "", none);
      EXPECT_TRUE(none.empty()) << "nothing written when refused";
      args.push_back("--in-place");
    }
    const auto r = RunCli(args, root + "/" + c.workingDir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The four forms are a.LRM, a.lrm, "a (2).LRM" and sub/b.LRM. Only a.lrm loses its own name:
    // a.pdf and "a (2).pdf" are already claimed, so it gets the next free "a (3).pdf".
    EXPECT_TRUE(Contains(r.out, "batch: 4 forms found, 4 done, 0 failed, 0 skipped, 1 renamed")) << r.out;
    EXPECT_TRUE(Contains(r.out, "renamed: a.lrm -> a (3).pdf")) << r.out;

    std::set<std::string> everywhere;
    FindPdfs(root, "", everywhere);
    std::set<std::string> wanted;
    // The expected paths are prefixed with the output folder as seen from the root, so equality
    // with everywhere also proves no PDF landed outside it.
    for (const std::string& pdf : expected) wanted.insert(std::string(c.outFromRoot) + "/" + pdf);
    EXPECT_EQ(everywhere, wanted);
  }
}

// Reads each PDF's text to prove which form it came from, since the file names alone cannot show
// which of the colliding forms got which name.
TEST(BatchCli, FormsThatShareAPdfNameEachGetTheirOwn) {
  ROSTERPAD_SKIP_WITHOUT_POSIX_FILES();
  const std::string root = MakeTree();
  const auto r = RunCli({"batch", "src", "-o", "out"}, root + "/work");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const struct {
    const char* pdf;
    const char* name;
  } kOwners[] = {{"a.pdf", "甲一"}, {"a (2).pdf", "丙三"}, {"a (3).pdf", "乙二"}, {"sub/b.pdf", "丁四"}};
  for (const auto& o : kOwners) {
    EXPECT_TRUE(Contains(CheckedPdfText(root + "/work/out/" + o.pdf), o.name)) << o.pdf << " is " << o.name << "'s";
  }
}

// Mixes two good forms, one form that cannot be filled and a file that is not a form. The run must
// finish the rest, report the failure, and exit 1.
TEST(BatchCli, RendersEveryFormGoesOnPastFailuresAndSaysSo) {
  const std::string dir = testsupport::MakeTempDir();
  const std::string in = dir + "/in", out = dir + "/out";
  MakeFolder(in);
  MakeFolder(in + "/sub");
  const std::string sample = ReadFileBytes(kSample);
  WriteFileBytes(in + "/a.LRM", sample);
  WriteFileBytes(in + "/sub/b.lrm", sample);
  // Starting with three fields and appending fields 4 through 31 gives 31 quoted fields on one
  // CRLF-ended line.
  std::string bad = "\"x\",\"\",\"85\"";  // a birth year-month without its month, in a whole form
  for (int field = 4; field <= 31; ++field) bad += ",\"\"";
  // The extensions ".LRM", ".lrm" and ".Lrm" all count as forms, while notes.txt does not; that
  // makes the 3 forms found in the summary.
  WriteFileBytes(in + "/bad.Lrm", bad + "\r\n");
  WriteFileBytes(in + "/notes.txt", "not a form");
  auto r = RunCli({"batch", in, "-o", out});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Contains(r.out, "batch: 3 forms found, 2 done, 1 failed, 0 skipped, 0 renamed")) << r.out;
  EXPECT_TRUE(Contains(r.err, "FAILED bad.Lrm: 出生年月：'85' 不是 年.月，例如 1985.03")) << r.err;
  // Checking only the "%PDF-" header keeps this assertion running even where the PDF tools are
  // missing; the text checks below are skipped in that case.
  EXPECT_EQ(ReadFileBytes(out + "/a.pdf").substr(0, 5), "%PDF-");
  ROSTERPAD_SKIP_WITHOUT_PDF_TOOLS();
  const std::string text = CheckedPdfText(out + "/sub/b.pdf");
  EXPECT_TRUE(Contains(text, "陈思远"));
  EXPECT_TRUE(Contains(text, "周一诺")) << "both sides in one PDF";
  // ReadFileBytes throws on a missing file, so this asserts that the failed form left no PDF
  // behind.
  EXPECT_THROW(ReadFileBytes(out + "/bad.pdf"), std::runtime_error);

  // A forms' folder that does not exist is an error of the whole run, not a count of zero forms.
  auto empty = RunCli({"batch", in + "/sub/none", "-o", out});
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_TRUE(Contains(empty.err, "not a folder")) << empty.err;
}

// "干部" in GBK bytes: a name as Windows zip archives write it, not valid UTF-8.
const std::string kGbkStem = "\xB8\xC9\xB2\xBF";

// The input holds a plain form, one named with GBK bytes, a linked sub-folder holding c.LRM, a
// link that leads nowhere and a pipe, all named like forms. That makes 5 found, 3 done and 2
// failed.
TEST(BatchCli, CountsEveryEntryNamedLikeAFormAndNamesPdfsFromTheSameBytes) {
  ROSTERPAD_SKIP_WITHOUT_POSIX_FILES();
  const std::string dir = testsupport::MakeTempDir();
  const std::string in = dir + "/in", out = dir + "/out";
  for (const std::string& d : {in, dir + "/elsewhere"}) MakeFolder(d);
  const std::string sample = ReadFileBytes(kSample);
  WriteFileBytes(in + "/a.LRM", sample);
  WriteFileBytes(in + "/" + kGbkStem + ".LRM", SampleNamed("甲一"));
  WriteFileBytes(dir + "/elsewhere/c.LRM", SampleNamed("丙三"));
  ASSERT_TRUE(MakeSymlink("../elsewhere", in + "/linked"));  // a linked sub-folder
  // elsewhere/back points back at the input folder, so walking in/linked would reach the forms
  // again. The run must name that loop in a note and not list the folder twice.
  ASSERT_TRUE(MakeSymlink(in, dir + "/elsewhere/back"));     // and a loop through it
  ASSERT_TRUE(MakeSymlink(dir + "/gone.LRM", in + "/dangling.LRM"));
  ASSERT_TRUE(MakeFifo(in + "/pipe.LRM"));

  const auto r = RunCli({"batch", in, "-o", out});
  EXPECT_EQ(r.exitCode, 1) << "two forms were not done";
  EXPECT_TRUE(Contains(r.out, "batch: 5 forms found, 3 done, 2 failed, 0 skipped")) << r.out;
  EXPECT_TRUE(Contains(r.err, "FAILED dangling.LRM: 无法打开文件: " + in + "/dangling.LRM: 符号链接指向的文件不存在")) << r.err;
  EXPECT_TRUE(Contains(r.err, "FAILED pipe.LRM: 无法打开文件: " + in + "/pipe.LRM: 不是普通文件")) << r.err;
  EXPECT_TRUE(Contains(r.out, "note: linked/back leads to a folder already listed")) << r.out;
  // The PDF name must reuse the form name's exact bytes, so opening it by kGbkStem succeeds only
  // if those bytes were not re-encoded.
  EXPECT_TRUE(Contains(CheckedPdfText(out + "/" + kGbkStem + ".pdf"), "甲一")) << "named from the form's own bytes";
  EXPECT_TRUE(Contains(CheckedPdfText(out + "/linked/c.pdf"), "丙三"));
  EXPECT_TRUE(Contains(CheckedPdfText(out + "/a.pdf"), "陈思远"));
  std::set<std::string> pdfs;
  FindPdfs(dir, "", pdfs);
  // Searching the whole temporary folder shows nothing was written into elsewhere through the
  // link, and that the dangling and pipe entries produced no PDF.
  EXPECT_EQ(pdfs, (std::set<std::string>{"out/a.pdf", "out/" + kGbkStem + ".pdf", "out/linked/c.pdf"}));
}

// A file and a folder this user may not read are failures with the reason, and no PDF of that name
// (the folder's "closed/" names none) is touched.
TEST(BatchCli, WhatThisUserMayNotReadIsAFailureWithItsReason) {
  ROSTERPAD_SKIP_WITHOUT_POSIX_FILES();
  ROSTERPAD_RUN_UNPRIVILEGED_WHEN_ROOT();  // root reads files and folders of mode 0
  const std::string dir = testsupport::MakeTempDir();
  const std::string in = dir + "/in", out = dir + "/out";
  // The output folder is made beforehand so that clo.pdf can sit in it before the run.
  for (const std::string& d : {in, in + "/closed", out}) MakeFolder(d);
  WriteFileBytes(in + "/a.LRM", ReadFileBytes(kSample));
  WriteFileBytes(in + "/locked.LRM", ReadFileBytes(kSample));
  WriteFileBytes(in + "/closed/x.LRM", ReadFileBytes(kSample));
  // A file of the user's whose name starts like the closed folder's. Even with --overwrite, no
  // form maps to it, so it must survive.
  WriteFileBytes(out + "/clo.pdf", "the user's own");
  SetMode(in + "/locked.LRM", 0);
  SetMode(in + "/closed", 0);
  const auto r = RunCli({"batch", in, "-o", out, "--overwrite"});
  // The folder's mode is restored right after the run, before any check, so that it is readable
  // again whatever the checks find.
  SetMode(in + "/closed", 0700);
  EXPECT_EQ(r.exitCode, 1);
  // The unreadable folder counts as one failed entry of its own, alongside locked.LRM, so 3 are
  // found but only a.LRM is done.
  EXPECT_TRUE(Contains(r.out, "batch: 3 forms found, 1 done, 2 failed, 0 skipped")) << r.out;
  EXPECT_TRUE(Contains(r.err, "FAILED locked.LRM: 无法打开文件: " + in + "/locked.LRM: 没有权限")) << r.err;
  EXPECT_TRUE(Contains(r.err, "FAILED closed/: 无法读取文件夹: " + in + "/closed: 没有权限")) << r.err;
  EXPECT_EQ(ReadFileBytes(out + "/clo.pdf"), "the user's own");
}

// The output folder holds a.pdf and b.pdf that no run made, and sub -> ../elsewhere.
struct OutputCase {
  // Names the case in the trace.
  const char* what;
  std::vector<std::string> options;
  int exitCode;
  // Each "@" is replaced by the case's temporary folder before searching.
  std::vector<std::string> messages;  // in standard error or output
  bool userPdfKept;                   // out/a.pdf still the user's
};

// Five forms go in: a, b, sub/s, link and bad, where bad is a link leading nowhere. The output
// folder holds the user's a.pdf, a stale bad.pdf, an unrelated mine.pdf, a linked sub folder and
// link.pdf pointing at elsewhere/victim.pdf.
TEST(BatchCli, WritesNothingThroughALinkNorOverAFileItDidNotMakeWithoutOverwrite) {
  ROSTERPAD_SKIP_WITHOUT_POSIX_FILES();
  const OutputCase cases[] = {
      {"plain", {}, 1,
       {"skipped a.LRM: @/out/a.pdf is already there (--overwrite replaces it)",
        "FAILED sub/s.LRM: the output folder @/out/sub is a symbolic link; nothing is written through it",
        "FAILED bad.LRM: 无法打开文件: @/in/bad.LRM: 符号链接指向的文件不存在",
        "@/out/bad.pdf 不是本程序由此表生成的 PDF，未删除",
        "batch: 5 forms found, 1 done, 3 failed, 1 skipped"},
       true},
      {"overwrite", {"--overwrite"}, 1,
       {"FAILED sub/s.LRM: the output folder @/out/sub is a symbolic link",
        "FAILED link.LRM: @/out/link.pdf is a symbolic link; nothing is written through it",
        "@/out/bad.pdf 不是本程序由此表生成的 PDF，未删除", "batch: 5 forms found, 2 done, 3 failed, 0 skipped"},
       false},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = testsupport::MakeTempDir();
    for (const char* d : {"/in", "/in/sub", "/out", "/elsewhere"}) MakeFolder(dir + d);
    const std::string sample = ReadFileBytes(kSample);
    for (const char* f : {"/in/a.LRM", "/in/b.LRM", "/in/sub/s.LRM", "/in/link.LRM"}) WriteFileBytes(dir + f, sample);
    ASSERT_TRUE(MakeSymlink(dir + "/gone", dir + "/in/bad.LRM"));
    WriteFileBytes(dir + "/out/a.pdf", "the user's own");
    WriteFileBytes(dir + "/out/bad.pdf", "an earlier run's");
    WriteFileBytes(dir + "/out/mine.pdf", "no form's");
    WriteFileBytes(dir + "/elsewhere/victim.pdf", "not to be touched");
    ASSERT_TRUE(MakeSymlink("../elsewhere", dir + "/out/sub"));
    ASSERT_TRUE(MakeSymlink(dir + "/elsewhere/victim.pdf", dir + "/out/link.pdf"));

    std::vector<std::string> args = {"batch", dir + "/in", "-o", dir + "/out"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // Without --overwrite, a.pdf is skipped; with it, a.pdf is replaced. In both cases the forms
    // whose PDF would go through out/sub or out/link.pdf fail.
    const auto r = RunCli(args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    for (std::string m : c.messages) {
      // The loop ends once no "@" is left, so every occurrence in a message is expanded.
      for (size_t at; (at = m.find('@')) != std::string::npos;) m.replace(at, 1, dir);
      // Messages are searched in standard error and output together, because skips, failures and
      // the summary are not all written to the same stream.
      EXPECT_TRUE(Contains(r.err + r.out, m)) << m << "\n" << r.err << r.out;
    }
    EXPECT_EQ(ReadFileBytes(dir + "/elsewhere/victim.pdf"), "not to be touched");
    std::set<std::string> elsewhere;
    FindPdfs(dir + "/elsewhere", "", elsewhere);
    EXPECT_EQ(elsewhere, (std::set<std::string>{"victim.pdf"})) << "nothing written through out/sub";
    EXPECT_EQ(ReadFileBytes(dir + "/out/mine.pdf"), "no form's") << "no form makes mine.pdf";
    // b.pdf has no earlier file in its way, so it is written in both cases.
    EXPECT_EQ(ReadFileBytes(dir + "/out/b.pdf").substr(0, 5), "%PDF-");
    // bad.pdf was not made of bad.LRM by this program: named, and left with or without --overwrite.
    EXPECT_EQ(ReadFileBytes(dir + "/out/bad.pdf"), "an earlier run's") << "named, left";
    if (c.userPdfKept) {
      EXPECT_EQ(ReadFileBytes(dir + "/out/a.pdf"), "the user's own");
    } else {
      EXPECT_EQ(ReadFileBytes(dir + "/out/a.pdf").substr(0, 5), "%PDF-");
    }
  }
}

// Uses one folder as both input and output. A refusal comes first, then a run that skips the
// user's a.pdf and exits 1, then a replacing run that exits 0.
TEST(BatchCli, InPlaceNeverReplacesTheUsersOwnPdfWithoutOverwrite) {
  const std::string dir = testsupport::MakeTempDir();
  const std::string same = dir + "/same";
  MakeFolder(same);
  WriteFileBytes(same + "/a.LRM", ReadFileBytes(kSample));
  WriteFileBytes(same + "/a.pdf", "the user's own");
  const auto refused = RunCli({"batch", same, "-o", same});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(Contains(refused.err, "give --in-place")) << refused.err;
  const auto kept = RunCli({"batch", same, "-o", same, "--in-place"});
  // A skipped form alone makes the exit code 1 even though nothing failed.
  EXPECT_EQ(kept.exitCode, 1) << "a form was skipped";
  EXPECT_TRUE(Contains(kept.out, "0 done, 0 failed, 1 skipped")) << kept.out;
  EXPECT_EQ(ReadFileBytes(same + "/a.pdf"), "the user's own");
  const auto replaced = RunCli({"batch", same, "-o", same, "--in-place", "--overwrite"});
  EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
  EXPECT_EQ(ReadFileBytes(same + "/a.pdf").substr(0, 5), "%PDF-");
}

TEST(BatchCli, NamesTheFormsWhoseTextDoesNotFit) {
  const std::string dir = testsupport::MakeTempDir();
  const std::string in = dir + "/in";
  MakeFolder(in);
  WriteFileBytes(in + "/fits.LRM", ReadFileBytes(kSample));
  // long.LRM is the sample with texts made too long, written back through the same LRM formatter,
  // so only its fit differs from fits.LRM.
  WriteFileBytes(in + "/long.LRM", rp::FormatLrmBytes(testsupport::WithOverflowingTexts(rp::ReadLrmFile(kSample))));
  const struct {
    std::vector<std::string> options;
    int exitCode;
    bool warned;
  } cases[] = {{{}, 0, true}, {{"--quiet"}, 0, false}, {{"--strict"}, 1, true}, {{"--strict", "--quiet"}, 1, false}};
  int n = 0;
  for (const auto& c : cases) {
    // Each case writes to its own out1 to out4, so PDFs from an earlier case cannot turn into
    // skips.
    std::vector<std::string> args = {"batch", in, "-o", dir + "/out" + std::to_string(++n)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // args[4] is the first option when there is one.
    SCOPED_TRACE(args.size() > 4 ? args[4] : "no option");
    const auto r = RunCli(args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_TRUE(Contains(r.out, "2 done, 0 failed, 0 skipped, 0 renamed, 1 with text that does not fit")) << r.out;
    EXPECT_EQ(Contains(r.err, "warning: long.LRM: text does not fit: front "), c.warned) << r.err;
    // The name "Rich1" must appear in the warning exactly when a warning is printed.
    EXPECT_TRUE(Contains(r.err, "Rich1") == c.warned) << "the resume is named: " << r.err;
    EXPECT_FALSE(Contains(r.err, "warning: fits.LRM")) << r.err;
  }
}

// A --photo or --settings that cannot be used is found before the run: one message, no form
// started, nothing made (each form used to fail with the same message).
TEST(BatchCli, APhotoOrSettingsThatCannotBeUsedStopsTheRunBeforeAnyForm) {
  const std::string dir = testsupport::MakeTempDir();
  const std::string in = dir + "/in", out = dir + "/out";
  MakeFolder(in);
  for (const char* name : {"/a.LRM", "/b.LRM", "/c.LRM"}) WriteFileBytes(in + name, ReadFileBytes(kSample));
  WriteFileBytes(dir + "/bad.jpg", "not a picture");
  WriteFileBytes(dir + "/empty.ini", "\r\n");
  const struct {
    std::vector<std::string> options;
    std::string message;
  } cases[] = {
      {{"--photo", dir + "/bad.jpg"}, "rosterpad-cli batch: 无法使用照片 " + dir + "/bad.jpg：不是能解码的图片"},
      {{"--photo", dir + "/none.jpg"}, "rosterpad-cli batch: 无法打开文件: " + dir + "/none.jpg: 文件或文件夹不存在"},
      {{"--settings", dir + "/empty.ini"}, "rosterpad-cli batch: 设置文件 " + dir + "/empty.ini 是空的"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options[1]);
    std::vector<std::string> args = {"batch", in, "-o", out};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto r = RunCli(args);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const size_t first = r.err.find(c.message);
    EXPECT_NE(first, std::string::npos) << r.err;
    // Searching again from one past the first match proves the message is printed once, not once
    // per form.
    EXPECT_EQ(r.err.find(c.message, first + 1), std::string::npos) << "said once:\n" << r.err;
    EXPECT_FALSE(Contains(r.err, "FAILED")) << r.err;
    EXPECT_EQ(r.out, "") << "no form started, no summary";
    // The output folder's absence shows the check happens before anything is created.
    EXPECT_FALSE(PathExists(out)) << "the output folder is not made";
  }
}

// The warnings of reading the forms come after the run, not from the workers (on a terminal they
// cut into the progress bar): each form's after its own line, in the forms' order.
TEST(BatchCli, WarningsComeAfterTheRunEachAfterItsFormsLine) {
  const std::string dir = testsupport::MakeTempDir();
  const std::string in = dir + "/in";
  MakeFolder(in);
  rp::TRmspbRecord record = rp::ReadLrmFile(kSample);
  // A byte that is not GBK in the XB field gives a warning naming that field, while the form is
  // still filled.
  record.XB = "\xFF";  // bytes that are not GBK: a warning naming the field, the form still filled
  const std::string notGbk = rp::FormatLrmBytes(record);
  // The date change is applied on top of the bad XB byte, so b.LRM both warns and fails.
  record.Csny = rp::Gbk("不详");  // and a date that stops the fill
  const std::string failing = rp::FormatLrmBytes(record);
  for (const char* name : {"/a.LRM", "/c.LRM", "/d.LRM", "/e.LRM"}) WriteFileBytes(in + name, notGbk);
  WriteFileBytes(in + "/b.LRM", failing);
  const auto r = RunCli({"batch", in, "-o", dir + "/out"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  // "[5/5]" marks the progress line of the last form; expected lines are searched for only after
  // it.
  const size_t progressEnd = r.err.find("[5/5]");
  ASSERT_NE(progressEnd, std::string::npos) << r.err;
  std::vector<std::string> expected;
  for (const char* form : {"a", "b", "c", "d", "e"}) {
    // For b, the FAILED line must come before its own warning line.
    if (std::string(form) == "b") expected.push_back("\nFAILED b.LRM: 出生年月：'不详' 不是 年.月");
    expected.push_back("\nwarning: " + in + "/" + form + ".LRM：栏目 性别（XB） 含有不是 GBK 编码的字节\n");
  }
  size_t at = progressEnd;
  for (const std::string& line : expected) {
    // Each line is searched for from the previous match, which enforces the order. After a miss
    // the position stays put, so the later lines are still checked.
    const size_t next = r.err.find(line, at);
    EXPECT_NE(next, std::string::npos) << "after the progress lines, in this order: " << line << "\n" << r.err;
    if (next != std::string::npos) at = next;
  }
}

}  // namespace
