// The INI reader over GBK bytes: sections, keys, blanks, line ends, letter case, files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/io/gbk.h"
#include "core/ini_file.h"
#include "core/io/rosterpad_error.h"
#include "support/scratch_dir.h"

namespace {

using report::IniFile;
namespace fs = std::filesystem;

// Blanks and tabs around keys and values are trimmed; a key that is present but empty returns ""
// instead of the default, and an absent key or section returns the default.
TEST(IniFile, ReadsValuesAndDefaults) {
  // Lines end in CRLF here, with GBK section and key names.
  IniFile ini = IniFile::FromBytes(
      rp::Gbk("[A4简历]\r\nLine1=40,12\r\nLine2=\r\nLine3 =  30,9 \t\r\n\tLine4\t=\t33,8\r\n"
              "[A4页边距]\r\n左=25.5\r\n"));
  EXPECT_EQ(ini.ReadString(rp::Gbk("A4简历"), "Line1", "x"), "40,12");
  EXPECT_EQ(ini.ReadString(rp::Gbk("A4简历"), "Line2", "27,10"), "");  // present and empty
  // "Line3 =  30,9 \t" reads as "30,9": the blanks before '=' and the blanks and tab after the
  // value are dropped.
  EXPECT_EQ(ini.ReadString(rp::Gbk("A4简历"), "Line3", "x"), "30,9");
  EXPECT_EQ(ini.ReadString(rp::Gbk("A4简历"), "Line4", "x"), "33,8");
  EXPECT_EQ(ini.ReadString(rp::Gbk("A4简历"), "Line5", "100,7"), "100,7");  // absent
  EXPECT_EQ(ini.ReadString(rp::Gbk("A4页边距"), rp::Gbk("左"), "26"), "25.5");
  EXPECT_EQ(ini.ReadString(rp::Gbk("A4页边距"), rp::Gbk("右"), "18"), "18");
  EXPECT_EQ(ini.ReadString(rp::Gbk("B5页边距"), rp::Gbk("左"), "26"), "26");  // absent section
  // Find tells an absent key (no value) from an empty one (""), which ReadString cannot.
  EXPECT_FALSE(ini.Find(rp::Gbk("A4简历"), "Line5"));
  EXPECT_EQ(ini.Find(rp::Gbk("A4简历"), "Line2"), std::optional<std::string>(""));
}

// Section and key names match whatever their ASCII case, but the whole name must match: "Section"
// does not find "Section A".
TEST(IniFile, MatchesNamesWithoutRegardToAsciiCase) {
  IniFile ini = IniFile::FromBytes("[Section A]\nLine1=a\nKEY=b\n");
  EXPECT_EQ(ini.ReadString("SECTION a", "line1", ""), "a");
  EXPECT_EQ(ini.ReadString("section A", "Key", ""), "b");
  EXPECT_TRUE(ini.HasSection("SeCtIoN a"));
  EXPECT_FALSE(ini.HasSection("Section"));
}

TEST(IniFile, ComparesDoubleByteCharactersAsTheyAre) {
  // "\x81\x41" and "\x81\x61" are two different GBK characters whose second bytes are the ASCII
  // codes of "A" and "a": folding them would make them the same name.
  IniFile ini = IniFile::FromBytes("[S]\n\x81\x41=upper\n\x81\x61=lower\n");
  EXPECT_EQ(ini.ReadString("s", "\x81\x41", ""), "upper");
  EXPECT_EQ(ini.ReadString("s", "\x81\x61", ""), "lower");
  EXPECT_EQ(report::FoldAsciiCase("AB\x81\x41Z"), "ab\x81\x41z");
}

TEST(IniFile, SectionNameMayHoldADoubleByteCharacterEndingInABracket) {
  // "\x81\x5D" is one GBK character whose second byte is the code of "]".
  IniFile ini = IniFile::FromBytes("[X\x81\x5DY] trailing text\nk=v\n");
  EXPECT_EQ(ini.SectionNames(), std::vector<std::string>{"X\x81\x5DY"});
  // The lowercase x and y still match; the double-byte pair between them is compared unchanged.
  EXPECT_EQ(ini.ReadString("x\x81\x5Dy", "K", ""), "v");
}

TEST(IniFile, LineEndsAndLayout) {
  // Mixed layout: a key before any section, a comment, a line without '=', an empty key, repeated
  // keys, a reopened section and a last line with no line end.
  const std::string bytes =
      "orphan=before any section\n"
      "[One]\r\n"
      "; a=comment\r\n"
      "no equals sign\n"
      "=empty key\n"
      "a=1\n"
      "b=x=y\r\n"
      "a=second a\n"
      "  [ Two ]  \n"
      "c=3\r\n"
      "[ONE]\n"
      "a=third a\n"
      "d=4";  // no line end at the end of the file
  IniFile ini = IniFile::FromBytes(bytes);
  // "[ONE]" reopens the first section instead of adding one, the name keeps its first spelling,
  // and "  [ Two ]  " is trimmed to "Two".
  EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"One", "Two"}));
  using Values = std::vector<std::pair<std::string, std::string>>;
  // The first "a" wins over both later ones, the value is split at the first '=', and the last
  // line is read although no line end follows it.
  EXPECT_EQ(ini.SectionValues("one"), (Values{{"a", "1"}, {"b", "x=y"}, {"d", "4"}}));
  EXPECT_EQ(ini.SectionValues("two"), (Values{{"c", "3"}}));
  EXPECT_EQ(ini.SectionValues("three"), Values{});
  // A line starting with ';' gives no key.
  EXPECT_EQ(ini.ReadString("One", "; a", "none"), "none");
  // A key before any section belongs to no section.
  EXPECT_EQ(ini.ReadString("One", "orphan", "none"), "none");
}

// Empty text, bare line ends and blanks alone all give no sections and every default.
TEST(IniFile, EmptyInputHasNoSections) {
  for (const char* bytes : {"", "\n", "\r\n\r\n", "   \t"}) {
    IniFile ini = IniFile::FromBytes(bytes);
    EXPECT_TRUE(ini.SectionNames().empty());
    EXPECT_EQ(ini.ReadString("a", "b", "d"), "d");
  }
}

// TearDown gives the owner full rights back before removing the folder, so a test that took rights
// away can still be cleaned up; the error_code overloads keep cleanup from throwing.
class IniFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::ScratchDir("rosterpad-ini");
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = (dir_ / name).string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the path is used.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  fs::path dir_;
};

TEST_F(IniFileOnDisk, LoadsAFile) {
  std::string path = Write("Zolv.ini", rp::Gbk("[B5简历]\r\nLine1=18,11\r\n"));
  IniFile ini = IniFile::Load(path);
  EXPECT_TRUE(ini.found());
  EXPECT_EQ(ini.ReadString(rp::Gbk("B5简历"), "LINE1", ""), "18,11");
}

// A missing file and a missing folder both give found() false and every default, without throwing.
TEST_F(IniFileOnDisk, AMissingFileGivesEveryDefault) {
  for (const std::string& path : {(dir_ / "absent.ini").string(), (dir_ / "no" / "such.ini").string()}) {
    IniFile ini = IniFile::Load(path);
    EXPECT_FALSE(ini.found());
    EXPECT_EQ(ini.ReadString("a", "b", "default"), "default");
  }
}

// A folder at the path cannot be read as a file and raises FileError naming that path.
TEST_F(IniFileOnDisk, AFileThatCannotBeReadRaisesFileError) {
  std::string path = (dir_ / "folder.ini").string();
  fs::create_directory(path);
  try {
    IniFile::Load(path);
    ADD_FAILURE() << "a folder was read as a file";
  } catch (const rp::FileError& e) {
    EXPECT_EQ(e.path(), path);
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
}

TEST_F(IniFileOnDisk, AFileWithoutReadPermissionRaisesFileError) {
  std::string path = Write("locked.ini", "[a]\nb=c\n");
  fs::permissions(path, fs::perms::none);
  // Some users can read the file even without permission bits, and then the error cannot be
  // provoked, so the test is skipped.
  if (access(path.c_str(), R_OK) == 0) GTEST_SKIP() << "running with rights that read any file";
  EXPECT_THROW(IniFile::Load(path), rp::FileError);
}

}  // namespace
