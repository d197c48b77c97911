// Whether a file is a form: forms pass whatever their fields hold, damaged forms and files that
// are not forms are told apart with the reason, and fields that are not GBK are named.
#include "core/lrm_form_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/atomic_file_writer.h"
#include "core/io/file_bytes.h"
#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "core/lrm_store_check.h"
#include "support/scratch_dir.h"

namespace rp {
namespace {

std::string Fixture(const char* name) { return ReadFileBytes(std::string(ROSTERPAD_FIXTURES_DIR "/") + name); }

std::string NewForm() { return FormatLrmBytes(NewRecordDefaults()); }

// `count` empty quoted fields joined by `separator`.
std::string EmptyFields(int count, const std::string& separator) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? separator : "") + "\"\"";
  return out;
}

TEST(LrmFormCheck, KindAndReasonOfEveryShape) {
  const std::string form = NewForm();
  TRmspbRecord quoted = NewRecordDefaults();
  quoted.Name = "Zh\"ang";  // what the format cannot hold, as another program might have written it
  const struct {
    const char* what;
    std::string bytes;
    LrmFileKind kind;
    const char* reason;
    int fieldCount;
  } cases[] = {
      {"the full sample", Fixture("full_sample.LRM"), LrmFileKind::Form, "", 31},
      {"a new form", form, LrmFileKind::Form, "", 31},
      {"without the final line break", form.substr(0, form.size() - 2), LrmFileKind::Form, "", 31},
      {"blanks around the commas", EmptyFields(31, " ,\r\n ") + "\r\n", LrmFileKind::Form, "", 31},
      {"more fields than a form holds", EmptyFields(40, ","), LrmFileKind::Form, "", 31},
      {"a zero byte inside a field", std::string("\"a\0b\",", 6) + EmptyFields(30, ","), LrmFileKind::Form, "", 31},
      {"empty", "", LrmFileKind::NotAForm, "文件是空的", 0},
      {"blanks only", " \r\n\t", LrmFileKind::NotAForm, "文件只有空白", 0},
      {"a photo renamed", Fixture("photo_sample.jpg"), LrmFileKind::NotAForm, "含有零字节，是二进制文件，不是文本", 0},
      {"binary before a quote", "\xFF\xD8\xFF\"a\",\"b\"", LrmFileKind::NotAForm, "开头不是带引号的栏目", 0},
      {"UTF-8 text", "张三 男 1968.05\n", LrmFileKind::NotAForm, "没有带引号的栏目", 0},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + form, LrmFileKind::NotAForm,
       "以 UTF-8 标记开头，是 UTF-8 文本；任免审批表文件是 GBK 编码的", 0},
      {"the dump's JSON", Fixture("full_sample.json"), LrmFileKind::NotAForm, "开头不是带引号的栏目", 0},
      {"fewer fields", "\"Zhang\",\"m\"\r\n", LrmFileKind::Damaged, "只有 2 个栏目，任免审批表有 31 个", 2},
      {"cut after a comma", EmptyFields(5, ",") + ",", LrmFileKind::Damaged, "只有 5 个栏目，任免审批表有 31 个", 5},
      {"cut inside a field", form.substr(0, 36), LrmFileKind::Damaged,
       "第 10 个栏目没有结尾的引号，只有 10 个栏目，任免审批表有 31 个", 10},
      {"cut inside the last field", form.substr(0, form.size() - 3), LrmFileKind::Damaged, "第 31 个栏目没有结尾的引号",
       31},
      {"a quote in a value", FormatLrmBytes(quoted), LrmFileKind::Damaged,
       "第 1 个栏目之后不是逗号和下一个带引号的栏目（栏目的值中可能有引号）", 1},
      {"no comma between fields", "\"a\"\"b\"" + EmptyFields(29, ","), LrmFileKind::Damaged,
       "第 1 个栏目之后不是逗号和下一个带引号的栏目（栏目的值中可能有引号）", 1},
      {"two commas", "\"a\",,\"b\"", LrmFileKind::Damaged,
       "第 1 个栏目之后不是逗号和下一个带引号的栏目（栏目的值中可能有引号）", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LrmFormCheck check = CheckLrmBytes(c.bytes);
    EXPECT_EQ(check.kind, c.kind);
    EXPECT_EQ(check.IsForm(), c.kind == LrmFileKind::Form);
    EXPECT_EQ(check.reason, c.reason);
    EXPECT_EQ(check.fieldCount, c.fieldCount);
  }
}

TEST(LrmFormCheck, FieldsThatAreNotGbkAreNamedAndTheFormIsStillAForm) {
  TRmspbRecord r = NewRecordDefaults();
  r.Name = Gbk("张三");
  r.Csny = "1968\xFF\xFE";
  r.CYXM[2] = "\x81";  // a lead byte without its trail byte
  LrmFormCheck check = CheckLrmBytes(FormatLrmBytes(r));
  EXPECT_TRUE(check.IsForm());
  EXPECT_EQ(check.nonGbkFields, (std::vector<std::string>{"Csny", "CYXM[3]"}));
  EXPECT_FALSE(check.looksUtf8);
  EXPECT_EQ(check.NonGbkWarning("/f/a.LRM"),
            "/f/a.LRM：栏目 出生年月（Csny）、家庭成员第3行的姓名（CYXM[3]） 含有不是 GBK 编码的字节");
  EXPECT_EQ(check.NonGbkWarning(""), "栏目 出生年月（Csny）、家庭成员第3行的姓名（CYXM[3]） 含有不是 GBK 编码的字节");

  // Bytes that are not GBK in a file that is all UTF-8 without a Chinese character: still a form.
  TRmspbRecord euro = NewRecordDefaults();
  euro.MZ.clear();
  euro.XB.clear();
  euro.Name = "100€";  // the euro sign is three bytes, the last of which GBK cannot read
  check = CheckLrmBytes(FormatLrmBytes(euro));
  EXPECT_TRUE(check.IsForm());
  EXPECT_EQ(check.nonGbkFields, (std::vector<std::string>{"Name"}));
  EXPECT_TRUE(check.looksUtf8);
  EXPECT_NE(check.NonGbkWarning("u.LRM").find("（文件看来是 UTF-8 编码的；任免审批表文件是 GBK 编码的）"),
            std::string::npos);

  EXPECT_TRUE(CheckLrmBytes(Fixture("full_sample.LRM")).nonGbkFields.empty());
  EXPECT_EQ(CheckLrmBytes(Fixture("full_sample.LRM")).NonGbkWarning("x"), "");
}

// A form saved in UTF-8 by another program is no form to print: every byte is UTF-8 with Chinese
// characters, and read as GBK its fields are other characters (汉族 would print as 姹夋棌, all of
// them valid GBK). Real GBK forms, whose characters are almost all of the common set, stay forms.
TEST(LrmFormCheck, AFormSavedInUtf8IsToldApartFromAGbkForm) {
  const struct {
    const char* what;
    std::string bytes;
    LrmFileKind kind;
    const char* reason;
  } cases[] = {
      {"the sample in UTF-8", Utf8(Fixture("full_sample.LRM")), LrmFileKind::Utf8Text, nullptr},
      {"three fields that read as valid GBK", FormatLrmBytes([] {
         TRmspbRecord r;
         r.MZ = "汉族", r.JKZK = "健康", r.CYCW[0] = "妻子";
         return r;
       }()),
       LrmFileKind::Utf8Text, "民族（MZ）按 UTF-8 读是“汉族”，按 GBK 读是“姹夋棌”"},
      {"one character that reads as GBK", FormatLrmBytes([] {
         TRmspbRecord r;
         r.Name = "张";
         return r;
       }()),
       LrmFileKind::Utf8Text, nullptr},
      {"the sample in GBK", Fixture("full_sample.LRM"), LrmFileKind::Form, ""},
      {"GBK whose bytes are also UTF-8, of the common set", FormatLrmBytes([] {
         TRmspbRecord r;
         r.Name = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文 in UTF-8: as GBK 涓 and 枃, of GBK's extension
         r.JG = "\xD6\xD0";                         // 中 in GBK: not UTF-8, so the file is GBK
         return r;
       }()),
       LrmFileKind::Form, ""},
      {"a damaged form in UTF-8", "\"张三\",\"男\"\r\n", LrmFileKind::Utf8Text, "姓名（Name）按 UTF-8 读是“张三”"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LrmFormCheck check = CheckLrmBytes(c.bytes);
    EXPECT_EQ(check.kind, c.kind) << check.reason;
    EXPECT_FALSE(check.IsForm() && c.kind != LrmFileKind::Form);
    if (c.reason) {
      EXPECT_EQ(check.reason.rfind(c.reason, 0), 0u) << check.reason;
    }
  }
  EXPECT_EQ(CheckLrmBytes(Utf8(Fixture("full_sample.LRM"))).Refusal("/f/u.LRM").rfind(
                "/f/u.LRM 是 UTF-8 编码的，任免审批表文件是 GBK 编码的（姓名（Name）按 UTF-8 读是“", 0),
            0u);
}

// The editor's conversion of such a form: every text into GBK, or nothing when a character has no
// GBK form, naming it.
TEST(LrmFormCheck, AFormSavedInUtf8ConvertsToTheGbkForm) {
  const std::string gbk = Fixture("full_sample.LRM");
  TRmspbRecord record = ParseLrmBytes(Utf8(gbk));
  EXPECT_EQ(Utf8RecordPreview(record, 2), "姓名：王建国\n性别：男");
  std::vector<std::string> unconvertible;
  ASSERT_TRUE(ConvertUtf8Record(record, unconvertible));
  EXPECT_TRUE(unconvertible.empty());
  EXPECT_EQ(record, ParseLrmBytes(gbk));

  TRmspbRecord emoji;
  emoji.MZ = "汉族";
  emoji.CYXM[1] = "王\xF0\x9F\x98\x80";  // U+1F600
  const TRmspbRecord before = emoji;
  EXPECT_FALSE(ConvertUtf8Record(emoji, unconvertible));
  EXPECT_EQ(unconvertible, (std::vector<std::string>{"家庭成员第2行的姓名：\xF0\x9F\x98\x80"}));
  EXPECT_EQ(emoji, before) << "left as it was";
}

// What the program writes it reads back as a form, whatever the values hold.
TEST(LrmFormCheck, EveryRecordTheFileCanHoldIsWrittenAsAForm) {
  TRmspbRecord r;
  int n = 0;
  ForEachRecordText(r, [&](const std::string&, std::string& value, FieldStorage) {
    value = std::string("\0 \r\n,\xEF\xBB\xBF\xFF", 9) + std::to_string(n++);
  });
  r.Name = "\xEF\xBB\xBF";  // the UTF-8 mark at the start of the first value, inside its quotes
  ASSERT_TRUE(FindLrmProblems(r).empty());
  for (const TRmspbRecord& record : {r, TRmspbRecord(), NewRecordDefaults()}) {
    const LrmFormCheck check = CheckLrmBytes(FormatLrmBytes(record));
    EXPECT_TRUE(check.IsForm()) << check.reason;
  }
}

TEST(LrmFormCheck, RefusalNamesTheFileShownSafely) {
  EXPECT_EQ(CheckLrmBytes("").Refusal("/f/a\x1B.LRM"), "/f/a\\x1B.LRM 不是任免审批表文件（文件是空的）");
  EXPECT_EQ(CheckLrmBytes("\"a\"").Refusal("/f/b.LRM"),
            "文件不完整，可能已损坏：/f/b.LRM（只有 1 个栏目，任免审批表有 31 个）");
  EXPECT_EQ(CheckLrmBytes(NewForm()).Refusal("/f/c.LRM"), "");
}

TEST(ReadLrmForm, ReadsFormsAndRefusesTheRestNamingTheFile) {
  const std::string dir = testsupport::ScratchDir("rosterpad-form-check-test");
  const std::string good = dir + "/good.LRM", short_ = dir + "/short.LRM", empty = dir + "/empty.LRM";
  TRmspbRecord r = NewRecordDefaults();
  r.Name = Gbk("李四");
  r.JG = "\xFF";
  WriteFileAtomically(good, FormatLrmBytes(r));
  WriteFileAtomically(short_, "\"Zhang\",\"m\"\r\n");
  WriteFileAtomically(empty, "");

  LrmFormCheck check;
  EXPECT_EQ(ReadLrmForm(good, &check), r);
  EXPECT_EQ(check.nonGbkFields, std::vector<std::string>{"JG"});
  EXPECT_EQ(ReadLrmForm(good), r);

  for (const auto& [path, kind] : {std::pair{short_, LrmFileKind::Damaged}, std::pair{empty, LrmFileKind::NotAForm}}) {
    try {
      ReadLrmForm(path);
      ADD_FAILURE() << "no error for " << path;
    } catch (const NotAFormError& e) {
      EXPECT_EQ(e.check().kind, kind);
      EXPECT_EQ(std::string(e.what()), e.check().Refusal(path));
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
  }
  EXPECT_THROW(ReadLrmForm(dir + "/missing.LRM"), FileError);
}

}  // namespace
}  // namespace rp
