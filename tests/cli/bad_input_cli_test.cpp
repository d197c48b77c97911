// Bad input of every kind gives a clear message or an empty field: never a crash or a hang.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>
#include <string>
#include <vector>

#include "support/cli_runner.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::RunCli;
using testsupport::WriteFileBytes;

const std::string kSample = ROSTERPAD_FIXTURES_DIR "/render_sample.LRM";
const std::string kTemplates = ROSTERPAD_SOURCE_DIR "/templates";

std::string Garbage(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (auto& b : bytes) b = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Exit 0, or 1 with a message: never a signal, never a silent failure.
void ExpectHandled(const testsupport::CliResult& r, const std::string& what) {
  EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << what << ": exit " << r.exitCode << "\n" << r.err;
  if (r.exitCode == 1) {
    EXPECT_FALSE(r.err.empty() && r.out.find("\"error\"") == std::string::npos) << what << ": no message";
  }
}

TEST(BadInput, FormsOfEveryKind) {
  const std::string dir = testsupport::MakeTempDir();
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"garbage", Garbage(4096, 1)},
      {"fifty_megabytes", Garbage(50u << 20, 2)},
      {"only_quotes", std::string(10000, '"')},
      {"invalid_gbk", "\"\x81\",\"\xFF\xFE\",\"\x80\x80\x80\",\"1985.\x81\"\r\n"},
      {"unterminated", "\"" + std::string(100000, 'x')},
  };
  for (const auto& c : cases) {
    const std::string path = dir + "/" + c.name + ".LRM";
    WriteFileBytes(path, c.bytes);
    ExpectHandled(RunCli({"dump", path}), std::string("dump ") + c.name);
    for (const char* view : {"front", "back", "register"}) {
      ExpectHandled(RunCli({"fill", path, "--view", view}), std::string("fill ") + c.name + " " + view);
    }
    ExpectHandled(RunCli({"render", path, "--view", "both", "-o", dir + "/out.pdf"}),
                  std::string("render ") + c.name);
  }
  mkdir((dir + "/x.LRM").c_str(), 0700);
  for (const std::string& path : {dir + "/x.LRM", dir + "/missing.LRM"}) {
    auto r = RunCli({"dump", path});
    EXPECT_EQ(r.exitCode, 1) << path;
    EXPECT_NE(r.err.find("无法打开文件"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
    EXPECT_EQ(RunCli({"render", path, "--view", "front", "-o", dir + "/o.pdf"}).exitCode, 1);
  }
}

TEST(BadInput, BrokenPhotoSidecarGivesAnEmptyPicture) {
  const std::string dir = testsupport::MakeTempDir();
  WriteFileBytes(dir + "/f.LRM", ReadFileBytes(kSample));
  WriteFileBytes(dir + "/f.pic", Garbage(5000, 3));
  auto r = RunCli({"fill", dir + "/f.LRM", "--view", "front"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("\"name\": \"Picture1\", \"kind\": \"picture\", \"bytes\": 0"), std::string::npos) << r.out;
  EXPECT_EQ(RunCli({"render", dir + "/f.LRM", "--view", "front", "-o", dir + "/f.pdf"}).exitCode, 0);
}

TEST(BadInput, LayoutSettingsFiles) {
  const std::string dir = testsupport::MakeTempDir();
  struct Case {
    const char* name;
    std::string bytes;
    int exitCode;
    const char* message;
  } cases[] = {
      {"garbage", Garbage(8192, 4), 0, nullptr},
      {"huge", std::string(20u << 20, 'x') + "\n[A4简历]\nLine1=24,11\n", 0, nullptr},
      {"no_sections", "Line1=1,2\n", 0, nullptr},
      {"bad_pair", "[A4\xBC\xF2\xC0\xFA]\r\nLine1=24,11pt\r\n", 1, "[A4简历] Line1=24,11pt：应为两个整数“行数,字号”"},
  };
  for (const auto& c : cases) {
    WriteFileBytes(dir + "/" + c.name + ".ini", c.bytes);
    auto r = RunCli({"fill", kSample, "--view", "front", "--settings", dir + "/" + c.name + ".ini"});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.err;
    if (c.message) EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_EQ(RunCli({"fill", kSample, "--view", "front", "--settings", dir + "/none.ini"}).exitCode, 1);
}

TEST(BadInput, Templates) {
  const std::string dir = testsupport::MakeTempDir();
  const std::string front = ReadFileBytes(kTemplates + "/RMSPBA_A4.fr3");
  auto useFront = [&](const std::string& bytes) {
    mkdir((dir + "/Data").c_str(), 0700);
    WriteFileBytes(dir + "/Data/RMSPBA_A4.fr3", bytes);
    return RunCli({"fill", kSample, "--view", "front", "--data", dir + "/Data"});
  };

  auto truncated = useFront(front.substr(0, front.size() / 2));
  EXPECT_EQ(truncated.exitCode, 1);
  EXPECT_NE((truncated.out + truncated.err).find("RMSPBA_A4.fr3"), std::string::npos) << truncated.err;

  // A picture where the fillers expect the age memo.
  std::string wrongKind = front;
  const std::string picture = "<TfrxPictureView Name=\"Picture1\"";
  const size_t age = wrongKind.find(picture);
  ASSERT_NE(age, std::string::npos);
  wrongKind.replace(age, picture.size(), "<TfrxPictureView Name=\"MemoAGE\"");
  auto wrong = useFront(wrongKind);
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_NE(wrong.out.find("\"error\": \"Invalid class typecast\""), std::string::npos) << wrong.out;
  EXPECT_NE(wrong.out.find("\"name\": \"MemoCSNY\""), std::string::npos) << "written before the error\n" << wrong.out;
  for (const char* unwritten : {"\"name\": \"MemoAGE\"", "\"frxDBDatasetMaina0134\"", "\"Picture1\"", "\"Rich1\""}) {
    EXPECT_EQ(wrong.out.find(unwritten), std::string::npos) << unwritten << " was not written\n" << wrong.out;
  }

  // Ten thousand objects: loads, fills and renders.
  std::string big = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?><TfrxReport><TfrxDataPage Name=\"D\"/>"
                    "<TfrxReportPage Name=\"P\"><TfrxPageHeader Name=\"H\" Height=\"1000\">";
  for (int i = 0; i < 10000; ++i) {
    big += "<TfrxMemoView Name=\"M" + std::to_string(i) + "\" Left=\"" + std::to_string(i % 100 * 6) + "\" Top=\"" +
           std::to_string(i / 100 * 9) + "\" Width=\"6\" Height=\"9\" Text=\"" + std::to_string(i) + "\"/>";
  }
  big += "<TfrxMemoView Name=\"frxDBDatasetMainA0101\" Width=\"50\" Height=\"10\"/></TfrxPageHeader></TfrxReportPage></TfrxReport>";
  auto many = useFront(big);
  EXPECT_EQ(many.exitCode, 0) << many.err;
  EXPECT_NE(many.out.find("\"text\": \"陈思远\""), std::string::npos);
  EXPECT_EQ(RunCli({"render", kSample, "--view", "front", "--data", dir + "/Data", "-o", dir + "/many.pdf"}).exitCode,
            0);
}

// A pipe (or socket, or device) given as any file a command reads is refused at once with the
// reason, never read or waited on: no one ever writes into these pipes, so a reader that opened
// one would wait until RunCli kills it. In a folder given to roster or batch it is one failure.
TEST(BadInput, WhatIsNotARegularFileIsRefusedAtOnce) {
  const std::string dir = testsupport::MakeTempDir();
  mkdir((dir + "/Data").c_str(), 0700);
  mkdir((dir + "/forms").c_str(), 0700);
  WriteFileBytes(dir + "/forms/a.LRM", ReadFileBytes(kSample));
  for (const char* name : {"/p.LRM", "/p.json", "/p.fr3", "/p.pic", "/p.ini", "/Data/RMSPBA_A4.fr3", "/forms/p.LRM"}) {
    ASSERT_EQ(mkfifo((dir + name).c_str(), 0600), 0) << name;
  }
  const std::string fifo = dir + "/p";
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string message;  // in standard error
  } cases[] = {
      {"form", {"dump", fifo + ".LRM"}, "无法打开文件: " + fifo + ".LRM\n不是普通文件"},
      {"form to render", {"render", fifo + ".LRM", "--view", "front", "-o", dir + "/o.pdf"},
       "无法打开文件: " + fifo + ".LRM\n不是普通文件"},
      {"record", {"import", fifo + ".json", "-o", dir + "/o.LRM"}, "无法打开文件: " + fifo + ".json\n不是普通文件"},
      {"template", {"template", fifo + ".fr3"}, "无法打开文件: " + fifo + ".fr3 不是普通文件"},  // on one line
      {"template of the data folder", {"render", kSample, "--view", "front", "--data", dir + "/Data", "-o", dir + "/o.pdf"},
       "无法打开文件: " + dir + "/Data/RMSPBA_A4.fr3\n不是普通文件"},
      {"photo", {"render", kSample, "--view", "front", "--photo", fifo + ".pic", "-o", dir + "/o.pdf"},
       "无法打开文件: " + fifo + ".pic\n不是普通文件"},
      {"layout settings", {"render", kSample, "--view", "front", "--settings", fifo + ".ini", "-o", dir + "/o.pdf"},
       "无法打开文件: " + fifo + ".ini\n不是普通文件"},
      {"form in a roster", {"roster", dir + "/forms", "-o", dir + "/roster.csv"},
       "FAILED p.LRM: 无法打开文件: " + dir + "/forms/p.LRM: 不是普通文件"},
      {"form in a batch", {"batch", dir + "/forms", "-o", dir + "/out"},
       "FAILED p.LRM: 无法打开文件: " + dir + "/forms/p.LRM: 不是普通文件"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = RunCli(c.args);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_EQ(ReadFileBytes(dir + "/out/a.pdf").substr(0, 5), "%PDF-") << "the batch went on past the pipe";
  EXPECT_NE(ReadFileBytes(dir + "/roster.csv").find("陈思远"), std::string::npos) << "the roster lists the form";
}

}  // namespace
