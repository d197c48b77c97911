// Bad input of every kind: each command, given each kind of bad file, ends with the exit status and
// the message stated here (naming the file and the reason), never a crash, a hang or a blank form.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/io/gbk.h"
#include "core/io/printable_text.h"
#include "core/lrm_file.h"
#include "support/cli_runner.h"
#include "support/test_file_system.h"

namespace {

using testsupport::MakeFifo;
using testsupport::MakeFolder;
using testsupport::MakeSymlink;
using testsupport::PathExists;
using testsupport::ReadFileBytes;
using testsupport::RemoveTree;
using testsupport::RunCli;
using testsupport::SetMode;
using testsupport::WriteFileBytes;

// The fixture that every good form in these tests is copied from, and that SampleWith and
// TruncatedSample alter.
const std::string kSample = ROSTERPAD_FIXTURES_DIR "/render_sample.LRM";
// The shipped templates; the front-page template is read from here, cut and rewritten by the
// template tests.
const std::string kTemplates = ROSTERPAD_SOURCE_DIR "/templates";

// Seeded Mersenne Twister bytes, so a case holds the same content on every run; each use has its
// own seed. Masking each 32-bit draw to its low byte lets zero bytes occur, which is what the form
// reader reports as binary.
std::string Garbage(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (auto& b : bytes) b = static_cast<char>(random() & 0xFF);
  return bytes;
}

// The messages a refusal gives, as the commands print them: what failed, the file and the reason on
// one line (batch and roster list them after the form's name).
std::string CannotOpen(const std::string& path, const std::string& reason) { return "无法打开文件: " + path + ": " + reason; }
// Used for a file met inside the folder that batch or roster walks, including a dangling link
// there.
std::string CannotOpenOneLine(const std::string& path, const std::string& reason) {
  return "无法打开文件: " + path + ": " + reason;
}
// For example, NotAForm("/t/empty.LRM", "文件是空的") gives "/t/empty.LRM 不是任免审批表文件（文件是空的）", with the
// reason in full-width parentheses.
std::string NotAForm(const std::string& path, const std::string& reason) {
  return path + " 不是任免审批表文件（" + reason + "）";
}
// The same text serves two roles: dump prints it as a warning and goes on, while fill, render,
// batch and roster fail with it.
std::string Damaged(const std::string& path, const std::string& reason) {
  return "文件不完整，可能已损坏：" + path + "（" + reason + "）";
}
// The reason for a path that does not exist, and also for a link to nowhere given directly on the
// command line.
const char kMissing[] = "文件或文件夹不存在";

// "干部" in GBK bytes (not UTF-8): every message shows such a name decoded.
const std::string kGbkStem = "\xB8\xC9\xB2\xBF";
// The reason given when a folder is named where a file is read.
const char kFolder[] = "这是一个文件夹";
// A dangling link inside a walked folder gets this reason rather than kMissing.
const char kDangling[] = "符号链接指向的文件不存在";  // in a folder's listing

// What a command must do: the exit status, every message in standard error, and a file it must
// not have written (a refused form gives no blank PDF).
struct Expected {
  // In these tables 0 means the command finished, perhaps with warnings, and 1 means it refused.
  int exitCode;
  // Substrings that must each appear somewhere in standard error; their order and any other text
  // are not checked.
  std::vector<std::string> messages;
  // Empty means no output path is checked.
  std::string notWritten;
};

// Runs the command, the file it must not write removed first (an earlier run may have left it).
testsupport::CliResult RunFresh(const std::vector<std::string>& args, const Expected& e) {
  // std::remove simply fails when nothing is there. Without this, a file left by an earlier row or
  // run would fail the PathExists check although this run wrote nothing.
  if (!e.notWritten.empty()) std::remove(e.notWritten.c_str());
  return RunCli(args);
}

void ExpectResult(const testsupport::CliResult& r, const Expected& e) {
  EXPECT_EQ(r.exitCode, e.exitCode) << r.err;
  // find rather than equality, because a message may sit among other text such as a command prefix
  // or a FAILED line.
  for (const std::string& m : e.messages) EXPECT_NE(r.err.find(m), std::string::npos) << "missing: " << m << "\n" << r.err;
  // Even when a path or field held GBK or stray bytes, standard error must be UTF-8: such bytes
  // have to come out decoded or escaped as \xNN.
  EXPECT_TRUE(rp::IsValidUtf8(r.err)) << "bytes that are not UTF-8 in the message\n" << r.err;
  // Below 0x20 only newline may appear, and DEL is rejected too. A field holding "19\x1B[2J" must
  // therefore come out as the printable text 19\x1B[2J, never the escape byte itself.
  for (char c : r.err) {
    const auto b = static_cast<unsigned char>(c);
    EXPECT_FALSE((b < 0x20 && c != '\n') || b == 0x7F) << "a control character in the message\n" << r.err;
  }
  // RunFresh removed this path before the run, so finding it now means this run wrote it.
  if (!e.notWritten.empty()) {
    EXPECT_FALSE(PathExists(e.notWritten)) << e.notWritten << " was written";
  }
}

// Each bad byte pattern goes through dump, fill on all three views, and render. A damaged file and
// a non-form differ only in dump, which reads a damaged one and exits 0 with a warning.
TEST(BadInput, FormsOfEveryKind) {
  const std::string dir = testsupport::MakeTempDir();
  // render's output path, which every refused case must leave unwritten.
  const std::string out = dir + "/out.pdf";
  // Kept in a named std::string so that the c_str() stored in the table points into storage that
  // outlives the loop.
  const std::string unterminated = "第 1 个栏目没有结尾的引号，只有 1 个栏目，任免审批表有 31 个";
  // Sizes in the table: 1u << 20 is 1,048,576 garbage bytes, only_quotes is 10,000 quotes, and
  // unterminated is one quote followed by 100,000 x's.
  struct Case {
    const char* name;
    std::string bytes;
    bool damaged;        // a form that is not whole: dump prints what it can read, with a warning
    const char* reason;  // why the file is refused
  } cases[] = {
      {"empty", "", false, "文件是空的"},
      {"garbage", Garbage(4096, 1), false, "含有零字节，是二进制文件，不是文本"},
      {"the_largest_read", Garbage(1u << 20, 2), false, "含有零字节，是二进制文件，不是文本"},
      {"only_quotes", std::string(10000, '"'), true, "第 1 个栏目之后不是逗号和下一个带引号的栏目（栏目的值中可能有引号）"},
      {"invalid_gbk", "\"\x81\",\"\xFF\xFE\",\"\x80\x80\x80\",\"1985.\x81\"\r\n", true, "只有 4 个栏目，任免审批表有 31 个"},
      {"unterminated", "\"" + std::string(100000, 'x'), true, unterminated.c_str()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // For example, the empty case is written to dir + "/empty.LRM".
    const std::string path = dir + "/" + c.name + ".LRM";
    WriteFileBytes(path, c.bytes);
    // Every command must print this same refusal text; only the prefix and the exit status differ
    // between them.
    const std::string refusal = c.damaged ? Damaged(path, c.reason) : NotAForm(path, c.reason);
    // dump alone treats a damaged form as readable: status 0, with the refusal after
    // "rosterpad-cli dump: warning: ".
    ExpectResult(RunCli({"dump", path}),
                 c.damaged ? Expected{0, {"rosterpad-cli dump: warning: " + refusal}, ""} : Expected{1, {refusal}, ""});
    // All three views must refuse in the same words, with status 1.
    for (const char* view : {"front", "back", "register"}) {
      ExpectResult(RunCli({"fill", path, "--view", view}), {1, {"rosterpad-cli fill: " + refusal}, ""});
    }
    // out is passed as notWritten, so RunFresh deletes it first and the check then proves that
    // render left no blank PDF behind.
    const Expected refused{1, {"rosterpad-cli render: " + refusal}, out};
    ExpectResult(RunFresh({"render", path, "--view", "both", "-o", out}, refused), refused);
  }
  // A folder named like a form and a path that does not exist. Here only the 无法打开文件 prefix and the
  // path are checked; the exact reasons are in the table test below.
  MakeFolder(dir + "/x.LRM");
  for (const std::string& path : {dir + "/x.LRM", dir + "/missing.LRM"}) {
    auto r = RunCli({"dump", path});
    EXPECT_EQ(r.exitCode, 1) << path;
    EXPECT_NE(r.err.find("无法打开文件"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
    // render refuses both as well, with status 1.
    EXPECT_EQ(RunCli({"render", path, "--view", "front", "-o", dir + "/o.pdf"}).exitCode, 1);
  }
}

// A .pic with the form's stem is picked up as its photo. Unlike --photo, which is refused with
// status 1 in the table test below, a sidecar that does not decode is only a warning: fill and
// render both exit 0.
TEST(BadInput, BrokenPhotoSidecarGivesAnEmptyPicture) {
  const std::string dir = testsupport::MakeTempDir();
  WriteFileBytes(dir + "/f.LRM", ReadFileBytes(kSample));
  WriteFileBytes(dir + "/f.pic", Garbage(5000, 3));
  auto r = RunCli({"fill", dir + "/f.LRM", "--view", "front"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The picture is still listed in fill's JSON, with 0 bytes.
  EXPECT_NE(r.out.find("\"name\": \"Picture1\", \"kind\": \"picture\", \"bytes\": 0"), std::string::npos) << r.out;
  // The warning names the sidecar's path, followed by a full-width colon and the reason.
  const std::string warning = "warning: " + dir + "/f.pic：照片不是能解码的图片";
  EXPECT_NE(r.err.find(warning), std::string::npos) << r.err;
  r = RunCli({"render", dir + "/f.LRM", "--view", "front", "-o", dir + "/f.pdf"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.err.find(warning), std::string::npos) << r.err;
}

// Each settings file is passed to fill by --settings. Garbage, a file with no sections, section
// names in UTF-8 and a blank file are refused with status 1. A value that cannot be used only
// warns and falls back to the default.
TEST(BadInput, LayoutSettingsFiles) {
  const std::string dir = testsupport::MakeTempDir();
  struct Case {
    const char* name;
    std::string bytes;
    int exitCode;
    const char* message;
  } cases[] = {
      {"garbage", Garbage(8192, 4), 1,
       " 不是版面设置：没有 [A4简历]、[A4登记表]、[B5简历]、[A4页边距]、[B5页边距] 中的任何一节"},
      {"huge", std::string(20u << 20, 'x') + "\n[A4\xBC\xF2\xC0\xFA]\nLine1=24,11\n", 0, nullptr},
      {"no_sections", "Line1=1,2\n", 1,
       " 不是版面设置：没有 [A4简历]、[A4登记表]、[B5简历]、[A4页边距]、[B5页边距] 中的任何一节"},
      {"utf8_sections", "[A4简历]\nLine1=24,11\n", 1, " 的节名是 UTF-8 编码的；设置文件应是 GBK 编码的"},
      {"empty", " \r\n", 1, " 是空的"},
      {"bad_pair: the default is used, as the editor uses it", "[A4\xBC\xF2\xC0\xFA]\r\nLine1=24,11pt\r\n", 0,
       " 中有无法使用的值，已改用默认值：\n第 2 行 [A4简历] Line1=24,11pt：应为两个整数“行数,字号”"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Text after ':' only describes the case; the file takes the part before it, so "bad_pair: the
    // default..." is written as bad_pair.ini.
    const std::string path = dir + "/" + std::string(c.name).substr(0, std::string(c.name).find(':')) + ".ini";
    WriteFileBytes(path, c.bytes);
    auto r = RunCli({"fill", kSample, "--view", "front", "--settings", path});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    if (c.message) {
      // Status 0 with a message means a warning line. Status 1 means a refusal prefixed by
      // "rosterpad-cli fill: ". Either way the message follows 设置文件 and the path.
      const std::string said = c.exitCode == 0 ? "warning: " : "rosterpad-cli fill: ";
      EXPECT_NE(r.err.find(said + "设置文件 " + path + c.message), std::string::npos) << r.err;
    } else {
      // Only the huge case has no message: 20u << 20 = 20,971,520 bytes of x followed by a section
      // header and a Line1 entry load with nothing on standard error, so size alone is no reason
      // to refuse.
      EXPECT_EQ(r.err, "");
    }
  }
  // A settings file that does not exist is refused like any missing file.
  ExpectResult(RunCli({"fill", kSample, "--view", "front", "--settings", dir + "/none.ini"}),
               {1, {CannotOpen(dir + "/none.ini", kMissing)}, ""});
}

TEST(BadInput, Templates) {
  const std::string dir = testsupport::MakeTempDir();
  const std::string front = ReadFileBytes(kTemplates + "/RMSPBA_A4.fr3");
  // Each call overwrites the same template file in a private Data folder, so every case sees only
  // its own template. It then fills the sample's front view with it.
  auto useFront = [&](const std::string& bytes) {
    MakeFolder(dir + "/Data");
    WriteFileBytes(dir + "/Data/RMSPBA_A4.fr3", bytes);
    return RunCli({"fill", kSample, "--view", "front", "--data", dir + "/Data"});
  };

  // Half the shipped template; the failure must name the template file in either output or error.
  auto truncated = useFront(front.substr(0, front.size() / 2));
  EXPECT_EQ(truncated.exitCode, 1);
  EXPECT_NE((truncated.out + truncated.err).find("RMSPBA_A4.fr3"), std::string::npos) << truncated.err;

  // A picture where the fillers expect the age memo.
  std::string wrongKind = front;
  const std::string picture = "<TfrxPictureView Name=\"Picture1\"";
  // ASSERT stops the test here if the shipped template has no object starting this way to rename.
  const size_t age = wrongKind.find(picture);
  ASSERT_NE(age, std::string::npos);
  wrongKind.replace(age, picture.size(), "<TfrxPictureView Name=\"MemoAGE\"");
  auto wrong = useFront(wrongKind);
  EXPECT_EQ(wrong.exitCode, 1);
  // The filler stops at the bad cast and reports it in the JSON on standard output, exiting 1.
  // Fields filled before it stay in the output.
  EXPECT_NE(wrong.out.find("\"error\": \"Invalid class typecast\""), std::string::npos) << wrong.out;
  EXPECT_NE(wrong.out.find("\"name\": \"MemoCSNY\""), std::string::npos) << "written before the error\n" << wrong.out;
  // The test expects none of these in the output, because filling stopped at MemoAGE before any of
  // them was written.
  for (const char* unwritten : {"\"name\": \"MemoAGE\"", "\"frxDBDatasetMaina0134\"", "\"Picture1\"", "\"Rich1\""}) {
    EXPECT_EQ(wrong.out.find(unwritten), std::string::npos) << unwritten << " was not written\n" << wrong.out;
  }

  // Ten thousand objects: loads, fills and renders.
  std::string big = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?><TfrxReport><TfrxDataPage Name=\"D\"/>"
                    "<TfrxReportPage Name=\"P\"><TfrxPageHeader Name=\"H\" Height=\"1000\">";
  // 10,000 memos, each 6 wide and 9 high, in 100 columns and 100 rows. For example, i = 250 sits
  // at Left 300 (50 × 6) and Top 18 (2 × 9).
  for (int i = 0; i < 10000; ++i) {
    big += "<TfrxMemoView Name=\"M" + std::to_string(i) + "\" Left=\"" + std::to_string(i % 100 * 6) + "\" Top=\"" +
           std::to_string(i / 100 * 9) + "\" Width=\"6\" Height=\"9\" Text=\"" + std::to_string(i) + "\"/>";
  }
  // A memo under the main dataset's field name, so the fill has a place for the name that the
  // check below expects.
  big += "<TfrxMemoView Name=\"frxDBDatasetMainA0101\" Width=\"50\" Height=\"10\"/></TfrxPageHeader></TfrxReportPage></TfrxReport>";
  auto many = useFront(big);
  EXPECT_EQ(many.exitCode, 0) << many.err;
  EXPECT_NE(many.out.find("\"text\": \"陈思远\""), std::string::npos);
  // render with the same large template must also produce its PDF.
  EXPECT_EQ(RunCli({"render", kSample, "--view", "front", "--data", dir + "/Data", "-o", dir + "/many.pdf"}).exitCode,
            0);
}

// A pipe (or socket, or device) given as any file a command reads is refused at once with the
// reason, never read or waited on: no one ever writes into these pipes, so a reader that opened
// one would wait until RunCli kills it. In a folder given to roster or batch it is one failure.
TEST(BadInput, WhatIsNotARegularFileIsRefusedAtOnce) {
  // Needs named pipes; the macro skips the test where POSIX file kinds are not available.
  ROSTERPAD_SKIP_WITHOUT_POSIX_FILES();
  const std::string dir = testsupport::MakeTempDir();
  MakeFolder(dir + "/Data");
  MakeFolder(dir + "/forms");
  WriteFileBytes(dir + "/forms/a.LRM", ReadFileBytes(kSample));
  // Each pipe takes the name of a file some command reads: a form, a record, a template, a photo,
  // settings, the data folder's front template, and a form inside the folder that roster and batch
  // walk.
  for (const char* name : {"/p.LRM", "/p.json", "/p.fr3", "/p.pic", "/p.ini", "/Data/RMSPBA_A4.fr3", "/forms/p.LRM"}) {
    ASSERT_TRUE(MakeFifo(dir + name)) << name;
  }
  // The common stem; each case appends its extension.
  const std::string fifo = dir + "/p";
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string message;  // in standard error
  } cases[] = {
      {"form", {"dump", fifo + ".LRM"}, "无法打开文件: " + fifo + ".LRM: 不是普通文件"},
      {"form to render", {"render", fifo + ".LRM", "--view", "front", "-o", dir + "/o.pdf"},
       "无法打开文件: " + fifo + ".LRM: 不是普通文件"},
      {"record", {"import", fifo + ".json", "-o", dir + "/o.LRM"}, "无法打开文件: " + fifo + ".json: 不是普通文件"},
      {"template", {"template", fifo + ".fr3"}, "无法打开文件: " + fifo + ".fr3: 不是普通文件"},
      {"template of the data folder", {"render", kSample, "--view", "front", "--data", dir + "/Data", "-o", dir + "/o.pdf"},
       "无法打开文件: " + dir + "/Data/RMSPBA_A4.fr3: 不是普通文件"},
      {"photo", {"render", kSample, "--view", "front", "--photo", fifo + ".pic", "-o", dir + "/o.pdf"},
       "无法打开文件: " + fifo + ".pic: 不是普通文件"},
      {"layout settings", {"render", kSample, "--view", "front", "--settings", fifo + ".ini", "-o", dir + "/o.pdf"},
       "无法打开文件: " + fifo + ".ini: 不是普通文件"},
      {"form in a roster", {"roster", dir + "/forms", "-o", dir + "/roster.csv"},
       "FAILED p.LRM: 无法打开文件: " + dir + "/forms/p.LRM: 不是普通文件"},
      {"form in a batch", {"batch", dir + "/forms", "-o", dir + "/out"},
       "FAILED p.LRM: 无法打开文件: " + dir + "/forms/p.LRM: 不是普通文件"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = RunCli(c.args);
    // Status 1 with the reason, rather than a kill by RunCli, shows the pipe was refused without
    // being opened for reading.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // batch still rendered the good a.LRM beside the pipe, and roster still listed it.
  EXPECT_EQ(ReadFileBytes(dir + "/out/a.pdf").substr(0, 5), "%PDF-") << "the batch went on past the pipe";
  EXPECT_NE(ReadFileBytes(dir + "/roster.csv").find("陈思远"), std::string::npos) << "the roster lists the form";
}

}  // namespace

namespace {

// The bytes of the file, CRC-32 as PNG chunks carry it.
std::uint32_t Crc32(const std::string& bytes) {
  // A bitwise CRC with no table: the register starts with all bits set and is inverted at the end,
  // and each byte is XORed in and then shifted out one bit at a time.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // XORed in only in that case, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string BigEndian(std::uint32_t v) {
  // Most significant byte first; each cast keeps the low 8 bits of its shift, so 0x01020304 gives
  // the bytes 01 02 03 04.
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string PngChunk(const std::string& type, const std::string& data) {
  // A chunk is its data length, its type, its data, then a CRC over the type and data only, not
  // the length.
  return BigEndian(static_cast<std::uint32_t>(data.size())) + type + data + BigEndian(Crc32(type + data));
}

// The start of a PNG of width × height pixels: its header says the size, its pixels never come.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
  // Signature, IHDR, a two-byte IDAT and IEND. The size is readable from the header alone, which
  // is what lets the tool report 40000×40000 before any pixel is decoded.
  return std::string("\x89PNG\r\n\x1A\n", 8) +
         PngChunk("IHDR", BigEndian(width) + BigEndian(height) + std::string("\x08\x02\x00\x00\x00", 5)) +
         PngChunk("IDAT", std::string("\x78\x9C", 2)) + PngChunk("IEND", "");
}

// The sample with its fields changed by `change`.
std::string SampleWith(void (*change)(rp::TRmspbRecord&)) {
  // Parses the sample, applies the change, and re-encodes the record, so only the fields `change`
  // touches differ in meaning.
  rp::TRmspbRecord record = rp::ParseLrmBytes(ReadFileBytes(kSample));
  change(record);
  return rp::FormatLrmBytes(record);
}

// The sample cut after its 10th field and the comma that follows it.
std::string TruncatedSample() {
  const std::string bytes = ReadFileBytes(kSample);
  size_t pos = 0;
  // Twenty quotes enclose the first ten quoted fields. pos ends just past the 20th quote, and
  // substr(0, pos + 1) also keeps the comma after it. This is the file that gives "只有 10 个栏目".
  for (int quote = 0; quote < 20; ++quote) pos = bytes.find('"', pos) + 1;
  return bytes.substr(0, pos + 1);
}

// The files of the table, made once in a fresh folder.
struct BadFiles {
  // A default member initialiser runs before the constructor body, so the folder exists when the
  // files below are written.
  std::string dir = testsupport::MakeTempDir();
  std::string Path(const std::string& name) const { return dir + "/" + name; }

  // Writes every file once per BadFiles object; only EveryCommandTellsWhatIsWrongAndWhere
  // constructs one.
  BadFiles() {
    WriteFileBytes(Path("good.LRM"), ReadFileBytes(kSample));
    WriteFileBytes(Path("empty.LRM"), "");
    WriteFileBytes(Path("truncated.LRM"), TruncatedSample());
    // UTF-8 text without any quote, which is refused as 没有带引号的栏目.
    WriteFileBytes(Path("utf8.LRM"), "陈思远 男 1968.05 汉族\n");
    // Every text field re-encoded to UTF-8 through ForEachRecordText, so the file keeps the form's
    // shape but has the wrong encoding.
    WriteFileBytes(Path("utf8form.LRM"), SampleWith([](rp::TRmspbRecord& r) {
                     rp::ForEachRecordText(r, [](const std::string&, std::string& value, rp::FieldStorage) {
                       value = rp::Utf8(value);
                     });
                   }));
    // A name made of bytes that are not GBK; fill keeps the form and warns about the 姓名 field.
    WriteFileBytes(Path("notgbk.LRM"), SampleWith([](rp::TRmspbRecord& r) { r.Name = "\xFF\xFE"; }));
    // A birth date that is not in 年.月 form, which fill and render refuse.
    WriteFileBytes(Path("date.LRM"), SampleWith([](rp::TRmspbRecord& r) { r.Csny = rp::Gbk("1968年5月"); }));
    // Index 2 is the third family member, which the message reports as 第 3 行.
    WriteFileBytes(Path("family_date.LRM"), SampleWith([](rp::TRmspbRecord& r) { r.CYCSNY[2] = rp::Gbk("不详"); }));
    // A work date holding an escape sequence, which every message must show escaped.
    WriteFileBytes(Path("control_date.LRM"), SampleWith([](rp::TRmspbRecord& r) { r.GZSJ = "19\x1B[2J"; }));
    WriteFileBytes(Path("empty.json"), "");
    WriteFileBytes(Path("empty.fr3"), "");
    const std::string front = ReadFileBytes(kTemplates + "/RMSPBA_A4.fr3");
    WriteFileBytes(Path("truncated.fr3"), front.substr(0, front.size() / 2));
    WriteFileBytes(Path("garbage.jpg"), Garbage(5000, 5));
    WriteFileBytes(Path("empty.jpg"), "");
    // Claims 40000 × 40000 = 1,600,000,000 pixels, beyond the 50-million limit the refusal states.
    WriteFileBytes(Path("huge.png"), PngHeader(40000, 40000));
    WriteFileBytes(Path("empty.ini"), "");
    WriteFileBytes(Path("garbage.ini"), Garbage(8192, 6));
    // For each kind of input, a folder and a link to a target that does not exist, each carrying
    // that kind's extension.
    for (const char* ext : {"LRM", "json", "fr3", "jpg", "ini"}) {
      MakeFolder(Path(std::string("folder.") + ext));
      MakeSymlink("nowhere", Path(std::string("dangling.") + ext));
    }
    MakeFifo(Path("fifo.LRM"));
    // One folder per kind of bad form, beside a good one, for batch and roster.
    for (const char* kind : {"empty", "truncated", "utf8", "notgbk", "date", "control_date"}) {
      const std::string folder = Path(std::string("forms_") + kind);
      MakeFolder(folder);
      WriteFileBytes(folder + "/a.LRM", ReadFileBytes(kSample));
      // Reads the bad file written above, so these folders must be made after those files.
      WriteFileBytes(folder + "/bad.LRM", ReadFileBytes(Path(std::string(kind) + ".LRM")));
    }
    MakeFolder(Path("forms_dangling"));
    WriteFileBytes(Path("forms_dangling/a.LRM"), ReadFileBytes(kSample));
    // Here the dangling link is the folder's bad entry, so the folder walk meets it rather than a
    // command opening it by name.
    MakeSymlink("nowhere", Path("forms_dangling/bad.LRM"));
    // An empty form named 干部.LRM in GBK bytes, as a Windows zip archive names it.
    MakeFolder(Path("forms_gbk"));
    WriteFileBytes(Path("forms_gbk/a.LRM"), ReadFileBytes(kSample));
    // An empty file named with the GBK stem, so the expected FAILED line must show the decoded
    // name.
    WriteFileBytes(Path("forms_gbk/" + kGbkStem + ".LRM"), "");
  }
};

}  // namespace

// Every command × every kind of bad input that applies to it. The pipe rows of the commands other
// than fill are in WhatIsNotARegularFileIsRefusedAtOnce; the unreadable files in the test below.
TEST(BadInput, EveryCommandTellsWhatIsWrongAndWhere) {
  ROSTERPAD_SKIP_WITHOUT_POSIX_FILES();
  // Built once; rows only read these files, apart from the outputs cleared by RunFresh and
  // RemoveTree.
  const BadFiles f;
  const auto p = [&](const std::string& name) { return f.Path(name); };
  const std::string pdf = p("out.pdf"), outDir = p("out"), csv = p("roster.csv");
  const std::string birth = "出生年月：'1968年5月' 不是 年.月，例如 1985.03";
  const std::string notGbk = "栏目 姓名（Name） 含有不是 GBK 编码的字节";
  const std::string notSettings = " 不是版面设置：没有 [A4简历]、[A4登记表]、[B5简历]、[A4页边距]、[B5页边距] 中的任何一节";
  // TruncatedSample keeps ten fields, hence this count.
  const std::string tooFewFields = "只有 10 个栏目，任免审批表有 31 个";
  const std::string notDecoded = "：不是能解码的图片";
  // Argument builders with options appended after the fixed ones: front(form, {"--photo", x})
  // gives fill form --view front --photo x.
  const auto front = [&](const std::string& form, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"fill", form, "--view", "front"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const auto render = [&](const std::string& form, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"render", form, "--view", "both", "-o", pdf};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const auto batch = [&](const std::string& folder, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"batch", folder, "-o", outDir};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  // Rows grouped by command. Rows that quote a message without its command prefix accept any
  // prefix. Rows with status 0 are warnings where output is still made, and rows naming pdf,
  // outDir or csv must leave that path absent.
  const struct {
    const char* what;
    std::vector<std::string> args;
    Expected expected;
  } rows[] = {
      // dump
      {"dump: missing", {"dump", p("missing.LRM")}, {1, {CannotOpen(p("missing.LRM"), kMissing)}, ""}},
      {"dump: dangling link", {"dump", p("dangling.LRM")}, {1, {CannotOpen(p("dangling.LRM"), kMissing)}, ""}},
      {"dump: folder", {"dump", p("folder.LRM")}, {1, {CannotOpen(p("folder.LRM"), kFolder)}, ""}},
      {"dump: empty", {"dump", p("empty.LRM")}, {1, {NotAForm(p("empty.LRM"), "文件是空的")}, ""}},
      {"dump: truncated, read as far as it goes",
       {"dump", p("truncated.LRM")},
       {0, {"rosterpad-cli dump: warning: " + Damaged(p("truncated.LRM"), tooFewFields)}, ""}},
      {"dump: UTF-8 text", {"dump", p("utf8.LRM")}, {1, {NotAForm(p("utf8.LRM"), "没有带引号的栏目")}, ""}},
      {"dump: a name in GBK bytes, shown decoded",
       {"dump", p(kGbkStem + "-missing.LRM")}, {1, {CannotOpen(p("干部-missing.LRM"), kMissing)}, ""}},
      {"dump: a name neither UTF-8 nor GBK, its bad bytes as \\xNN",
       {"dump", p("张\xFF.LRM")}, {1, {CannotOpen(p("张\\xFF.LRM"), kMissing)}, ""}},
      {"dump: control characters in the name",
       {"dump", p("a\x1B[31m\n.LRM")},
       {1, {CannotOpen(p("a\\x1B[31m\\x0A.LRM"), kMissing)}, ""}},
      // import
      {"import: missing", {"import", p("missing.json"), "-o", p("o.LRM")},
       {1, {CannotOpen(p("missing.json"), kMissing)}, p("o.LRM")}},
      {"import: dangling link", {"import", p("dangling.json"), "-o", p("o.LRM")},
       {1, {CannotOpen(p("dangling.json"), kMissing)}, p("o.LRM")}},
      {"import: folder", {"import", p("folder.json"), "-o", p("o.LRM")},
       {1, {CannotOpen(p("folder.json"), kFolder)}, p("o.LRM")}},
      {"import: empty", {"import", p("empty.json"), "-o", p("o.LRM")},
       {1, {"rosterpad-cli import: " + p("empty.json") + ":1: not valid JSON"}, p("o.LRM")}},
      // fill: the form
      {"fill: missing", front(p("missing.LRM")), {1, {"rosterpad-cli fill: " + CannotOpen(p("missing.LRM"), kMissing)}, ""}},
      {"fill: dangling link", front(p("dangling.LRM")), {1, {CannotOpen(p("dangling.LRM"), kMissing)}, ""}},
      {"fill: folder", front(p("folder.LRM")), {1, {CannotOpen(p("folder.LRM"), kFolder)}, ""}},
      {"fill: pipe", front(p("fifo.LRM")), {1, {CannotOpen(p("fifo.LRM"), "不是普通文件")}, ""}},
      {"fill: empty", front(p("empty.LRM")), {1, {NotAForm(p("empty.LRM"), "文件是空的")}, ""}},
      {"fill: truncated", front(p("truncated.LRM")), {1, {Damaged(p("truncated.LRM"), tooFewFields)}, ""}},
      {"fill: UTF-8 text", front(p("utf8.LRM")), {1, {NotAForm(p("utf8.LRM"), "没有带引号的栏目")}, ""}},
      {"fill: a field not GBK is filled, with a warning",
       front(p("notgbk.LRM")), {0, {"warning: " + p("notgbk.LRM") + "：" + notGbk}, ""}},
      {"fill: a form saved in UTF-8 is refused, never printed garbled",
       front(p("utf8form.LRM")),
       {1, {"rosterpad-cli fill: " + p("utf8form.LRM") + " 是 UTF-8 编码的，任免审批表文件是 GBK 编码的（"}, ""}},
      {"fill: an argument in GBK bytes", front(p("good.LRM"), {kGbkStem}), {1, {"unexpected argument '干部'"}, ""}},
      // fill: photo and settings
      {"fill: photo not a picture", front(p("good.LRM"), {"--photo", p("garbage.jpg")}),
       {1, {"rosterpad-cli fill: 无法使用照片 " + p("garbage.jpg") + notDecoded}, ""}},
      {"fill: empty photo", front(p("good.LRM"), {"--photo", p("empty.jpg")}),
       {1, {"无法使用照片 " + p("empty.jpg") + notDecoded}, ""}},
      {"fill: photo of 1600 megapixels", front(p("good.LRM"), {"--photo", p("huge.png")}),
       {1, {"无法使用照片 " + p("huge.png") + "：有 40000×40000 像素，超过 5000 万像素"}, ""}},
      {"fill: photo missing", front(p("good.LRM"), {"--photo", p("missing.jpg")}),
       {1, {CannotOpen(p("missing.jpg"), kMissing)}, ""}},
      {"fill: photo a folder", front(p("good.LRM"), {"--photo", p("folder.jpg")}),
       {1, {CannotOpen(p("folder.jpg"), kFolder)}, ""}},
      {"fill: photo a dangling link", front(p("good.LRM"), {"--photo", p("dangling.jpg")}),
       {1, {CannotOpen(p("dangling.jpg"), kMissing)}, ""}},
      {"fill: empty settings", front(p("good.LRM"), {"--settings", p("empty.ini")}),
       {1, {"rosterpad-cli fill: 设置文件 " + p("empty.ini") + " 是空的"}, ""}},
      {"fill: garbage settings", front(p("good.LRM"), {"--settings", p("garbage.ini")}),
       {1, {"设置文件 " + p("garbage.ini") + notSettings}, ""}},
      {"fill: settings a folder", front(p("good.LRM"), {"--settings", p("folder.ini")}),
       {1, {CannotOpen(p("folder.ini"), kFolder)}, ""}},
      {"fill: settings a dangling link", front(p("good.LRM"), {"--settings", p("dangling.ini")}),
       {1, {CannotOpen(p("dangling.ini"), kMissing)}, ""}},
      // fill: dates, on stderr as well as in the JSON
      {"fill: date", front(p("date.LRM")), {1, {"rosterpad-cli fill: " + birth + "\n"}, ""}},
      {"fill: a family member's date",
       {"fill", p("family_date.LRM"), "--view", "register"},
       {1, {"rosterpad-cli fill: 家庭成员第 3 行的出生日期：'不详' 不是 年.月，例如 1985.03"}, ""}},
      {"fill: a date holding control characters", front(p("control_date.LRM")),
       {1, {"rosterpad-cli fill: 参加工作时间：'19\\x1B[2J' 不是 年.月，例如 1985.03"}, ""}},
      // render
      {"render: missing", render(p("missing.LRM")), {1, {CannotOpen(p("missing.LRM"), kMissing)}, pdf}},
      {"render: dangling link", render(p("dangling.LRM")), {1, {CannotOpen(p("dangling.LRM"), kMissing)}, pdf}},
      {"render: folder", render(p("folder.LRM")), {1, {CannotOpen(p("folder.LRM"), kFolder)}, pdf}},
      {"render: empty", render(p("empty.LRM")),
       {1, {"rosterpad-cli render: " + NotAForm(p("empty.LRM"), "文件是空的")}, pdf}},
      {"render: truncated", render(p("truncated.LRM")), {1, {Damaged(p("truncated.LRM"), tooFewFields)}, pdf}},
      {"render: UTF-8 text", render(p("utf8.LRM")), {1, {NotAForm(p("utf8.LRM"), "没有带引号的栏目")}, pdf}},
      {"render: photo not a picture", render(p("good.LRM"), {"--photo", p("garbage.jpg")}),
       {1, {"无法使用照片 " + p("garbage.jpg") + notDecoded}, pdf}},
      {"render: photo of 1600 megapixels", render(p("good.LRM"), {"--photo", p("huge.png")}),
       {1, {"无法使用照片 " + p("huge.png") + "：有 40000×40000 像素"}, pdf}},
      {"render: garbage settings", render(p("good.LRM"), {"--settings", p("garbage.ini")}),
       {1, {"设置文件 " + p("garbage.ini") + notSettings}, pdf}},
      {"render: date", render(p("date.LRM")), {1, {"rosterpad-cli render: " + birth + "\n"}, pdf}},
      // batch: the folder, each kind of bad form beside a good one, the options
      {"batch: missing folder", batch(p("missing")), {1, {"not a folder: " + p("missing")}, outDir}},
      {"batch: a file for the folder", batch(p("good.LRM")), {1, {"not a folder: " + p("good.LRM")}, outDir}},
      {"batch: empty form", batch(p("forms_empty")), {1, {NotAForm(p("forms_empty/bad.LRM"), "文件是空的")}, ""}},
      {"batch: truncated form", batch(p("forms_truncated")),
       {1, {Damaged(p("forms_truncated/bad.LRM"), tooFewFields)}, ""}},
      {"batch: UTF-8 text", batch(p("forms_utf8")), {1, {NotAForm(p("forms_utf8/bad.LRM"), "没有带引号的栏目")}, ""}},
      {"batch: dangling link", batch(p("forms_dangling")),
       {1, {CannotOpenOneLine(p("forms_dangling/bad.LRM"), kDangling)}, ""}},
      {"batch: a field not GBK", batch(p("forms_notgbk")),
       {0, {"warning: " + p("forms_notgbk/bad.LRM") + "：" + notGbk}, ""}},
      {"batch: date", batch(p("forms_date")), {1, {"bad.LRM: " + birth}, ""}},
      {"batch: a form named in GBK bytes", batch(p("forms_gbk")),
       {1, {"FAILED 干部.LRM: " + NotAForm(p("forms_gbk/干部.LRM"), "文件是空的")}, ""}},
      {"batch: an argument in GBK bytes", batch(p("forms_gbk"), {kGbkStem}),
       {1, {"unexpected argument '干部'"}, outDir}},
      {"batch: photo not a picture", batch(p("forms_notgbk"), {"--photo", p("garbage.jpg")}),
       {1, {"无法使用照片 " + p("garbage.jpg") + notDecoded}, ""}},
      {"batch: garbage settings", batch(p("forms_notgbk"), {"--settings", p("garbage.ini")}),
       {1, {"设置文件 " + p("garbage.ini") + notSettings}, ""}},
      // roster: a form that cannot be read keeps its row and is listed as a failure
      {"roster: missing folder", {"roster", p("missing"), "-o", csv}, {1, {"not a folder: " + p("missing")}, csv}},
      {"roster: a file for the folder", {"roster", p("good.LRM"), "-o", csv}, {1, {"not a folder: " + p("good.LRM")}, csv}},
      {"roster: empty form", {"roster", p("forms_empty"), "-o", csv},
       {1, {"FAILED bad.LRM: " + NotAForm(p("forms_empty/bad.LRM"), "文件是空的")}, ""}},
      {"roster: truncated form", {"roster", p("forms_truncated"), "-o", csv},
       {1, {Damaged(p("forms_truncated/bad.LRM"), tooFewFields)}, ""}},
      {"roster: UTF-8 text", {"roster", p("forms_utf8"), "-o", csv},
       {1, {NotAForm(p("forms_utf8/bad.LRM"), "没有带引号的栏目")}, ""}},
      {"roster: dangling link", {"roster", p("forms_dangling"), "-o", csv},
       {1, {CannotOpenOneLine(p("forms_dangling/bad.LRM"), kDangling)}, ""}},
      {"roster: a field not GBK", {"roster", p("forms_notgbk"), "-o", csv}, {0, {"warning: bad.LRM: " + notGbk}, ""}},
      {"roster: a date is listed as written", {"roster", p("forms_date"), "-o", csv},
       {0, {"warning: bad.LRM: 出生年月 “1968年5月” 不是年月，按原样列出"}, ""}},
      {"roster: a date holding control characters", {"roster", p("forms_control_date"), "-o", csv},
       {0, {"warning: bad.LRM: 参加工作时间 “19\\x1B[2J” 不是年月，按原样列出"}, ""}},
      {"roster: a form named in GBK bytes", {"roster", p("forms_gbk"), "-o", csv},
       {1, {"FAILED 干部.LRM: " + NotAForm(p("forms_gbk/干部.LRM"), "文件是空的")}, ""}},
      {"roster: an argument in GBK bytes", {"roster", p("forms_gbk"), "-o", csv, kGbkStem},
       {1, {"unexpected argument '干部'"}, csv}},
      {"render: an argument in GBK bytes", render(p("good.LRM"), {kGbkStem}), {1, {"unexpected argument '干部'"}, pdf}},
      // the command itself
      {"an unknown command holding control characters", {"x\x1B[2J"},
       {1, {"rosterpad-cli: unknown command 'x\\x1B[2J'"}, ""}},
      {"an unknown command in GBK bytes", {kGbkStem}, {1, {"rosterpad-cli: unknown command '干部'"}, ""}},
      // template
      {"template: missing", {"template", p("missing.fr3")}, {1, {CannotOpen(p("missing.fr3"), kMissing)}, ""}},
      {"template: dangling link", {"template", p("dangling.fr3")},
       {1, {CannotOpen(p("dangling.fr3"), kMissing)}, ""}},
      {"template: folder", {"template", p("folder.fr3")}, {1, {CannotOpen(p("folder.fr3"), kFolder)}, ""}},
      {"template: empty", {"template", p("empty.fr3")},
       {1, {"rosterpad-cli template: 无法读取模板文件: " + p("empty.fr3") + ", 第 1 行: not an XML file: no element"}, ""}},
      {"template: truncated", {"template", p("truncated.fr3")},
       {1, {"rosterpad-cli template: 无法读取模板文件: " + p("truncated.fr3") + ", 第 "}, ""}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    RemoveTree(outDir);  // batch leaves the PDFs of an earlier row alone and would skip its forms
    // RunFresh clears the row's notWritten path before running.
    ExpectResult(RunFresh(row.args, row.expected), row.expected);
  }
}

// A file the user may not read, given to each command, is refused naming it and the reason.
TEST(BadInput, UnreadableFilesAreRefusedNamingTheFile) {
  ROSTERPAD_SKIP_WITHOUT_POSIX_FILES();
  ROSTERPAD_RUN_UNPRIVILEGED_WHEN_ROOT();  // root reads every file
  const std::string dir = testsupport::MakeTempDir();
  const auto unreadable = [&](const std::string& name, const std::string& bytes) {
    const std::string path = dir + "/" + name;
    WriteFileBytes(path, bytes);
    // Mode 0 removes every permission, so opening fails with permission denied for anyone but
    // root.
    SetMode(path, 0);
    return path;
  };
  // Every file has usable content, so permission is the only reason any of them can be refused.
  const std::string form = unreadable("form.LRM", ReadFileBytes(kSample));
  const std::string json = unreadable("form.json", "{}");
  const std::string fr3 = unreadable("t.fr3", ReadFileBytes(kTemplates + "/RMSPBA_A4.fr3"));
  const std::string photo = unreadable("p.jpg", ReadFileBytes(ROSTERPAD_FIXTURES_DIR "/photo_sample.jpg"));
  const std::string ini = unreadable("z.ini", "[A4\xBC\xF2\xC0\xFA]\r\nLine1=24,11\r\n");
  MakeFolder(dir + "/forms");
  // batch and roster each get one readable form beside the unreadable one and must report only
  // b.LRM.
  WriteFileBytes(dir + "/forms/a.LRM", ReadFileBytes(kSample));
  const std::string inFolder = unreadable("forms/b.LRM", ReadFileBytes(kSample));
  // The reason each refusal must name.
  const char kDenied[] = "没有权限";
  const struct {
    const char* what;
    std::vector<std::string> args;
    Expected expected;
  } rows[] = {
      {"dump", {"dump", form}, {1, {CannotOpen(form, kDenied)}, ""}},
      {"import", {"import", json, "-o", dir + "/o.LRM"}, {1, {CannotOpen(json, kDenied)}, dir + "/o.LRM"}},
      {"fill", {"fill", form, "--view", "front"}, {1, {CannotOpen(form, kDenied)}, ""}},
      {"render", {"render", form, "--view", "front", "-o", dir + "/o.pdf"}, {1, {CannotOpen(form, kDenied)}, dir + "/o.pdf"}},
      {"render's photo", {"render", kSample, "--view", "front", "--photo", photo, "-o", dir + "/o.pdf"},
       {1, {CannotOpen(photo, kDenied)}, dir + "/o.pdf"}},
      {"render's settings", {"render", kSample, "--view", "front", "--settings", ini, "-o", dir + "/o.pdf"},
       {1, {CannotOpen(ini, kDenied)}, dir + "/o.pdf"}},
      {"batch", {"batch", dir + "/forms", "-o", dir + "/out"}, {1, {CannotOpenOneLine(inFolder, kDenied)}, ""}},
      {"roster", {"roster", dir + "/forms", "-o", dir + "/r.csv"}, {1, {CannotOpenOneLine(inFolder, kDenied)}, ""}},
      {"template", {"template", fr3}, {1, {CannotOpen(fr3, kDenied)}, ""}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row's output, where it has one, must be absent after the refusal.
    ExpectResult(RunFresh(row.args, row.expected), row.expected);
  }
}
