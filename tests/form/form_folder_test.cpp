// The listing of a folder's forms (form/roster/form_folder.h) that batch, roster and the editor's
// folder commands share: every entry named like a form is listed once, readable or with the
// reason it cannot be read; names are kept as the bytes they are; links to folders are followed,
// each real folder once.
#include "form/roster/form_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/io/file_bytes.h"
#include "core/io/rosterpad_error.h"
#include "support/scratch_dir.h"
#include "support/test_file_system.h"

namespace report {
namespace {

// "干部" in GBK: not valid UTF-8, as a Windows zip archive names the file.
const std::string kGbkName = "\xB8\xC9\xB2\xBF.LRM";

void Write(const std::string& path, const std::string& bytes = "\"x\"") {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// root/
//   a.LRM  干部.LRM (GBK bytes)  notes.txt  dangling.LRM -> nowhere  pipe.LRM (FIFO)  locked.LRM (mode 0)
//   sub/b.lrm  sub/loop -> root  sub/again -> ../sub  sub/odd.LRM/ (a folder)  sub/odd.LRM/d.LRM
//   linked -> ../elsewhere        (elsewhere/c.Lrm, outside the root)
std::string MakeTree(const std::string& base) {
  const std::string root = base + "/root";
  for (const std::string& d : {root, root + "/sub", root + "/sub/odd.LRM", base + "/elsewhere"}) mkdir(d.c_str(), 0755);
  Write(root + "/a.LRM");
  Write(root + "/" + kGbkName);
  Write(root + "/notes.txt");
  Write(root + "/sub/b.lrm");
  Write(root + "/sub/odd.LRM/d.LRM");
  Write(base + "/elsewhere/c.Lrm");
  Write(root + "/locked.LRM");
  chmod((root + "/locked.LRM").c_str(), 0);
  EXPECT_EQ(symlink((base + "/nowhere.LRM").c_str(), (root + "/dangling.LRM").c_str()), 0);
  EXPECT_EQ(mkfifo((root + "/pipe.LRM").c_str(), 0600), 0);
  EXPECT_EQ(symlink(root.c_str(), (root + "/sub/loop").c_str()), 0);
  EXPECT_EQ(symlink("../sub", (root + "/sub/again").c_str()), 0);
  EXPECT_EQ(symlink("../elsewhere", (root + "/linked").c_str()), 0);
  return root;
}

TEST(FormFolder, ListsEveryEntryNamedLikeAFormOnceWithTheReasonItCannotBeRead) {
  const std::string base = testsupport::ScratchDir("form-folder");
  const std::string root = MakeTree(base);
  const FormFolderListing listing = ListFormFolder(root);

  const struct {
    std::string relative;
    const char* failure;  // empty: readable; else a text the reason holds
  } expected[] = {
      {"a.LRM", ""},
      {"dangling.LRM", "符号链接指向的文件不存在"},
      {"linked/c.Lrm", ""},
      {"locked.LRM", "没有权限"},
      {"pipe.LRM", "不是普通文件"},
      {"sub/b.lrm", ""},
      {"sub/odd.LRM", "这是一个文件夹"},
      {"sub/odd.LRM/d.LRM", ""},
      {kGbkName, ""},
  };
  const bool root_user = geteuid() == 0;
  std::map<std::string, const FormFile*> got;
  for (const FormFile& f : listing.Forms) {
    EXPECT_TRUE(got.emplace(f.Relative, &f).second) << f.Relative << " listed twice";
  }
  for (const auto& e : expected) {
    SCOPED_TRACE(e.relative);
    const auto it = got.find(e.relative);
    ASSERT_NE(it, got.end()) << "not listed";
    const FormFile& f = *it->second;
    EXPECT_EQ(f.Path, root + "/" + e.relative);
    if (e.relative == "locked.LRM" && root_user) continue;  // root may read it: checked below
    if (*e.failure == '\0') {
      EXPECT_EQ(f.Failure, "");
      EXPECT_NO_THROW(rp::ReadFileBytes(f.Path)) << "a listed form is read by its bytes";
    } else {
      EXPECT_NE(f.Failure.find(e.failure), std::string::npos) << f.Failure;
      EXPECT_EQ(f.Failure.rfind("无法打开文件: " + f.Path + ": ", 0), 0u) << "names the file: " << f.Failure;
    }
  }
  EXPECT_EQ(listing.Forms.size(), std::size(expected)) << "each once; notes.txt and the folders are no forms";
  for (std::size_t i = 1; i < listing.Forms.size(); ++i) {
    EXPECT_LT(listing.Forms[i - 1].Relative, listing.Forms[i].Relative) << "sorted by path";
  }
  // sub/loop leads back to the root and sub/again to sub itself: both seen, neither entered again.
  EXPECT_EQ(listing.Repeated, (std::vector<std::string>{"sub/again", "sub/loop"}));
  EXPECT_EQ(listing.Folders.size(), 4u) << "root, sub, sub/odd.LRM and elsewhere";
}

TEST(FormFolder, AnUnreadableFileIsAFailureForAnyoneButRoot) {
  ROSTERPAD_RUN_UNPRIVILEGED_WHEN_ROOT();  // root reads a file of mode 0
  const std::string base = testsupport::ScratchDir("form-folder");
  Write(base + "/locked.LRM");
  chmod((base + "/locked.LRM").c_str(), 0);
  const FormFolderListing listing = ListFormFolder(base);
  ASSERT_EQ(listing.Forms.size(), 1u);
  EXPECT_NE(listing.Forms[0].Failure.find("没有权限"), std::string::npos) << listing.Forms[0].Failure;
}

TEST(FormFolder, ARelativeFolderIsJoinedOnceAndAMissingOneRaises) {
  const std::string base = testsupport::ScratchDir("form-folder");
  mkdir((base + "/rel").c_str(), 0755);
  mkdir((base + "/rel/sub").c_str(), 0755);
  Write(base + "/rel/sub/x.LRM");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(base.c_str()), 0);
  for (const std::string dir : {"rel", "rel/", "./rel"}) {
    SCOPED_TRACE(dir);
    const FormFolderListing listing = ListFormFolder(dir);
    ASSERT_EQ(listing.Forms.size(), 1u);
    EXPECT_EQ(listing.Forms[0].Relative, "sub/x.LRM");
    EXPECT_EQ(listing.Forms[0].Failure, "");
    EXPECT_NO_THROW(rp::ReadFileBytes(listing.Forms[0].Path)) << listing.Forms[0].Path;
  }
  EXPECT_THROW(ListFormFolder("missing"), rp::FileError);
  EXPECT_THROW(ListFormFolder("rel/sub/x.LRM"), rp::FileError) << "a file is no folder";
  ASSERT_EQ(chdir(cwd), 0);
}

TEST(FormFolder, AFolderThatCannotBeListedIsAFailureNotASilentGap) {
  ROSTERPAD_RUN_UNPRIVILEGED_WHEN_ROOT();  // root lists a folder of mode 0
  const std::string base = testsupport::ScratchDir("form-folder");
  mkdir((base + "/closed").c_str(), 0755);
  Write(base + "/closed/x.LRM");
  chmod((base + "/closed").c_str(), 0);
  const FormFolderListing listing = ListFormFolder(base);
  chmod((base + "/closed").c_str(), 0755);
  ASSERT_EQ(listing.Forms.size(), 1u);
  EXPECT_EQ(listing.Forms[0].Relative, "closed/");
  EXPECT_NE(listing.Forms[0].Failure.find("无法读取文件夹"), std::string::npos) << listing.Forms[0].Failure;
}

// Folders nested deeper than the longest path the system takes (PATH_MAX, 4096 bytes on Linux):
// made and removed through folder handles, since no path reaches them.
class DeepFolders {
 public:
  // `levels` folders of `nameLength` bytes each below `base`, a form in every one.
  DeepFolders(const std::string& base, int levels, std::size_t nameLength) : base_(base) {
    int dir = open(base.c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < levels && dir >= 0; ++level) {
      const std::string name = std::to_string(level) + std::string(nameLength - std::to_string(level).size(), 'd');
      const int form = openat(dir, "f.LRM", O_WRONLY | O_CREAT, 0644);
      EXPECT_EQ(write(form, "\"x\"", 3), 3);
      close(form);
      EXPECT_EQ(mkdirat(dir, name.c_str(), 0755), 0) << level;
      const int next = openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY);
      close(dir);
      dir = next;
      names_.push_back(name);
    }
    if (dir >= 0) close(dir);
  }
  ~DeepFolders() { Remove(open(base_.c_str(), O_RDONLY | O_DIRECTORY), 0); }

 private:
  void Remove(int dir, std::size_t level) {
    if (dir < 0) return;
    unlinkat(dir, "f.LRM", 0);
    if (level < names_.size()) {
      Remove(openat(dir, names_[level].c_str(), O_RDONLY | O_DIRECTORY), level + 1);
      unlinkat(dir, names_[level].c_str(), AT_REMOVEDIR);
    }
    close(dir);
  }
  std::string base_;
  std::vector<std::string> names_;
};

TEST(FormFolder, FormsDeeperThanTheLongestPathAreFailuresWithTheReasonNotLeftOut) {
  const std::string base = testsupport::ScratchDir("form-folder");
  const int levels = 24;
  const DeepFolders deep(base, levels, 200);  // 24 * 201 bytes: past 4096 at the 20th level or so
  const FormFolderListing listing = ListFormFolder(base);
  int readable = 0, tooDeep = 0;
  for (const FormFile& f : listing.Forms) {
    if (f.Failure.empty()) {
      ++readable;
      EXPECT_LT(f.Path.size(), 4096u) << "listed as readable";
      EXPECT_NO_THROW(rp::ReadFileBytes(f.Path));
    } else {
      ++tooDeep;
      EXPECT_NE(f.Failure.find("文件名或路径太长"), std::string::npos) << f.Failure;
    }
  }
  EXPECT_GT(readable, 10);
  // The first folder past the limit is a failure: the forms in it are not silently left out.
  EXPECT_GE(tooDeep, 1);
  EXPECT_EQ(readable + tooDeep, static_cast<int>(listing.Forms.size()));
}

TEST(FormFolder, DisplayPathShowsGbkNamesAndEscapesWhatCannotBeShown) {
  const struct {
    std::string bytes;
    const char* shown;
  } cases[] = {
      {"a/b.LRM", "a/b.LRM"},
      {"干部/表.LRM", "干部/表.LRM"},
      {kGbkName, "干部.LRM"},
      {"x\xFF\xFE.LRM", "x\\xFF\\xFE.LRM"},
      {"line\nbreak\x1B.LRM", "line\\x0Abreak\\x1B.LRM"},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayPath(c.bytes).toStdString(), c.shown) << c.shown;
}

}  // namespace
}  // namespace report
