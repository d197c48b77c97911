// rosterpad-cli check: a folder of forms, each made to show one problem (one clean), listed with
// exactly their problems, as text and as JSON, with the exit status that says whether any form has
// one; the hints of the filling rules after them, counted in the exit status only with --strict;
// and check, batch and roster taking a folder given relative to the working folder in every
// spelling.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "support/cli_runner.h"
#include "support/overflowing_record.h"
#include "support/test_file_system.h"

namespace {

using testsupport::MakeFolder;
using testsupport::ReadFileBytes;
using testsupport::RunCli;
using testsupport::WriteFileBytes;

// Every form in this file starts as a copy of the sample record, and every form written with a
// photo gets a byte copy of the sample photo beside it.
const std::string kSample = ROSTERPAD_FIXTURES_DIR "/render_sample.LRM";
const std::string kPhoto = ROSTERPAD_FIXTURES_DIR "/render_sample.pic";

// A plain substring test, used wherever only part of stdout or stderr is asserted; an empty needle
// is found in any text.
bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// One expected line of check's output. field is the JSON "field" and is "" where the problem
// belongs to no single field (unreadable file, family rows, photo). message is the text line,
// still holding @PATH and @DIR until the test fills them in.
struct Problem {
  const char* field;
  const char* caption;
  const char* kind;
  const char* message;
};

// One file for WriteForms and the problems check must report for it, in order. photo says whether
// a .pic is written beside the form; problems is empty for the one form with nothing to report.
struct Form {
  const char* file;
  std::function<void(rp::TRmspbRecord&)> change;  // null: the file is not a form at all
  bool photo;
  std::vector<Problem> problems;
};

// The sample with at most `members` family members.
void KeepFamily(rp::TRmspbRecord& r, std::size_t members) {
  // Clears rows from index `members` on, so rows 0 to members-1 stay; with members 7 and ten rows,
  // rows 7, 8 and 9 are emptied. The bound comes from CYXM alone, so the other four columns are
  // indexed up to CYXM's size.
  for (std::size_t k = members; k < r.CYXM.size(); ++k) {
    for (rp::FamilyColumn* column : {&r.CYXM, &r.CYCW, &r.CYCSNY, &r.CYZZMM, &r.CYGZDW}) (*column)[k].clear();
  }
}

// One form per problem, and one without any; sorted by file name, as check lists them.
const std::vector<Form>& Forms() {
  // Built once on first call and shared by WriteForms and the tests, so the files written and the
  // output expected cannot drift apart. The a_ to i_ prefixes fix the order; the expected text is
  // assembled in this order and must match the order in which check lists files by name.
  static const std::vector<Form> forms = {
      {"a_clean.LRM", [](rp::TRmspbRecord&) {}, true, {}},
      {"b_unreadable.LRM",
       nullptr,
       true,
       {{"", "文件", "unreadable", "文件：无法读取：@PATH 不是任免审批表文件（没有带引号的栏目）"}}},
      {"c_empty.LRM",
       [](rp::TRmspbRecord& r) { r.Name.clear(), r.XB = " ", r.Csny.clear(); },
       true,
       {{"Name", "姓名", "empty", "姓名：未填写"},
        {"XB", "性别", "empty", "性别：未填写"},
        {"Csny", "出生年月", "empty", "出生年月：未填写"}}},
      {"d_refused.LRM",
       [](rp::TRmspbRecord& r) { r.GZSJ = rp::Gbk("不详"); },
       true,
       {{"GZSJ", "参加工作时间", "refused", "参加工作时间：'不详' 不是 年.月，例如 1985.03"}}},
      {"e_misread.LRM",
       [](rp::TRmspbRecord& r) { r.Csny = "1968-05", r.CYCSNY[1] = "1940"; },
       true,
       {{"Csny", "出生年月", "misread", "出生年月：将打印为 1968.01（请写作 1968.05）"},
        {"CYCSNY[2]", "家庭成员第 2 行的出生日期", "misread",
         "家庭成员第 2 行的出生日期：将打印为 2019.01（请写作 1940.01）"}}},
      {"f_age.LRM",
       [](rp::TRmspbRecord& r) { r.Csny = "85.03"; },
       true,
       {{"Csny", "出生年月", "age", "出生年月：将打印为 1985.03，年龄 1941 岁（请写作 1985.03）"}}},
      {"g_overflow.LRM",
       [](rp::TRmspbRecord& r) { r = testsupport::WithOverflowingTexts(r); },
       true,
       {{"GZJL", "简历", "overflow", "简历：文字超出格子，正面印不全"},
        {"ZZXX", "在职学历的学校及专业", "overflow", "在职学历的学校及专业：文字超出格子，正面印不全"},
        {"CYGZDW[1]", "家庭成员第1行的工作单位及职务", "overflow",
         "家庭成员第1行的工作单位及职务：文字超出格子，背面印不全"}}},
      {"h_family.LRM",
       [](rp::TRmspbRecord& r) {
         // Indexes 0 to 9 directly, so the sample's family column must already hold ten rows. With
         // seven rows kept and the back page printing eight, ten names give two problems: members
         // 9—10 missing from the back and 8—10 missing from the registration sheet.
         for (std::size_t k = 0; k < 10; ++k) r.CYXM[k] = rp::Gbk("成员") + std::to_string(k + 1);
       },
       true,
       {{"", "家庭成员", "family_rows", "家庭成员第 9—10 人不在背面打印"},
        {"", "家庭成员", "family_rows", "家庭成员第 8—10 人不在登记表打印"}}},
      {"i_nophoto.LRM",
       [](rp::TRmspbRecord&) {},
       false,
       {{"", "照片", "no_photo", "照片：没有照片（@DIR/i_nophoto.pic 不存在）"}}},
  };
  // A reference to the static, valid for the whole test run.
  return forms;
}

// Scans left to right and resumes after the inserted text, so text brought in by `to` is never
// searched again. For example, Replaced("a\\b", "\\", "\\\\") doubles the one backslash once, not
// for ever.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// Writes the forms of Forms() into `dir`.
void WriteForms(const std::string& dir) {
  // Read once; each form edits its own copy, so no change leaks into the next form.
  rp::TRmspbRecord sample = rp::ReadLrmFile(kSample);
  // With more than seven rows even a_clean would report family_rows, and that problem is meant to
  // appear only for h_family.
  KeepFamily(sample, 7);  // the registration sheet prints seven
  for (const Form& f : Forms()) {
    const std::string path = dir + "/" + f.file;
    // The null change writes a text file without quoted fields; check must report it as unreadable
    // rather than stop.
    if (f.change) {
      rp::TRmspbRecord r = sample;
      f.change(r);
      rp::WriteLrmRecord(path, r);
    } else {
      WriteFileBytes(path, "not a form\n");
    }
    // i_nophoto is the only form with photo false, which yields its no_photo problem naming
    // @DIR/i_nophoto.pic.
    if (f.photo) WriteFileBytes(rp::PhotoFileNameFor(path), ReadFileBytes(kPhoto));
  }
}

// A rules file in `dir` with every rule switched off, for the checks of what goes wrong in print.
std::string RulesOff(const std::string& dir) {
  // One [section] with 启用=否 per rule, with CRLF line ends, then encoded as GBK. Passing this file
  // keeps rule hints out of the per-problem listing, which is why the summary expects 0 with rule
  // hints.
  std::string text;
  for (const char* rule : {"简历时间格式", "简历衔接", "简历至今", "现任职务", "参加工作时间", "入党时间", "日期不晚于填表日期",
                           "父母子女年龄", "家庭成员称谓", "家庭成员政治面貌", "家庭成员工作单位", "取值列表", "应填无"}) {
    // Each section is written once; the section names must be the rule names check knows, or the
    // rule stays on and its hints return.
    text += std::string("[") + rule + "]\r\n启用=否\r\n";
  }
  WriteFileBytes(dir + "/rules_off.ini", rp::Gbk(text));
  // Returns the path so a call can sit inline in an argument list; calling it again overwrites the
  // same file.
  return dir + "/rules_off.ini";
}

// Backslashes are doubled before quotes are escaped; the other order would double the backslashes
// just added for the quotes. Only these two characters are escaped, so the strings passed must
// contain no control characters.
std::string JsonString(const std::string& s) {
  return "\"" + Replaced(Replaced(s, "\\", "\\\\"), "\"", "\\\"") + "\"";
}

TEST(CheckCli, EachFormIsListedWithExactlyItsProblems) {
  const std::string dir = testsupport::MakeTempDir();
  WriteForms(dir);
  const std::string off = RulesOff(dir);
  // --today fixes the date that the age and date checks measure against, so the expected messages
  // do not change from day to day.
  const std::vector<std::string> args = {"check", dir, "--today", "2026-12-14", "--rules", off};

  // json starts as "[", so json.size() > 1 tells whether an entry is already there and chooses
  // ",\n" or "\n" before the next one.
  std::string text, json = "[";
  int withProblems = 0;
  for (const Form& f : Forms()) {
    const std::string path = dir + "/" + f.file;
    text += path + "\n";
    json += std::string(json.size() > 1 ? ",\n" : "\n") + "  {\"file\": " + JsonString(path) + ", \"problems\": [";
    // A clean form gets the 没有问题 line in text and closes its JSON array at once ("[]}"). A form
    // with problems puts each one on its own indented line and closes the array on a new line.
    if (f.problems.empty()) text += "  没有问题\n";
    // Adds one per form with at least one problem: eight of the nine forms.
    withProblems += !f.problems.empty();
    for (std::size_t i = 0; i < f.problems.size(); ++i) {
      const Problem& p = f.problems[i];
      // Fills in the real path and folder so that the unreadable and no_photo messages compare
      // exactly.
      const std::string message = Replaced(Replaced(p.message, "@PATH", path), "@DIR", dir);
      text += "  " + message + "\n";
      json += std::string(i ? "," : "") + "\n    {\"field\": " + JsonString(p.field) +
              ", \"caption\": " + JsonString(p.caption) + ", \"kind\": " + JsonString(p.kind) +
              ", \"message\": " + JsonString(message) + "}";
    }
    json += f.problems.empty() ? "]}" : "\n  ]}";
  }
  json += "\n]\n";
  // The unreadable file is still counted among the forms checked, so the count is the full size of
  // Forms().
  const std::string summary = "check: " + std::to_string(Forms().size()) + " forms checked, " +
                              std::to_string(withProblems) + " with problems, 0 with rule hints\n";

  const auto r = RunCli(args);
  // Exit 1 means at least one form has a problem. The stderr text is shown if this fails.
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.out, text + summary);
  const auto j = RunCli({"check", dir, "--today", "2026-12-14", "--json", "--rules", off});
  EXPECT_EQ(j.exitCode, 1) << j.err;
  EXPECT_EQ(j.out, json);
  // With --json the summary moves to stderr, so stdout can be parsed as JSON alone.
  EXPECT_EQ(j.err, summary) << "stdout holds the JSON alone";

  // Files given directly are checked as given; the clean one alone exits 0.
  const auto clean = RunCli({"check", dir + "/a_clean.LRM", "--today", "2026-12-14", "--rules", off});
  EXPECT_EQ(clean.exitCode, 0) << clean.out << clean.err;
  EXPECT_EQ(clean.out, dir + "/a_clean.LRM\n  没有问题\ncheck: 1 forms checked, 0 with problems, 0 with rule hints\n");
  const auto quiet =
      RunCli({"check", dir + "/a_clean.LRM", dir + "/f_age.LRM", "--today", "2026-12-14", "--quiet", "--rules", off});
  EXPECT_EQ(quiet.exitCode, 1);
  EXPECT_EQ(quiet.out, dir +
                           "/f_age.LRM\n  出生年月：将打印为 1985.03，年龄 1941 岁（请写作 1985.03）\n"
                           "check: 2 forms checked, 1 with problems, 0 with rule hints\n");
}

TEST(CheckCli, OverflowFollowsThePaper) {
  const std::string dir = testsupport::MakeTempDir();
  WriteForms(dir);
  // B5 cells are smaller than A4's: what fits on A4 need not fit there, and nothing that
  // overflows on A4 fits on B5.
  const auto a4 = RunCli({"check", dir + "/g_overflow.LRM", "--today", "2026-12-14", "--json"});
  const auto b5 = RunCli({"check", dir + "/g_overflow.LRM", "--today", "2026-12-14", "--json", "--paper", "B5"});
  // No rules file is given here, so hints may appear; only the overflow entries are asserted.
  EXPECT_EQ(b5.exitCode, 1);
  // Each field that overflows on A4 must also be reported on B5.
  for (const char* field : {"\"ZZXX\"", "\"GZJL\"", "\"CYGZDW[1]\""}) EXPECT_TRUE(Contains(b5.out, field)) << b5.out;
  EXPECT_TRUE(Contains(a4.out, "\"kind\": \"overflow\"")) << a4.out;
}

TEST(CheckCli, WhatCannotBeCheckedExitsTwo) {
  const std::string dir = testsupport::MakeTempDir();
  WriteForms(dir);
  // Exit 2 marks a call check cannot carry out (bad usage, missing templates, settings or rules).
  // Exit 1 marks problems found. err is a substring expected on stderr, and "" matches any stderr.
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* err;
  } cases[] = {
      {{"check"}, 2, "expects at least one DIR or FILE"},
      {{"check", dir, "--bogus"}, 2, "unexpected argument '--bogus'"},
      {{"check", dir, "--paper", "A3"}, 2, "--paper takes A4 or B5"},
      {{"check", dir, "--view", "front"}, 2, "--view is not taken"},
      {{"check", dir, "--photo", kPhoto}, 2, "--photo is not taken"},
      {{"check", dir, "--today"}, 2, "--today needs a value"},
      {{"check", dir, "--data", dir + "/none"}, 2, "no templates for this paper"},
      {{"check", dir, "--settings", dir + "/missing.ini"}, 2, "missing.ini"},
      {{"check", dir, "--rules", dir + "/no_rules.ini"}, 2, "no_rules.ini"},
      {{"check", dir, "--rules"}, 2, "--rules needs a value"},
      // A path that is neither a folder nor a form is a form that cannot be read: a problem.
      {{"check", dir + "/none.LRM"}, 1, ""},
  };
  // shown joins the arguments for SCOPED_TRACE, so a failing case names its own command line.
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const auto r = RunCli(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
    EXPECT_TRUE(Contains(r.err, c.err)) << r.err;
  }
  // The missing file is reported on stdout as an unreadable form, under the path as it was given.
  const auto missing = RunCli({"check", dir + "/none.LRM"});
  EXPECT_TRUE(Contains(missing.out, "文件：无法读取：")) << missing.out;
  EXPECT_TRUE(Contains(missing.out, dir + "/none.LRM")) << missing.out;

  MakeFolder(dir + "/empty");
  // An empty folder is reported as one form with one problem, so exit 1 and the summary count it.
  const auto empty = RunCli({"check", dir + "/empty"});
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_EQ(empty.out,
            dir + "/empty\n  文件夹：其中没有 .LRM 文件\ncheck: 1 forms checked, 1 with problems, 0 with rule hints\n");
}

TEST(CheckCli, RuleHintsFollowTheProblemsAndCountOnlyWhenStrict) {
  const std::string dir = testsupport::MakeTempDir();
  rp::TRmspbRecord sample = rp::ReadLrmFile(kSample);
  KeepFamily(sample, 7);
  // a.LRM is the trimmed sample. b.LRM also loses Name and JCQK, which adds one problem (empty
  // name) and one extra hint (write_none). Photos are written for both so that no no_photo problem
  // appears.
  rp::WriteLrmRecord(dir + "/a.LRM", sample);
  sample.Name.clear();
  sample.JCQK.clear();
  rp::WriteLrmRecord(dir + "/b.LRM", sample);
  for (const char* pic : {"/a.pic", "/b.pic"}) WriteFileBytes(dir + pic, ReadFileBytes(kPhoto));
  // The sample's resume stops at 2016.07 and its last entry holds another post than 现任职务.
  const std::string ended = "简历第 28 行：最后一条止于 2016.07；应写到现在：“2015.07--”或止于填表月份 2026.12";
  const std::string post = "现任职务：“某市委组织部副部长”没有出现在简历最后一条（第 28 行）中";
  const std::string none = "奖惩情况：空着；没有内容时应填写“无”";

  // No --rules, so the default rules are on. Each form's hints come after its problems, each
  // prefixed with 提示：. Only b.LRM's empty name makes the exit 1.
  const auto text = RunCli({"check", dir, "--today", "2026-12-14"});
  EXPECT_EQ(text.exitCode, 1) << "b.LRM has a problem" << text.err;
  EXPECT_EQ(text.out, dir + "/a.LRM\n  提示：" + ended + "\n  提示：" + post + "\n" + dir +
                          "/b.LRM\n  姓名：未填写\n  提示：" + ended + "\n  提示：" + post + "\n  提示：" + none +
                          "\ncheck: 2 forms checked, 1 with problems, 2 with rule hints\n");
  // Hints alone leave the exit status 0, unless --strict.
  const auto hintsOnly = RunCli({"check", dir + "/a.LRM", "--today", "2026-12-14"});
  EXPECT_EQ(hintsOnly.exitCode, 0) << hintsOnly.out << hintsOnly.err;
  // --strict changes only the exit status; stdout is byte for byte the same as without it.
  const auto strict = RunCli({"check", dir + "/a.LRM", "--today", "2026-12-14", "--strict"});
  EXPECT_EQ(strict.exitCode, 1) << strict.out << strict.err;
  EXPECT_EQ(strict.out, hintsOnly.out);

  // In JSON a hint is an entry of kind "rule" carrying its rule id and a line number: 28 for the
  // resume line, and 0 where the hint names no line.
  const auto json = RunCli({"check", dir + "/b.LRM", "--today", "2026-12-14", "--json"});
  EXPECT_EQ(json.exitCode, 1);
  EXPECT_EQ(json.out, "[\n  {\"file\": " + JsonString(dir + "/b.LRM") +
                          ", \"problems\": [\n"
                          "    {\"field\": \"Name\", \"caption\": \"姓名\", \"kind\": \"empty\", \"message\": \"姓名：未填写\"},\n"
                          "    {\"field\": \"GZJL\", \"caption\": \"简历第 28 行\", \"kind\": \"rule\", \"rule\": "
                          "\"resume_present\", \"line\": 28, \"message\": " +
                          JsonString(ended) +
                          "},\n"
                          "    {\"field\": \"XRZW\", \"caption\": \"现任职务\", \"kind\": \"rule\", \"rule\": "
                          "\"current_post\", \"line\": 0, \"message\": " +
                          JsonString(post) +
                          "},\n"
                          "    {\"field\": \"JCQK\", \"caption\": \"奖惩情况\", \"kind\": \"rule\", \"rule\": "
                          "\"write_none\", \"line\": 0, \"message\": " +
                          JsonString(none) + "}\n  ]}\n]\n");

  // The form's date is --date when given: a resume that ends in its month reaches the present.
  const auto dated = RunCli({"check", dir + "/a.LRM", "--today", "2026-12-14", "--date", "2016-07-20"});
  EXPECT_EQ(dated.out, dir + "/a.LRM\n  提示：" + post + "\ncheck: 1 forms checked, 0 with problems, 1 with rule hints\n");

  // Another rules file: one rule off, one switch garbled (named once for both forms, its default
  // kept: the rule stays on).
  WriteFileBytes(dir + "/rules.ini", rp::Gbk("[简历至今]\r\n启用=否\r\n[现任职务]\r\n启用=也许\r\n"));
  const auto ruled = RunCli({"check", dir, "--today", "2026-12-14", "--rules", dir + "/rules.ini"});
  EXPECT_EQ(ruled.out, dir + "/a.LRM\n  提示：" + post + "\n" + dir + "/b.LRM\n  姓名：未填写\n  提示：" + post +
                           "\n  提示：" + none + "\ncheck: 2 forms checked, 1 with problems, 2 with rule hints\n");
  EXPECT_EQ(ruled.err, "warning: 规则文件 " + dir +
                           "/rules.ini 第 4 行 [现任职务] 启用=也许：应为 是 或 否，仍按默认值 是\n");
}

// check, batch and roster over a folder named relative to the working folder, in each spelling.
TEST(CheckCli, RelativeFoldersInEverySpelling) {
  // sub stays empty; it exists only so that sub/../rel resolves.
  const std::string root = testsupport::MakeTempDir();
  for (const char* d : {"/rel", "/rel/deeper", "/sub"}) MakeFolder(root + d);
  const rp::TRmspbRecord sample = rp::ReadLrmFile(kSample);
  rp::TRmspbRecord first = sample, second = sample;
  KeepFamily(first, 7);
  KeepFamily(second, 7);
  first.Name = rp::Gbk("甲一");
  second.Name = rp::Gbk("乙二");
  rp::WriteLrmRecord(root + "/rel/a.LRM", first);
  rp::WriteLrmRecord(root + "/rel/deeper/b.LRM", second);
  for (const char* pic : {"/rel/a.pic", "/rel/deeper/b.pic"}) WriteFileBytes(root + pic, ReadFileBytes(kPhoto));

  const struct {
    const char* spelling;
    const char* shownPrefix;  // how check shows the folder's forms
  } cases[] = {{"rel", "rel/"}, {"./rel", "./rel/"}, {"rel/", "rel/"}, {"sub/../rel", "sub/../rel/"}};
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spelling);
    // root is the working folder for the child run, so the spellings resolve against it; RulesOff
    // rewrites the same root/rules_off.ini on every case.
    const auto check = RunCli({"check", c.spelling, "--today", "2026-12-14", "--rules", RulesOff(root)}, root);
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_EQ(check.out, std::string(c.shownPrefix) + "a.LRM\n  没有问题\n" + c.shownPrefix +
                             "deeper/b.LRM\n  没有问题\ncheck: 2 forms checked, 0 with problems, 0 with rule hints\n");

    // A new output name per case, so batch never finds a PDF from an earlier case to skip.
    const std::string out = "out" + std::to_string(++run);
    const auto batch = RunCli({"batch", c.spelling, "-o", out, "--combined", out + ".pdf"}, root);
    EXPECT_EQ(batch.exitCode, 0) << batch.out << batch.err;
    EXPECT_TRUE(Contains(batch.out, "batch: 2 forms found, 2 done, 0 failed")) << batch.out;
    // Two forms at two pages each, front and back: 4 pages.
    EXPECT_TRUE(Contains(batch.out, "wrote " + out + ".pdf: 2 forms, 4 pages")) << batch.out;
    for (const char* pdf : {"/a.pdf", "/deeper/b.pdf"}) {
      EXPECT_EQ(ReadFileBytes(root + "/" + out + pdf).substr(0, 5), "%PDF-") << pdf;
    }
    const std::string combined = ReadFileBytes(root + "/" + out + ".pdf");
    // The combined PDF's title is the folder's name, rel, in every spelling.
    EXPECT_TRUE(Contains(combined, "/Title (rel)")) << "titled by the folder's name, rel";

    const auto roster = RunCli({"roster", c.spelling, "-o", out + ".csv", "--today", "2026-12-14"}, root);
    EXPECT_EQ(roster.exitCode, 0) << roster.err;
    const std::string csv = ReadFileBytes(root + "/" + out + ".csv");
    EXPECT_TRUE(Contains(csv, "甲一") && Contains(csv, "乙二")) << csv;
    // The roster names the nested form by its path below the given folder.
    EXPECT_TRUE(Contains(csv, "deeper/b.LRM")) << csv;
  }
}

}  // namespace
