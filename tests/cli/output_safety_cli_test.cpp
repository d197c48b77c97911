// What the command line writes and removes: only files it made itself are removed (a user's file
// of the same name stays, named); no output goes through a symbolic link, over a file the same run
// reads, or over an existing file without --overwrite; two runs writing the same names at once
// never take each other's files.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/io/gbk.h"
#include "support/cli_runner.h"
#include "support/pdf_checks.h"
#include "support/test_file_system.h"

namespace {

using testsupport::CliResult;
using testsupport::MakeFolder;
using testsupport::MakeSymlink;
using testsupport::PathExists;
using testsupport::ReadFileBytes;
using testsupport::RunCli;
using testsupport::WriteFileBytes;

const std::string kSample = ROSTERPAD_FIXTURES_DIR "/render_sample.LRM";

// Used for messages, which the rows may find in either standard error or standard output.
bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// `text` with each '@' replaced by `dir`.
std::string At(std::string text, const std::string& dir) {
  // Each pass searches again from the start of the text, so every '@' is replaced: "@/src/a.LRM"
  // with dir "/tmp/q" becomes "/tmp/q/src/a.LRM".
  for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, dir);
  return text;
}

// The vector is taken by value, and each element is rewritten in place and returned, so the row's
// own list keeps its '@' forms for use as map keys in Check.
std::vector<std::string> At(std::vector<std::string> texts, const std::string& dir) {
  for (std::string& t : texts) t = At(t, dir);
  return texts;
}

// The sample form with another person's name.
std::string SampleNamed(const char* name) {
  // Only the first occurrence of the name's GBK bytes is replaced, and the lengths need not match:
  // "陈思远" is 6 GBK bytes and "甲一" is 4, so the returned bytes are 2 shorter than the sample.
  std::string bytes = ReadFileBytes(kSample);
  const std::string old = rp::Gbk("陈思远");
  const std::size_t at = bytes.find(old);
  // Throwing here stops a changed fixture from silently giving two runs the same person, which the
  // race checks below could not then tell apart.
  if (at == std::string::npos) throw std::runtime_error("the sample has no name to replace");
  return bytes.replace(at, old.size(), rp::Gbk(name));
}

// Runs rosterpad-cli with `args` ('@' the folder) as a row's set-up, which must succeed.
void SetUpRun(const std::string& dir, const std::vector<std::string>& args) {
  // A set-up run that fails throws, so the row ends with the run's standard error instead of
  // checking a folder that was never made.
  const CliResult r = RunCli(At(args, dir));
  if (r.exitCode != 0) throw std::runtime_error("set-up run failed: " + r.err);
}

// A row: what is there before (made by `setup` in a fresh folder), the command ('@' the folder),
// its exit status and messages (standard error or output), the files it must leave byte for byte
// as they were, those it must change and those it must remove.
struct Row {
  // Rows are built by aggregate initialization in this field order, so a row that needs posixFiles
  // must spell out the three lists before it, even when they are empty.
  const char* what;
  std::function<void(const std::string& dir)> setup;
  std::vector<std::string> args;
  int exitCode;
  std::vector<std::string> messages;
  std::vector<std::string> unchanged;
  std::vector<std::string> changed = {};
  std::vector<std::string> removed = {};
  bool posixFiles = false;  // the set-up makes a symbolic link: left out where none can be made
};

// The bytes of the file at `path`, or "(none)" when nothing is there.
std::string BytesOf(const std::string& path) { return PathExists(path) ? ReadFileBytes(path) : "(none)"; }

void Check(const Row& row) {
  SCOPED_TRACE(row.what);
  // Such a row returns before anything is made or run, so it adds no checks where links cannot be
  // made.
  if (row.posixFiles && !testsupport::PosixFilesMissing().empty()) return;
  const std::string dir = testsupport::MakeTempDir();
  row.setup(dir);
  std::map<std::string, std::string> before;
  // Snapshots are taken after set-up and before the run; a missing file is recorded as "(none)",
  // so a file made by the run counts as changed and one that was absent must stay absent to count
  // as unchanged.
  for (const auto* list : {&row.unchanged, &row.changed}) {
    for (const std::string& f : *list) before[f] = BytesOf(At(f, dir));
  }
  const CliResult r = RunCli(At(row.args, dir));
  EXPECT_EQ(r.exitCode, row.exitCode) << r.err << r.out;
  // Messages are sought in standard error and standard output joined, so a row need not say which
  // stream carries each one.
  for (const std::string& m : At(row.messages, dir)) EXPECT_TRUE(Contains(r.err + r.out, m)) << m << "\n" << r.err << r.out;
  for (const std::string& f : row.unchanged) EXPECT_TRUE(BytesOf(At(f, dir)) == before[f]) << f << " was changed";
  for (const std::string& f : row.changed) {
    // A changed file must exist afterwards and differ from its snapshot; removal does not satisfy
    // this, since a path that no longer exists fails the first test.
    EXPECT_TRUE(PathExists(At(f, dir)) && BytesOf(At(f, dir)) != before[f]) << f << " was not written";
  }
  for (const std::string& f : row.removed) EXPECT_FALSE(PathExists(At(f, dir))) << f << " was not removed";
}

// A form folder src with a.LRM and b.LRM, two people.
void Forms(const std::string& dir) {
  // The two forms differ only in the person's name, so each output PDF can be traced back to its
  // form by the name in its text.
  MakeFolder(dir + "/src");
  WriteFileBytes(dir + "/src/a.LRM", SampleNamed("甲一"));
  WriteFileBytes(dir + "/src/b.LRM", SampleNamed("乙二"));
}

// Written over a form so that its reader fails and the batch reports that form as FAILED.
const char kNotAForm[] = "no form at all";

TEST(OutputSafetyCli, RemovesOnlyTheFilesItMadeAndNamesThoseItLeaves) {
  const Row rows[] = {
      {"batch --in-place --overwrite keeps a user's a.pdf beside a form it cannot read",
       [](const std::string& d) {
         // The junk a.LRM fails, while b.LRM still renders to src/b.pdf in place, which gives the
         // "1 done, 1 failed" count.
         Forms(d);
         WriteFileBytes(d + "/src/a.LRM", kNotAForm);
         WriteFileBytes(d + "/src/a.pdf", "the user's own");
       },
       {"batch", "@/src", "-o", "@/src", "--in-place", "--overwrite"},
       1,
       {"FAILED a.LRM: ", "; @/src/a.pdf 不是本程序由此表生成的 PDF，未删除", "1 done, 1 failed"},
       {"@/src/a.pdf"}},
      {"batch --overwrite keeps its own PDF of another form under the failed form's name",
       [](const std::string& d) {
         Forms(d);
         SetUpRun(d, {"batch", "@/src", "-o", "@/out"});
         // Copying b.pdf over a.pdf leaves a PDF that this program made, but from another form, so
         // the failed a.LRM must not remove it as its own.
         WriteFileBytes(d + "/out/a.pdf", ReadFileBytes(d + "/out/b.pdf"));
         WriteFileBytes(d + "/src/a.LRM", kNotAForm);
       },
       {"batch", "@/src", "-o", "@/out", "--overwrite"},
       1,
       {"; @/out/a.pdf 不是本程序由此表生成的 PDF，未删除"},
       {"@/out/a.pdf"}},
      {"batch --overwrite removes its own PDF of the form that now fails",
       [](const std::string& d) {
         Forms(d);
         // The earlier run leaves out/a.pdf made from this same a.LRM, and that is the only case
         // in which the failing form's PDF is removed.
         SetUpRun(d, {"batch", "@/src", "-o", "@/out"});
         WriteFileBytes(d + "/src/a.LRM", kNotAForm);
       },
       {"batch", "@/src", "-o", "@/out", "--overwrite"},
       1,
       {"; removed @/out/a.pdf of an earlier run", "1 done, 1 failed"},
       {},
       {},
       {"@/out/a.pdf"}},
      // (A form that is read is skipped where its PDF is: this one is not even a file any more.)
      {"batch without --overwrite names its own PDF of a form that is gone and leaves it",
       [](const std::string& d) {
         Forms(d);
         SetUpRun(d, {"batch", "@/src", "-o", "@/out"});
         // The form is replaced by a link to a missing path, so a.LRM is no longer a readable
         // file, yet its earlier PDF is still in out.
         std::remove((d + "/src/a.LRM").c_str());
         if (!MakeSymlink(d + "/gone", d + "/src/a.LRM")) throw std::runtime_error("cannot make a symbolic link");
       },
       {"batch", "@/src", "-o", "@/out"},
       1,
       {"; @/out/a.pdf is from an earlier run and was left as it was (--overwrite removes it)"},
       {"@/out/a.pdf"},
       {},
       {},
       true},
      {"render of one page keeps a user's photo-1.png and photo-2.png",
       [](const std::string& d) {
         // These are the names a render to photo.png would give its pages if it had several, so a
         // one-page render meets them and must leave them, naming each.
         WriteFileBytes(d + "/photo-1.png", "the user's first");
         WriteFileBytes(d + "/photo-2.png", "the user's second");
       },
       {"render", kSample, "--view", "front", "--dpi", "20", "-o", "@/photo.png"},
       0,
       {"未删除 @/photo-1.png：它不是本程序生成的页面图像", "未删除 @/photo-2.png：它不是本程序生成的页面图像"},
       {"@/photo-1.png", "@/photo-2.png"},
       {"@/photo.png"}},
      {"render of several pages keeps a user's u.png",
       [](const std::string& d) { WriteFileBytes(d + "/u.png", "the user's own"); },
       {"render", kSample, "--view", "both", "--dpi", "20", "-o", "@/u.png"},
       0,
       {"未删除 @/u.png：它不是本程序生成的页面图像", "wrote @/u-2.png"},
       {"@/u.png"}},
      {"render of one page removes the pages of its own earlier render",
       [](const std::string& d) { SetUpRun(d, {"render", kSample, "--view", "both", "--dpi", "20", "-o", "@/x.png"}); },
       {"render", kSample, "--view", "front", "--dpi", "20", "-o", "@/x.png"},
       0,
       {"removed @/x-1.png (a page of an earlier render)", "removed @/x-2.png (a page of an earlier render)"},
       {},
       {},
       {"@/x-1.png", "@/x-2.png"}},
  };
  for (const Row& row : rows) Check(row);
}

// Each output of each command, where a symbolic link, an input of the run or an existing file is.
TEST(OutputSafetyCli, WritesNoOutputThroughALinkOverAnInputOrOverAFileWithoutOverwrite) {
  ROSTERPAD_SKIP_WITHOUT_POSIX_FILES();
  // The pointers captured by value are string literals, so the returned set-up stays valid after
  // linkTo returns; the link target is absolute, and each row lists src/a.LRM as unchanged because
  // writing through the link would overwrite that form.
  const auto linkTo = [](const char* target, const char* link) {
    return [=](const std::string& d) {
      Forms(d);
      WriteFileBytes(d + "/in.json", "{\"Name\":\"丙三\"}");
      if (!MakeSymlink(d + target, d + link)) throw std::runtime_error("cannot make a symbolic link");
    };
  };
  // This text is shared by every row whose output is a symbolic link, whatever the command.
  const std::string refusedLink = "是符号链接，不经它写入，也不替换它";
  // Several rows spell the output with "./" or "../", so a refusal must come from which file is
  // meant and not from the two strings being equal.
  const Row rows[] = {
      {"render -o a link to a form", linkTo("/src/a.LRM", "/out.pdf"),
       {"render", "@/src/b.LRM", "--view", "front", "-o", "@/out.pdf"}, 1,
       {"无法写入文件: @/out.pdf", refusedLink}, {"@/src/a.LRM"}},
      {"render to PNG through a link to a form", linkTo("/src/a.LRM", "/p.png"),
       {"render", "@/src/b.LRM", "--view", "front", "--dpi", "20", "-o", "@/p.png"}, 1,
       {"无法写入文件: @/p.png", refusedLink}, {"@/src/a.LRM"}},
      {"roster -o a link to a form", linkTo("/src/a.LRM", "/r.xlsx"),
       {"roster", "@/src", "-o", "@/r.xlsx"}, 1, {"无法写入文件: @/r.xlsx", refusedLink}, {"@/src/a.LRM"}},
      {"batch --combined a link to a form", linkTo("/src/a.LRM", "/all.pdf"),
       {"batch", "@/src", "--combined", "@/all.pdf", "--overwrite"}, 1,
       {"无法写入文件: @/all.pdf", refusedLink}, {"@/src/a.LRM"}},
      {"import -o a link to another form, with --overwrite", linkTo("/src/a.LRM", "/x.LRM"),
       {"import", "@/in.json", "-o", "@/x.LRM", "--overwrite"}, 1,
       {"无法写入文件: @/x.LRM", refusedLink}, {"@/src/a.LRM"}},
      {"template -o a link to a form", linkTo("/src/a.LRM", "/t.pdf"),
       {"template", ROSTERPAD_SOURCE_DIR "/templates/RMSPBA_A4.fr3", "-o", "@/t.pdf"}, 1,
       {"无法写入文件: @/t.pdf", refusedLink}, {"@/src/a.LRM"}},
      {"template --restore through a linked template",
       [](const std::string& d) {
         // The relative target is resolved from Data, so the template's name points at a user's
         // notes outside the data folder, and restore must not write them.
         for (const char* f : {"/Data", "/Data/原始模板", "/elsewhere"}) MakeFolder(d + f);
         WriteFileBytes(d + "/Data/原始模板/RMSPBA_A4.fr3", ReadFileBytes(ROSTERPAD_SOURCE_DIR "/templates/RMSPBA_A4.fr3"));
         WriteFileBytes(d + "/elsewhere/notes.txt", "the user's notes");
         if (!MakeSymlink("../elsewhere/notes.txt", d + "/Data/RMSPBA_A4.fr3")) throw std::runtime_error("no link");
       },
       {"template", "--restore", "RMSPBA_A4", "--data", "@/Data"}, 1,
       {"无法写入文件: @/Data/RMSPBA_A4.fr3", refusedLink}, {"@/elsewhere/notes.txt"}},
      {"render -o the photo it reads",
       [](const std::string& d) { SetUpRun(d, {"render", kSample, "--view", "front", "--dpi", "20", "-o", "@/p.png"}); },
       {"render", kSample, "--view", "front", "--photo", "@/p.png", "--dpi", "20", "-o", "@/./p.png"}, 1,
       {"无法写入文件: @/./p.png", "是本次运行读取的文件，不写在它上面"}, {"@/p.png"}},
      {"batch --combined one of its own PDFs",
       [](const std::string& d) { Forms(d); },
       {"batch", "@/src", "-o", "@/out", "--combined", "@/out/../out/a.pdf", "--overwrite"}, 1,
       {"--combined 的文件 @/out/../out/a.pdf 正是 a.LRM 的 PDF"}, {"@/src/a.LRM"}},
      {"batch --combined over an existing file without --overwrite",
       [](const std::string& d) {
         Forms(d);
         // Without --overwrite this earlier file must be left byte for byte; the next row, with
         // the same set-up, must replace it.
         WriteFileBytes(d + "/all.pdf", "an earlier round");
       },
       {"batch", "@/src", "--combined", "@/all.pdf"}, 1,
       {"无法写入文件: @/all.pdf", "文件已存在，未替换（--overwrite 替换它）"}, {"@/all.pdf"}},
      {"batch --combined --overwrite replaces it",
       [](const std::string& d) {
         Forms(d);
         WriteFileBytes(d + "/all.pdf", "an earlier round");
       },
       {"batch", "@/src", "--combined", "@/all.pdf", "--overwrite"}, 0, {"wrote @/all.pdf: 2 forms"}, {}, {"@/all.pdf"}},
      {"import over an existing form without --overwrite",
       [](const std::string& d) {
         Forms(d);
         WriteFileBytes(d + "/in.json", "{\"Name\":\"丙三\"}");
       },
       {"import", "@/in.json", "-o", "@/src/a.LRM"}, 1,
       {"无法写入文件: @/src/a.LRM", "文件已存在，未替换（--overwrite 替换它）"}, {"@/src/a.LRM"}},
      {"import --overwrite replaces the form and says the photo beside it stays",
       [](const std::string& d) {
         Forms(d);
         WriteFileBytes(d + "/in.json", "{\"Name\":\"丙三\"}");
         // The photo stays as it was while the form beside it is replaced, and the message says so
         // rather than moving or removing it.
         WriteFileBytes(d + "/src/a.pic", "the old person's photo");
       },
       {"import", "@/in.json", "-o", "@/src/a.LRM", "--overwrite"}, 0,
       {"注意：@/src/a.LRM 旁的照片 @/src/a.pic 未改动，它是被替换的表的照片"}, {"@/src/a.pic"}, {"@/src/a.LRM"}},
      {"import -o the JSON it reads",
       [](const std::string& d) { WriteFileBytes(d + "/in.LRM", "{\"Name\":\"丙三\"}"); },
       {"import", "@/in.LRM", "-o", "@/in.LRM", "--overwrite"}, 1,
       {"无法写入文件: @/in.LRM", "是本次运行读取的文件"}, {"@/in.LRM"}},
  };
  for (const Row& row : rows) Check(row);
}

// The PDF text of the file at `path`, or why it cannot be had.
std::string TextOf(const std::string& path) {
  // The marker holds neither person's name, so a missing PDF fails the Contains checks and the
  // failure names the path.
  return PathExists(path) ? testsupport::PdfToText(path) : "(no file " + path + ")";
}

// Runs the two commands at once, each from its own thread.
std::pair<CliResult, CliResult> RunTogether(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  CliResult ra, rb;
  // Each thread blocks in its own RunCli call, so the two runs overlap; the results are captured
  // by reference and are only read after both joins.
  std::thread first([&] { ra = RunCli(a); });
  std::thread second([&] { rb = RunCli(b); });
  first.join();
  second.join();
  return {ra, rb};
}

// Two runs that write the same names at the same time, two people in two folders: each name goes
// to one of them, and what it reports as written holds its own person.
TEST(OutputSafetyCli, TwoRunsAtOnceNeverTakeEachOthersFiles) {
  if (const std::string why = testsupport::PdfToolsUnreachable(); !why.empty()) GTEST_SKIP() << why;
  // The index of each person is also the index of the run and of its src folder, so run 0 writes
  // 甲一 and run 1 writes 乙二.
  const char* people[] = {"甲一", "乙二"};
  // Both folders hold the same file names f000.LRM, f001.LRM and so on, so the two runs aim at the
  // same output names.
  const auto folders = [&](const std::string& d, int forms) {
    for (int run = 0; run < 2; ++run) {
      const std::string src = d + "/src" + std::to_string(run);
      MakeFolder(src);
      for (int i = 0; i < forms; ++i) {
        char name[32];
        // "%03d" pads with zeros, so form 7 is "/f007.LRM"; three digits cover the largest count
        // used here, 24.
        std::snprintf(name, sizeof name, "/f%03d.LRM", i);
        WriteFileBytes(src + name, SampleNamed(people[run]));
      }
    }
  };
  struct RaceRow {
    const char* what;
    std::function<void(const std::string& dir)> setup;
    std::vector<std::string> args[2];  // '@' the folder
    std::function<void(const std::string& dir, const CliResult* results)> check;
  };
  const RaceRow rows[] = {
      {"batch into one output folder",
       [&](const std::string& d) { folders(d, 24); },
       {{"batch", "@/src0", "-o", "@/out"}, {"batch", "@/src1", "-o", "@/out"}},
       [&](const std::string& d, const CliResult* r) {
         std::map<std::string, int> doneBy;
         for (int run = 0; run < 2; ++run) {
           // Not on a terminal, each form's line: "[n/24] ok f007.LRM".
           for (std::size_t at = 0; (at = r[run].err.find("] ok ", at)) != std::string::npos; ++at) {
             const std::string form = r[run].err.substr(at + 5, r[run].err.find('\n', at) - at - 5);
             EXPECT_EQ(doneBy.count(form), 0u) << form << " reported done by both runs";
             doneBy[form] = run;
           }
           EXPECT_TRUE(Contains(r[run].out, "batch: 24 forms found")) << r[run].out << r[run].err;
         }
         // The 24 names split between the runs with none missing: each output name was written by
         // exactly one of them.
         EXPECT_EQ(doneBy.size(), 24u) << "each name done by one run or the other";
         for (const auto& [form, run] : doneBy) {
           // Dropping the four characters of ".LRM" gives "f007", so its PDF is out/f007.pdf.
           const std::string pdf = d + "/out/" + form.substr(0, form.size() - 4) + ".pdf";
           // The PDF must hold the person of the run that reported it, so a file overwritten by
           // the other run afterwards fails here.
           EXPECT_TRUE(Contains(TextOf(pdf), people[run])) << pdf << " reported by run " << run;
         }
       }},
      {"batch --combined into one file",
       [&](const std::string& d) { folders(d, 6); },
       {{"batch", "@/src0", "--combined", "@/all.pdf"}, {"batch", "@/src1", "--combined", "@/all.pdf"}},
       [&](const std::string& d, const CliResult* r) {
         // Adding the two bools counts the runs that succeeded; exactly one may write all.pdf,
         // since neither run passes --overwrite.
         ASSERT_EQ((r[0].exitCode == 0) + (r[1].exitCode == 0), 1) << r[0].err << "\n" << r[1].err;
         const int winner = r[0].exitCode == 0 ? 0 : 1;
         EXPECT_TRUE(Contains(r[1 - winner].err, "文件已存在，未替换")) << r[1 - winner].err;
         const std::string text = TextOf(d + "/all.pdf");
         // The file must hold only the winner's person, so a file mixed from both runs, or left by
         // the loser, is caught.
         EXPECT_TRUE(Contains(text, people[winner]) && !Contains(text, people[1 - winner])) << text;
       }},
  };
  for (const RaceRow& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string dir = testsupport::MakeTempDir();
    row.setup(dir);
    // The pair is unpacked and copied into an array, so the check reads the runs as r[0] and r[1]
    // in the order of args.
    const auto [a, b] = RunTogether(At(row.args[0], dir), At(row.args[1], dir));
    const CliResult results[] = {a, b};
    row.check(dir, results);
  }
}

}  // namespace
