// rosterpad-cli batch: every form of a folder to a PDF under the output folder and nowhere else,
// whatever form the folder is named in; failures and renamings reported.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "core/io/gbk.h"
#include "support/cli_runner.h"
#include "support/pdf_checks.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::CheckedPdfText;
using testsupport::RunCli;
using testsupport::WriteFileBytes;

const std::string kSample = ROSTERPAD_FIXTURES_DIR "/render_sample.LRM";

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// The sample form with another person's name.
std::string SampleNamed(const char* name) {
  std::string bytes = ReadFileBytes(kSample);
  const std::string old = rp::Gbk("陈思远");
  const size_t at = bytes.find(old);
  if (at == std::string::npos) throw std::runtime_error("the sample has no name to replace");
  return bytes.replace(at, old.size(), rp::Gbk(name));
}

// Every PDF file under `dir`, as paths relative to `dir`.
void FindPdfs(const std::string& dir, const std::string& prefix, std::set<std::string>& found) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (lstat((dir + "/" + name).c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      FindPdfs(dir + "/" + name, prefix + name + "/", found);
    } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0) {
      found.insert(prefix + name);
    }
  }
  closedir(d);
}

// root/work/src holds a.LRM, a.lrm, "a (2).LRM" and sub/b.LRM; root/work/other is empty;
// root/link is a symbolic link to root/work/src.
std::string MakeTree() {
  const std::string root = testsupport::MakeTempDir();
  for (const char* d : {"/work", "/work/src", "/work/src/sub", "/work/other"}) mkdir((root + d).c_str(), 0700);
  WriteFileBytes(root + "/work/src/a.LRM", SampleNamed("甲一"));
  WriteFileBytes(root + "/work/src/a.lrm", SampleNamed("乙二"));
  WriteFileBytes(root + "/work/src/a (2).LRM", SampleNamed("丙三"));
  WriteFileBytes(root + "/work/src/sub/b.LRM", SampleNamed("丁四"));
  if (symlink((root + "/work/src").c_str(), (root + "/link").c_str()) != 0) {
    throw std::runtime_error("cannot make a symbolic link");
  }
  return root;
}

TEST(BatchCli, WritesOnlyUnderTheOutputFolderWhateverFormTheFolderHas) {
  struct Case {
    const char* workingDir;  // relative to the tree's root
    std::string dir;         // as given on the command line; "@" stands for the root
    const char* outDir;      // as given
    const char* outFromRoot;
  } cases[] = {
      {"work/other", "../src", "out", "work/other/out"},
      {"work", "src", "bout", "work/bout"},
      {"work", "src/", "trailing", "work/trailing"},
      {"work", "./src/../src", "dotted", "work/dotted"},
      {"work/src", ".", "../dot", "work/dot"},
      {"work/src", ".", "inside", "work/src/inside"},
      {"work/src/sub", "..", "up", "work/src/sub/up"},
      {"work/other", "@/work/src", "abs", "work/other/abs"},
      {"work/other", "../../link", "linked", "work/other/linked"},
      {"work/other", "../src", "@/absout", "absout"},
  };
  const std::set<std::string> expected = {"a.pdf", "a (2).pdf", "a (3).pdf", "sub/b.pdf"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("in ") + c.workingDir + ": batch " + c.dir + " -o " + c.outDir);
    const std::string root = MakeTree();
    auto atRoot = [&root](std::string path) { return path[0] == '@' ? root + path.substr(1) : path; };
    const auto r = RunCli({"batch", atRoot(c.dir), "-o", atRoot(c.outDir)}, root + "/" + c.workingDir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "batch: 4 forms, 4 done, 0 failed, 1 renamed")) << r.out;
    EXPECT_TRUE(Contains(r.out, "renamed: a.lrm -> a (3).pdf")) << r.out;

    std::set<std::string> everywhere;
    FindPdfs(root, "", everywhere);
    std::set<std::string> wanted;
    for (const std::string& pdf : expected) wanted.insert(std::string(c.outFromRoot) + "/" + pdf);
    EXPECT_EQ(everywhere, wanted);
  }
}

TEST(BatchCli, FormsThatShareAPdfNameEachGetTheirOwn) {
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

TEST(BatchCli, RendersEveryFormGoesOnPastFailuresAndSaysSo) {
  const std::string dir = testsupport::MakeTempDir();
  const std::string in = dir + "/in", out = dir + "/out";
  mkdir(in.c_str(), 0700);
  mkdir((in + "/sub").c_str(), 0700);
  const std::string sample = ReadFileBytes(kSample);
  WriteFileBytes(in + "/a.LRM", sample);
  WriteFileBytes(in + "/sub/b.lrm", sample);
  std::string bad = "\"x\",\"\",\"85\"";  // a birth year-month without its month, in a whole form
  for (int field = 4; field <= 31; ++field) bad += ",\"\"";
  WriteFileBytes(in + "/bad.Lrm", bad + "\r\n");
  WriteFileBytes(in + "/notes.txt", "not a form");
  auto r = RunCli({"batch", in, "-o", out});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Contains(r.out, "batch: 3 forms, 2 done, 1 failed, 0 renamed")) << r.out;
  EXPECT_TRUE(Contains(r.err, "FAILED bad.Lrm: 出生年月：'85' 不是 年.月，例如 1985.03")) << r.err;
  EXPECT_EQ(ReadFileBytes(out + "/a.pdf").substr(0, 5), "%PDF-");
  const std::string text = CheckedPdfText(out + "/sub/b.pdf");
  EXPECT_TRUE(Contains(text, "陈思远"));
  EXPECT_TRUE(Contains(text, "周一诺")) << "both sides in one PDF";
  EXPECT_THROW(ReadFileBytes(out + "/bad.pdf"), std::runtime_error);

  auto empty = RunCli({"batch", in + "/sub/none", "-o", out});
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_TRUE(Contains(empty.err, "not a folder")) << empty.err;
}

}  // namespace
