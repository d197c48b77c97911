// What the .LRM format cannot hold, found and cleaned.
#include "core/lrm_store_check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/io/gbk.h"
#include "core/lrm_file.h"

namespace rp {
namespace {

TEST(LrmStoreCheck, FindsEachSeparatorWhereItShiftsFields) {
  struct Case {
    const char* what;
    void (*set)(TRmspbRecord&);
    const char* field;
    const char* character;
    bool cleanable;
  } cases[] = {
      {"quote in a plain field", [](TRmspbRecord& r) { r.Name = "a\"b"; }, "Name", "\"", true},
      {"quote in a carried field", [](TRmspbRecord& r) { r.Extra29 = "\""; }, "Extra29", "\"", true},
      {"hash in education", [](TRmspbRecord& r) { r.QRZXL = "a#b"; }, "QRZXL", "#", true},
      {"at in a school", [](TRmspbRecord& r) { r.ZZXWXX = "a@b"; }, "ZZXWXX", "@", true},
      {"at in a family entry", [](TRmspbRecord& r) { r.CYGZDW[4] = "x@y"; }, "CYGZDW[5]", "@", true},
      {"double-byte char with @ trail in family", [](TRmspbRecord& r) { r.CYXM[0] = "\x81\x40"; },
       "CYXM[1]", "\xE4\xB8\x82", false},
      {"double-byte char with @ trail in education", [](TRmspbRecord& r) { r.QRZXW = "\x81\x40"; },
       "QRZXW", "\xE4\xB8\x82", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TRmspbRecord r;
    c.set(r);
    auto problems = FindLrmProblems(r);
    // Each case sets one value in an empty record, so exactly one problem is expected.
    ASSERT_EQ(problems.size(), 1u);
    // Family entries are named with a 1-based index: CYGZDW[4] is reported as CYGZDW[5].
    EXPECT_EQ(problems[0].field, c.field);
    EXPECT_EQ(problems[0].character, c.character);
    // A double-byte character whose trail byte is '@' has no replacement. It is not cleanable and
    // is reported as UTF-8 text, not as its raw bytes.
    EXPECT_EQ(problems[0].cleanable, c.cleanable);
  }
}

// The line names the field by its caption on the form, never by its code in the file.
TEST(LrmStoreCheck, TheDescriptionNamesTheFieldAsTheFormCaptionsIt) {
  TRmspbRecord r;
  r.XRZW = "a\"b";
  r.CYXM[1] = "\x81\x40";  // a character whose second byte is the family separator
  const auto problems = FindLrmProblems(r);
  ASSERT_EQ(problems.size(), 2u);
  std::vector<std::string> lines;
  for (const auto& p : problems) lines.push_back(p.Describe());
  std::vector<std::string> expected = {"现任职务：字符 \" 会被读作分隔符，无法原样保存（可替换为 ＂）",
                                       "家庭成员第2行的姓名：字符 \xE4\xB8\x82 无法保存在 LRM 文件中"};
  // The order of the problems is not asserted, so both lists are sorted before comparing.
  std::sort(lines.begin(), lines.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lines, expected);
  for (const auto& p : problems) {
    if (p.field == "XRZW") {
      // Describe(true) adds the field code in parentheses after the caption.
      EXPECT_EQ(p.Describe(true).rfind("现任职务（XRZW）：字符 \"", 0), 0u) << "the command line adds the record's name";
    }
  }
  for (const auto& line : lines) {
    EXPECT_EQ(line.find("XRZW"), std::string::npos) << line;
    EXPECT_EQ(line.find("CYXM"), std::string::npos) << line;
  }
}

TEST(LrmStoreCheck, AcceptsWhatReadsBackUnchanged) {
  TRmspbRecord r;
  r.Name = "#@";                      // plain fields may hold # and @
  r.GZJL = "line 1\r\nline 2";
  r.JG = "\x81\x40";                  // @ as a trail byte outside separated fields
  r.CYXM[0] = Gbk("张三");
  r.QRZXL = Gbk("大学本科");
  EXPECT_TRUE(FindLrmProblems(r).empty());
  // Accepted values must also survive a write and a read unchanged.
  EXPECT_EQ(ParseLrmBytes(FormatLrmBytes(r)), r);
}

TEST(LrmStoreCheck, CleaningUsesFullWidthFormsAndReadsBack) {
  TRmspbRecord r;
  r.Name = "a\"b";
  r.QRZXL = "x#y@z";
  r.CYCW[0] = "p@q";
  r.CYXM[0] = "\x81\x40";  // cannot be cleaned
  auto replaced = CleanLrmProblems(r);
  // There are four replacements: the quote in Name, '#' and '@' in QRZXL, and '@' in CYCW[0]. The
  // uncleanable CYXM[0] is not counted.
  ASSERT_EQ(replaced.size(), 4u);
  EXPECT_EQ(r.Name, Gbk("a＂b"));
  EXPECT_EQ(r.QRZXL, Gbk("x＃y＠z"));
  EXPECT_EQ(r.CYCW[0], Gbk("p＠q"));
  auto left = FindLrmProblems(r);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].field, "CYXM[1]");
  r.CYXM[0].clear();
  // Once the uncleanable value is cleared, the cleaned record round-trips exactly.
  EXPECT_EQ(ParseLrmBytes(FormatLrmBytes(r)), r);
}

TEST(LrmStoreCheck, EncodingNamesCharactersOutsideGbk) {
  std::vector<StoreProblem> problems;
  std::string gbk = EncodeFieldText("Name", "张😀三한", problems);
  // Characters outside GBK are dropped from the result. Each one is reported in order of
  // appearance and marked not cleanable.
  EXPECT_EQ(gbk, Gbk("张三"));
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].field, "Name");
  EXPECT_EQ(problems[0].character, "😀");
  EXPECT_EQ(problems[1].character, "한");
  EXPECT_FALSE(problems[0].cleanable);
}

}  // namespace
}  // namespace rp
