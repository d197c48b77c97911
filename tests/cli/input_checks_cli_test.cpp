// Input that lies about what it is: files far larger than any real form, photo, template or record;
// values that would fill a message; a form saved in UTF-8; JSON with a key twice or half a
// character; a photo cut short or no file at all; a kept template that is none; a cell too long
// for a workbook; names as long as a file system takes. Each is refused or reported with what it
// is and where, never read whole, echoed whole or printed garbled as if it were sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "support/cli_runner.h"
#include "support/test_file_system.h"

namespace {

using testsupport::MakeFolder;
using testsupport::PathExists;
using testsupport::ReadFileBytes;
using testsupport::RunCli;
using testsupport::WriteFileBytes;

const std::string kSample = ROSTERPAD_FIXTURES_DIR "/render_sample.LRM";
const std::string kSampleJson = ROSTERPAD_FIXTURES_DIR "/render_sample.json";
const std::string kPhoto = ROSTERPAD_FIXTURES_DIR "/photo_sample.jpg";
const std::string kFront = ROSTERPAD_SOURCE_DIR "/templates/RMSPBA_A4.fr3";

constexpr std::uintmax_t kMiB = 1024 * 1024;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

// `bytes`, then zero bytes up to `size` (without writing them: the file system leaves a hole).
void WriteGrown(const std::string& path, const std::string& bytes, std::uintmax_t size) {
  WriteFileBytes(path, bytes);
  std::filesystem::resize_file(std::filesystem::u8path(path), size);
}

// The sample form with one field changed.
void WriteSampleWith(const std::string& path, const std::function<void(rp::TRmspbRecord&)>& change) {
  rp::TRmspbRecord r = rp::ReadLrmFile(kSample);
  change(r);
  rp::WriteLrmRecord(path, r);
}

// One run of the command line: the files it is given, what it must end with and say.
struct Row {
  Row(const char* what, std::function<void(const std::string& dir)> setUp, std::vector<std::string> args, int exitCode,
      std::vector<std::string> said, std::string notWritten = std::string(), std::size_t longestOutput = 4000,
      std::vector<std::string> notSaid = {})
      : what(what),
        setUp(std::move(setUp)),
        args(std::move(args)),
        exitCode(exitCode),
        said(std::move(said)),
        notWritten(std::move(notWritten)),
        longestOutput(longestOutput),
        notSaid(std::move(notSaid)) {}
  const char* what;
  std::function<void(const std::string& dir)> setUp;  // writes the row's files into its own folder
  std::vector<std::string> args;                      // "@" stands for that folder
  int exitCode;
  std::vector<std::string> said;  // each in standard output or error ("@" for the folder)
  std::string notWritten;         // a file the run must not have made ("@" for the folder)
  std::size_t longestOutput;      // bytes of both outputs together: no value echoed whole
  std::vector<std::string> notSaid;  // in neither output
};

void RunRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string dir = testsupport::MakeTempDir();
    row.setUp(dir);
    std::vector<std::string> args;
    for (const std::string& a : row.args) args.push_back(Replaced(a, "@", dir));
    const auto r = RunCli(args);
    const std::string both = r.out + r.err;
    EXPECT_EQ(r.exitCode, row.exitCode) << both.substr(0, 2000);
    for (const std::string& s : row.said) {
      const std::string expected = Replaced(s, "@", dir);
      EXPECT_NE(both.find(expected), std::string::npos) << "missing: " << expected << "\n" << both.substr(0, 2000);
    }
    for (const std::string& s : row.notSaid) EXPECT_EQ(both.find(s), std::string::npos) << "said: " << s << "\n" << both;
    if (!row.notWritten.empty()) {
      EXPECT_FALSE(PathExists(Replaced(row.notWritten, "@", dir))) << "written";
    }
    EXPECT_LE(both.size(), row.longestOutput) << both.substr(0, 2000);
  }
}

// Files larger than any real one of their kind are refused before they are read; a value too long
// to show is cut with "…"; a page size no printer takes is refused naming the attribute.
TEST(InputChecks, SizesBeyondAnyRealFileOrValue) {
  const std::string tooLargeForm = "无法打开文件: @/big.LRM: 文件太大（任免审批表文件不会超过 1 MB，这个文件更大）";
  const auto bigForm = [](const std::string& dir) { WriteGrown(dir + "/big.LRM", ReadFileBytes(kSample), 2 * kMiB); };
  const std::string longDate(100000, 'x');
  const std::string shortened = std::string(80, 'x') + "…";
  std::string front = ReadFileBytes(kFront);
  const std::string width = "PaperWidth=\"210\"";
  front.replace(front.find(width), width.size(), "PaperWidth=\"1e308\"");
  std::string tall = ReadFileBytes(kFront);
  const std::string height = "PaperHeight=\"297\"";
  tall.replace(tall.find(height), height.size(), "PaperHeight=\"0.001\"");

  RunRows({
      {"a form of 2 MB, to fill", bigForm, {"fill", "@/big.LRM", "--view", "front"}, 1, {"rosterpad-cli fill: " + tooLargeForm}},
      {"a form of 2 MB, to dump", bigForm, {"dump", "@/big.LRM"}, 1, {"rosterpad-cli dump: " + tooLargeForm}},
      {"a form of 2 MB, to render", bigForm, {"render", "@/big.LRM", "--view", "front", "-o", "@/o.pdf"}, 1,
       {tooLargeForm}, "@/o.pdf"},
      {"a form of 2 MB in a roster", bigForm, {"roster", "@", "-o", "@/r.csv"}, 1, {"FAILED big.LRM: " + tooLargeForm}},
      {"a record of 9 MB",
       [](const std::string& dir) {
         WriteFileBytes(dir + "/big.json", ReadFileBytes(kSampleJson) + std::string(9 * kMiB, ' '));
       },
       {"import", "@/big.json", "-o", "@/o.LRM"}, 1,
       {"无法打开文件: @/big.json: 文件太大（JSON 记录文件不会超过 8 MB，这个文件更大）"}, "@/o.LRM"},
      {"a photo of 65 MB beside the form",
       [](const std::string& dir) {
         WriteFileBytes(dir + "/f.LRM", ReadFileBytes(kSample));
         WriteGrown(dir + "/f.pic", ReadFileBytes(kPhoto), 65 * kMiB);
       },
       {"render", "@/f.LRM", "--view", "front", "-o", "@/o.pdf"}, 1,
       {"无法打开文件: @/f.pic: 文件太大（照片文件不会超过 64 MB，这个文件更大）"}, "@/o.pdf"},
      {"a template of 33 MB",
       [](const std::string& dir) { WriteGrown(dir + "/t.fr3", ReadFileBytes(kFront), 33 * kMiB); },
       {"template", "@/t.fr3"}, 1, {"无法打开文件: @/t.fr3: 文件太大（模板文件不会超过 32 MB，这个文件更大）"}},
      {"a page 1e308 mm wide", [&](const std::string& dir) { WriteFileBytes(dir + "/t.fr3", front); },
       {"template", "@/t.fr3"}, 1, {"PaperWidth=\"1e+308\"：纸张的宽和高应在 10 到 3000 毫米之间"}},
      {"a page 0.001 mm tall, to render a form",
       [&](const std::string& dir) {
         MakeFolder(dir + "/Data");
         WriteFileBytes(dir + "/Data/RMSPBA_A4.fr3", tall);
       },
       {"render", kSample, "--view", "front", "--data", "@/Data", "-o", "@/o.pdf"}, 1,
       {"PaperHeight=\"0.001\"：纸张的宽和高应在 10 到 3000 毫米之间"}, "@/o.pdf"},
      {"a birth date of 100,000 characters",
       [&](const std::string& dir) { WriteSampleWith(dir + "/f.LRM", [&](rp::TRmspbRecord& r) { r.Csny = longDate; }); },
       {"render", "@/f.LRM", "--view", "front", "-o", "@/o.pdf"}, 1, {"出生年月：'" + shortened + "' 不是 年.月"},
       "@/o.pdf"},
      {"a settings value of 100,000 characters: the default is used",
       [&](const std::string& dir) { WriteFileBytes(dir + "/z.ini", rp::Gbk("[A4简历]\r\nLine1=24,") + longDate + "\r\n"); },
       {"fill", kSample, "--view", "front", "--settings", "@/z.ini"}, 0,
       {"warning: 设置文件 @/z.ini 中有无法使用的值，已改用默认值：", "第 2 行 [A4简历] Line1=24," + std::string(77, 'x') + "…："},
       "", 400000},
  });
}

// A form saved as UTF-8 is refused by every reader of forms, naming the file and a field read both
// ways; JSON that its reader would take silently changed (a key twice, half a surrogate pair) is
// refused naming the key or the field; sound escapes still import.
TEST(InputChecks, TextInAnotherEncodingOrHalfACharacter) {
  const auto utf8Form = [](const std::string& dir) {
    WriteFileBytes(dir + "/u.LRM", rp::Utf8(ReadFileBytes(kSample)));
  };
  const std::string saidUtf8 = "@/u.LRM 是 UTF-8 编码的，任免审批表文件是 GBK 编码的（姓名（Name）按 UTF-8 读是“陈思远”，按 GBK 读是“";
  const auto json = [](const std::string& text) {
    return [text](const std::string& dir) { WriteFileBytes(dir + "/r.json", text); };
  };
  RunRows({
      {"a UTF-8 form, to dump", utf8Form, {"dump", "@/u.LRM"}, 1, {"rosterpad-cli dump: " + saidUtf8}},
      {"a UTF-8 form, to fill", utf8Form, {"fill", "@/u.LRM", "--view", "front"}, 1, {"rosterpad-cli fill: " + saidUtf8}},
      {"a UTF-8 form, to render", utf8Form, {"render", "@/u.LRM", "--view", "both", "-o", "@/o.pdf"}, 1, {saidUtf8},
       "@/o.pdf"},
      {"a UTF-8 form in a roster", utf8Form, {"roster", "@", "-o", "@/r.csv"}, 1, {"FAILED u.LRM: " + saidUtf8}},
      {"a UTF-8 form in a check", utf8Form, {"check", "@"}, 1, {"文件：无法读取：" + saidUtf8}},
      {"a UTF-8 form in a batch",
       [](const std::string& dir) {
         MakeFolder(dir + "/in");
         WriteFileBytes(dir + "/in/u.LRM", rp::Utf8(ReadFileBytes(kSample)));
       },
       {"batch", "@/in", "-o", "@/out"}, 1, {"FAILED u.LRM: " + Replaced(saidUtf8, "@/u.LRM", "@/in/u.LRM")}, "@/out/u.pdf"},
      {"half a pair in a field", json("{\"MZ\": \"\\ud800x\"}"), {"import", "@/r.json", "-o", "@/o.LRM"}, 1,
       {"@/r.json:1: field \"MZ\" holds \\ud800, half of a surrogate pair without its other half"}, "@/o.LRM"},
      {"a high half before another character", json("{\n\"Name\": \"\\uD83D\\u0041\"}"),
       {"import", "@/r.json", "-o", "@/o.LRM"}, 1, {"@/r.json:2: field \"Name\" holds \\ud83d"}, "@/o.LRM"},
      {"a low half alone in a family entry", json("{\"CYXM\": [\"\", \"\\udc00\"]}"),
       {"import", "@/r.json", "-o", "@/o.LRM"}, 1, {"entry CYXM[2] holds \\udc00"}, "@/o.LRM"},
      {"a field named twice", json("{\"Name\": \"甲\", \"XB\": \"男\", \"Name\": \"乙\"}"),
       {"import", "@/r.json", "-o", "@/o.LRM"}, 1,
       {"@/r.json:1: field \"Name\" appears twice; a record names each field once"}, "@/o.LRM"},
      {"escapes of whole characters import",
       json("{\"Name\": \"\\u9648\\u601d\\u8fdc\", \"JG\": \"a\\\"\\\\\\/\\b\\f\\n\\r\\t\", \"CYXM\": [\"\\u738b\"]}"),
       {"import", "@/r.json", "-o", "@/o.LRM", "--clean"}, 0, {}},
  });
  // The last row's record, read back: the escapes were taken as the characters they stand for.
  const std::string dir = testsupport::MakeTempDir();
  WriteFileBytes(dir + "/r.json", "{\"Name\": \"\\u9648\\u601d\\u8fdc\", \"CYXM\": [\"\\u738b\"]}");
  ASSERT_EQ(RunCli({"import", dir + "/r.json", "-o", dir + "/o.LRM"}).exitCode, 0);
  const rp::TRmspbRecord imported = rp::ReadLrmFile(dir + "/o.LRM");
  EXPECT_EQ(imported.Name, rp::Gbk("陈思远"));
  EXPECT_EQ(imported.CYXM[0], rp::Gbk("王"));
}

// A JPEG photo cut short is named, not printed half grey; a photo file that is no file says what
// it is rather than "不存在".
TEST(InputChecks, PhotoCutShortOrNoFileIsNamed) {
  const std::string photo = ReadFileBytes(kPhoto);
  const auto form = [](const std::string& dir) { WriteFileBytes(dir + "/f.LRM", ReadFileBytes(kSample)); };
  const auto cutShort = [&](const std::string& dir) {
    form(dir);
    WriteFileBytes(dir + "/f.pic", photo.substr(0, photo.size() * 2 / 3));
  };
  const std::string cut = "@/f.pic：照片不完整（JPEG 数据在图片结尾之前中断，文件可能没有复制完），不印照片";
  std::vector<Row> rows = {
      {"a JPEG cut short, to render", cutShort, {"render", "@/f.LRM", "--view", "front", "-o", "@/o.pdf"}, 0,
       {"warning: " + cut}},
      {"a JPEG cut short, in a check", cutShort, {"check", "@"}, 1, {"照片：" + cut}},
      {"a whole JPEG with bytes after its end", [&](const std::string& dir) {
         form(dir);
         WriteFileBytes(dir + "/f.pic", photo + "trailing bytes");
       },
       {"render", "@/f.LRM", "--view", "front", "-o", "@/o.pdf"}, 0, {"wrote @/o.pdf"}, "", 4000, {"照片"}},
      {"a folder for the photo", [&](const std::string& dir) {
         form(dir);
         MakeFolder(dir + "/f.pic");
       },
       {"check", "@"}, 1, {"照片：没有照片（@/f.pic 是文件夹）"}},
      {"a folder for the photo, to render", [&](const std::string& dir) {
         form(dir);
         MakeFolder(dir + "/f.pic");
       },
       {"render", "@/f.LRM", "--view", "front", "-o", "@/o.pdf"}, 0, {"warning: @/f.pic 是文件夹，不能作为照片"}},
  };
  if (testsupport::PosixFilesMissing().empty()) {
    rows.push_back({"a pipe for the photo", [&](const std::string& dir) {
                      form(dir);
                      testsupport::MakeFifo(dir + "/f.pic");
                    },
                    {"check", "@"}, 1, {"照片：没有照片（@/f.pic 是管道、设备或套接字，不是普通文件）"}});
    rows.push_back({"a link to itself for the photo", [&](const std::string& dir) {
                      form(dir);
                      testsupport::MakeSymlink(dir + "/f.pic", dir + "/f.pic");
                    },
                    {"check", "@"}, 1, {"照片：没有照片（@/f.pic 是循环的符号链接）"}});
  }
  RunRows(rows);
}

// template --restore writes back only a kept copy that reads as a template with a page.
TEST(InputChecks, RestoreRefusesAKeptCopyThatIsNoTemplate) {
  const std::string shipped = ReadFileBytes(kFront);
  const struct {
    const char* what;
    std::string kept;
  } cases[] = {
      {"empty", ""},
      {"cut short", shipped.substr(0, shipped.size() / 3)},
      {"a photo", ReadFileBytes(kPhoto)},
      {"a report without a page", "<?xml version=\"1.0\"?><TfrxReport Version=\"4\"></TfrxReport>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string data = testsupport::MakeTempDir() + "/Data";
    ASSERT_TRUE(MakeFolder(data));
    ASSERT_TRUE(MakeFolder(data + "/原始模板"));
    WriteFileBytes(data + "/RMSPBA_A4.fr3", shipped + " ");
    WriteFileBytes(data + "/原始模板/RMSPBA_A4.fr3", c.kept);
    const auto r = RunCli({"template", "--restore", "RMSPBA_A4", "--data", data});
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.err.find("保存的原始模板 " + data + "/原始模板/RMSPBA_A4.fr3 不是可用的模板（"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("），没有恢复 " + data + "/RMSPBA_A4.fr3"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(data + "/RMSPBA_A4.fr3"), shipped + " ") << "left as it was";
  }
}

// A workbook cell holds at most 32,767 characters: a longer field is cut there with a mark and a
// warning naming the form and the column, and the roster is written.
TEST(InputChecks, RosterCutsACellTooLongForAWorkbook) {
  const std::string dir = testsupport::MakeTempDir();
  MakeFolder(dir + "/forms");
  WriteSampleWith(dir + "/forms/long.LRM", [](rp::TRmspbRecord& r) { r.XRZW = std::string(40000, 'x'); });
  WriteFileBytes(dir + "/forms/plain.LRM", ReadFileBytes(kSample));
  const auto r = RunCli({"roster", dir + "/forms", "-o", dir + "/r.xlsx"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("warning: long.LRM: 现任职务 有 40000 个字符，表格的单元格最多容纳 32767 个，已截断"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("2 forms found, 2 done, 0 failed"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFileBytes(dir + "/r.xlsx").substr(0, 2), "PK");
}

// A name of 255 bytes, as long as a file system takes, can be written: the temporary file beside it
// keeps its name short.
TEST(InputChecks, NamesAsLongAsAFileSystemTakesCanBeWritten) {
  const std::string dir = testsupport::MakeTempDir();
  const std::string stem(251, 'n');  // with ".LRM" or ".pdf": 255 bytes
  const auto imported = RunCli({"import", kSampleJson, "-o", dir + "/" + stem + ".LRM"});
  EXPECT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(rp::ReadLrmFile(dir + "/" + stem + ".LRM"), rp::ReadLrmFile(kSample));
  const auto rendered = RunCli({"render", kSample, "--view", "front", "-o", dir + "/" + stem + ".pdf"});
  EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
  EXPECT_EQ(ReadFileBytes(dir + "/" + stem + ".pdf").substr(0, 5), "%PDF-");
  for (const std::string& name : testsupport::FolderEntries(dir)) EXPECT_NE(name[0], '.') << "left behind: " << name;
}

}  // namespace
