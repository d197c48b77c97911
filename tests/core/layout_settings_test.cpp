// The layout settings file: defaults, the pair rule, margins, values that cannot be used (their
// defaults kept, named with their lines), and the parameter editor's checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <string>

#include "core/io/gbk.h"
#include "core/ini_file.h"
#include "core/layout_settings.h"
#include "core/io/rosterpad_error.h"
#include "support/scratch_dir.h"

namespace report {
// Shows a table as its runs of equal sizes, "1-24:11 25-27:10 ...".
void PrintTo(const FontSizeTable& table, std::ostream* os) {
  // Prints each run of equal sizes as "first-last:size " so that a failing comparison shows tables
  // readably; gtest finds this PrintTo because it sits in the table's namespace. For example, the
  // default A4 résumé table prints as "1-24:11 25-27:10 28-30:9 31-33:8 34-100:7 ".
  int first = FontSizeTable::kFirstEntry;
  for (int k = first; k <= FontSizeTable::kLastEntry; ++k) {
    // The last entry is tested first so that Entry(k + 1) is never asked for 101, which throws.
    if (k == FontSizeTable::kLastEntry || table.Entry(k + 1) != table.Entry(k)) {
      *os << first << "-" << k << ":" << table.Entry(k) << " ";
      first = k + 1;
    }
  }
}
}  // namespace report

namespace {

using report::FontSizeTable;
using report::IniFile;
using report::LayoutSettings;
namespace fs = std::filesystem;

// An inclusive range of entries, first to last, that all take the same size.
struct Range {
  int first, last, size;
};

// Starts from an empty table, whose entries are all 0, and sets the ranges in order, so a later
// range overwrites an earlier one where they overlap.
FontSizeTable TableOf(std::initializer_list<Range> ranges) {
  FontSizeTable table;
  for (const Range& r : ranges) {
    for (int k = r.first; k <= r.last; ++k) table.SetEntry(k, r.size);
  }
  return table;
}

// Each default table covers entries 1 to 100 in five runs, with sizes going down from 11 to 7.
const FontSizeTable kDefaultResumeA4 = TableOf({{1, 24, 11}, {25, 27, 10}, {28, 30, 9}, {31, 33, 8}, {34, 100, 7}});
const FontSizeTable kDefaultRegisterA4 = TableOf({{1, 15, 11}, {16, 18, 10}, {19, 21, 9}, {22, 24, 8}, {25, 100, 7}});
const FontSizeTable kDefaultResumeB5 = TableOf({{1, 18, 11}, {19, 20, 10}, {21, 24, 9}, {25, 28, 8}, {29, 100, 7}});

// Reads settings from GBK INI text written in UTF-8 here.
LayoutSettings Read(const std::string& utf8Ini) {
  // A default-constructed LayoutSettings has all-zero tables (see the unreadable-file test), so
  // any default seen here was filled in by the reader.
  LayoutSettings settings;
  // The INI texts are written in UTF-8 in this source, and Gbk turns them into the GBK bytes the
  // reader expects.
  report::ReadLayoutSettings(IniFile::FromBytes(rp::Gbk(utf8Ini)), settings);
  return settings;
}

// Each equal margin is the mean of left and right: (26 + 18) / 2 = 22.
void ExpectDefaultMargins(const LayoutSettings& s) {
  EXPECT_EQ(s.FLeftMarginA4, 26);
  EXPECT_EQ(s.FRightMarginA4, 18);
  EXPECT_EQ(s.FEqualMarginA4, 22);
  EXPECT_EQ(s.FLeftMarginB5, 26);
  EXPECT_EQ(s.FRightMarginB5, 18);
  EXPECT_EQ(s.FEqualMarginB5, 22);
}

// Each test gets its own scratch folder. TearDown removes it through an error_code, so a failed
// removal does not throw.
class LayoutSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::ScratchDir("rosterpad-zolv");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The file is written in binary mode, so the \r\n line ends reach the reader unchanged.
  std::string WriteZolv(const std::string& utf8Ini) {
    std::string path = (dir_ / "Zolv.ini").string();
    std::ofstream(path, std::ios::binary) << rp::Gbk(utf8Ini);
    return path;
  }
  fs::path dir_;
};

// A missing settings file is not an error: the defaults are filled in.
TEST_F(LayoutSettingsFile, NoFileGivesTheDefaults) {
  LayoutSettings s;
  report::ReadLayoutSettings((dir_ / "Zolv.ini").string(), s);
  EXPECT_EQ(s.FResumeSizeA4, kDefaultResumeA4);
  EXPECT_EQ(s.FRegisterSizeA4, kDefaultRegisterA4);
  EXPECT_EQ(s.FResumeSizeB5, kDefaultResumeB5);
  ExpectDefaultMargins(s);
}

// found() is checked first, because a missing file would also give the defaults and let the test
// pass.
TEST(LayoutSettings, TheShippedFileHoldsTheDefaults) {
  const std::string path = std::string(ROSTERPAD_SOURCE_DIR) + "/resources/Zolv.ini";
  ASSERT_TRUE(IniFile::Load(path).found()) << path;
  LayoutSettings s;
  report::ReadLayoutSettings(path, s);
  EXPECT_EQ(s.FResumeSizeA4, kDefaultResumeA4);
  EXPECT_EQ(s.FRegisterSizeA4, kDefaultRegisterA4);
  EXPECT_EQ(s.FResumeSizeB5, kDefaultResumeB5);
  ExpectDefaultMargins(s);
}

// Section and key names match without regard to case ("a4登记表", "line5"). Line5=100,6 fills entries
// 25 to 100 with 6, because the default Line4 (24,8) leaves the start index at 25.
TEST_F(LayoutSettingsFile, ReadsAFileAndReadingTwiceGivesTheSameResult) {
  std::string path = WriteZolv(
      "[A4简历]\r\nLine1=40,12\r\n[a4登记表]\r\nline5=100,6\r\n[A4页边距]\r\n左=25.5\r\n"
      "[B5页边距]\r\n左=20\r\n右=10\r\n");
  LayoutSettings once;
  report::ReadLayoutSettings(path, once);
  EXPECT_EQ(once.FResumeSizeA4, TableOf({{1, 27, 12}, {28, 30, 9}, {31, 33, 8}, {34, 100, 7}}));
  EXPECT_EQ(once.FRegisterSizeA4, TableOf({{1, 15, 11}, {16, 18, 10}, {19, 21, 9}, {22, 24, 8}, {25, 100, 6}}));
  EXPECT_EQ(once.FResumeSizeB5, kDefaultResumeB5);
  // A4: left 25.5 and default right 18 give (25.5 + 18) / 2 = 21.75. B5: (20 + 10) / 2 = 15.
  EXPECT_EQ(once.FEqualMarginA4, 21.75);
  EXPECT_EQ(once.FEqualMarginB5, 15);
  // The second reading starts from the first one's result and still matches it, so reading resets
  // to the defaults before applying the file instead of adding to what is there.
  LayoutSettings twice = once;
  report::ReadLayoutSettings(path, twice);
  EXPECT_EQ(twice.FResumeSizeA4, once.FResumeSizeA4);
  EXPECT_EQ(twice.FRegisterSizeA4, once.FRegisterSizeA4);
  EXPECT_EQ(twice.FResumeSizeB5, once.FResumeSizeB5);
  EXPECT_EQ(twice.FLeftMarginA4, 25.5);
  EXPECT_EQ(twice.FRightMarginB5, 10);
}

// A folder in the file's place makes the reading throw FileError, and the settings keep even their
// non-default values: the defaults are applied only after the file has been read.
TEST_F(LayoutSettingsFile, AFileThatCannotBeReadChangesNothing) {
  std::string path = (dir_ / "Zolv.ini").string();
  fs::create_directory(path);
  LayoutSettings s;
  s.FResumeSizeA4.SetEntry(5, 3);
  s.FLeftMarginA4 = 1;
  EXPECT_THROW(report::ReadLayoutSettings(path, s), rp::FileError);
  EXPECT_EQ(s.FResumeSizeA4, TableOf({{5, 5, 3}}));
  EXPECT_EQ(s.FLeftMarginA4, 1);
}

// Each LineN value "count,size" fills the entries from the start index to count with size, then
// moves the start index to count + 1. A count below the start index fills nothing and only moves
// the start index back. Line1=40,12 fills 1 to 40, the default Line2 (27,10) moves the start back
// to 28, and Line3 (30,9) refills 28 to 30.
TEST(LayoutSettings, PairsOfASection) {
  const struct {
    const char* name;
    const char* ini;  // section "A4简历" of the file
    FontSizeTable expected;
  } cases[] = {
      {"empty section", "[A4简历]\n", kDefaultResumeA4},
      {"only Line1 with 40,12: Line2's default lies below the start index and moves it back",
       "[A4简历]\nLine1=40,12\n", TableOf({{1, 27, 12}, {28, 30, 9}, {31, 33, 8}, {34, 100, 7}})},
      {"Line1 present and empty: Line2's default fills from entry 1",
       "[A4简历]\nLine1=\n", TableOf({{1, 27, 10}, {28, 30, 9}, {31, 33, 8}, {34, 100, 7}})},
      {"a count above 100 counts as 100",
       "[A4简历]\nLine1=150,7\n", TableOf({{1, 27, 7}, {28, 30, 9}, {31, 33, 8}, {34, 100, 7}})},
      {"lines out of order: the next pair fills from the moved-back start index",
       "[A4简历]\nLine1=30,11\nLine2=20,10\n", TableOf({{1, 20, 11}, {21, 30, 9}, {31, 33, 8}, {34, 100, 7}})},
      {"a value without a comma changes nothing",
       "[A4简历]\nLine1=24\nLine2=27;10\n", TableOf({{1, 30, 9}, {31, 33, 8}, {34, 100, 7}})},
      {"entries no line covers stay 0",
       "[A4简历]\nLine1=10,11\nLine2=20,10\nLine3=30,9\nLine4=40,8\nLine5=50,7\n",
       TableOf({{1, 10, 11}, {11, 20, 10}, {21, 30, 9}, {31, 40, 8}, {41, 50, 7}})},
      {"blanks around the value are dropped, a leading blank of the size is accepted",
       "[A4简历]\nLine1 =  24, 11  \n", kDefaultResumeA4},
      {"hexadecimal counts and sizes", "[A4简历]\nLine1=$18,0xB\n", kDefaultResumeA4},
      {"further keys are ignored", "[A4简历]\nLine0=100,1\nLine6=100,2\n", kDefaultResumeA4},
      {"a count of 0 fills nothing and keeps the start index at 1",
       "[A4简历]\nLine1=0,5\n", TableOf({{1, 27, 10}, {28, 30, 9}, {31, 33, 8}, {34, 100, 7}})},
      {"after a negative count the next range begins at entry 1",
       "[A4简历]\nLine1=-5,5\nLine2=-2,6\n", TableOf({{1, 30, 9}, {31, 33, 8}, {34, 100, 7}})},
  };
  // Only the A4 résumé section is given, so the other two tables must stay at their defaults.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutSettings s = Read(c.ini);
    EXPECT_EQ(s.FResumeSizeA4, c.expected);
    EXPECT_EQ(s.FRegisterSizeA4, kDefaultRegisterA4);
    EXPECT_EQ(s.FResumeSizeB5, kDefaultResumeB5);
  }
}

// B5 Line1=100,5 fills all 100 entries. The default Line2 (20,10) moves the start back to 21, and
// the default Line3 (24,9) overwrites 21 to 24.
TEST(LayoutSettings, SectionsGoToTheirTables) {
  LayoutSettings s = Read("[b5简历]\nLine1=100,5\n[A4登记表]\nLINE1=100,4\n");
  EXPECT_EQ(s.FResumeSizeA4, kDefaultResumeA4);
  EXPECT_EQ(s.FRegisterSizeA4, TableOf({{1, 18, 4}, {19, 21, 9}, {22, 24, 8}, {25, 100, 7}}));
  EXPECT_EQ(s.FResumeSizeB5, TableOf({{1, 20, 5}, {21, 24, 9}, {25, 28, 8}, {29, 100, 7}}));
}

// Only a plain decimal with an optional "+" between 0 and 36 is taken. Anything else keeps the
// default 26, and the equal margin is worked out from whichever left value results.
TEST(LayoutSettings, MarginValues) {
  const struct {
    const char* left;  // value of "左" in "A4页边距", nullptr for no key
    double expected;
  } cases[] = {
      {nullptr, 26}, {"", 26},       {"25.5", 25.5}, {"  30  ", 30}, {"abc", 26},   {"25.5mm", 26},
      {"25,5", 26},  {"1e1", 26},    {"inf", 26},    {"nan", 26},   {"0x1A", 26},  {".5", 0.5},
      {"5.", 5},     {"+7", 7},      {"-3", 26},     {".", 26},     {"1.2.3", 26}, {"- 3", 26},
      {"1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000",
       26},
      // Within the paper: 0 to 36 mm (the form is 174 mm wide on A4's 210 mm).
      {"36", 36},    {"36.5", 26},   {"45", 26},     {"0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left ? c.left : "(absent)");
    std::string ini = "[A4页边距]\n";
    if (c.left) ini += std::string("左=") + c.left + "\n";
    LayoutSettings s = Read(ini);
    EXPECT_EQ(s.FLeftMarginA4, c.expected);
    EXPECT_EQ(s.FRightMarginA4, 18);
    EXPECT_EQ(s.FEqualMarginA4, (c.expected + 18) / 2);
  }
}

// Each unusable value gives one problem, keeps its default, and does not stop the sections after
// it from being read. FLeftMarginA4 is set to 1 beforehand to show that the margin is still reset
// to 26.
TEST(LayoutSettings, AValueThatCannotBeUsedKeepsItsDefaultAndTheRestIsRead) {
  const struct {
    const char* ini;
    const char* key;
    const char* expected;  // the reason named, UTF-8
    FontSizeTable resumeA4, registerA4;
  } cases[] = {
      {"[A4简历]\nLine2=24,11pt\n", "Line2", "应为两个整数“行数,字号”，例如 27,10", kDefaultResumeA4, kDefaultRegisterA4},
      {"[A4登记表]\nLine3=24 ,11\n", "Line3", "应为两个整数“行数,字号”，例如 27,10", kDefaultResumeA4, kDefaultRegisterA4},
      {"[A4登记表]\nLine1=24,11,5\n", "Line1", "应为两个整数“行数,字号”，例如 27,10", kDefaultResumeA4, kDefaultRegisterA4},
      {"[A4简历]\nLine1=,5\n", "Line1", "应为两个整数“行数,字号”，例如 27,10", kDefaultResumeA4, kDefaultRegisterA4},
      {"[A4简历]\nLine1=24,200\n", "Line1", "字号应在 4—72 磅之间", kDefaultResumeA4, kDefaultRegisterA4},
      {"[A4页边距]\n左=26mm\n", "左", "应为毫米数，例如 26", kDefaultResumeA4, kDefaultRegisterA4},
      {"[A4页边距]\n左=45\n", "左", "应在 0—36 毫米之间（A4 纸宽 210 毫米，表格宽 174 毫米）", kDefaultResumeA4,
       kDefaultRegisterA4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    LayoutSettings s;
    s.FLeftMarginA4 = 1;  // left from an earlier reading
    const std::string ini = std::string(c.ini) + "[B5简历]\nLine1=100,9\n[B5页边距]\n右=12\n";
    const auto problems = report::ReadLayoutSettings(IniFile::FromBytes(rp::Gbk(ini)), s);
    ASSERT_EQ(problems.size(), 1u);
    // Key holds the GBK bytes from the file, so it is turned into UTF-8 before the comparison.
    // Expected is already UTF-8.
    EXPECT_EQ(rp::Utf8(problems[0].Key), c.key);
    EXPECT_EQ(problems[0].Expected, c.expected);
    EXPECT_EQ(s.FResumeSizeA4, c.resumeA4);
    EXPECT_EQ(s.FRegisterSizeA4, c.registerA4);
    // B5 Line1=100,9 fills all entries, the default Line2 (20,10) moves the start back to 21, and
    // the default Line3 (24,9) refills 21 to 24 with 9, giving one run of 9 up to 24.
    EXPECT_EQ(s.FResumeSizeB5, TableOf({{1, 24, 9}, {25, 28, 8}, {29, 100, 7}})) << "the sections after it are read";
    EXPECT_EQ(s.FLeftMarginA4, 26);
    EXPECT_EQ(s.FRightMarginA4, 18);
    EXPECT_EQ(s.FLeftMarginB5, 26);
    EXPECT_EQ(s.FRightMarginB5, 12);
  }
}

TEST_F(LayoutSettingsFile, ATypoKeepsTheMarginsAndIsNamedWithFileSectionKeyAndLine) {
  const std::string path = WriteZolv(
      "[A4简历]\r\nLine1=24,11\r\nLine2=27,10pt\r\nLine3=30,9\r\n\r\n[A4页边距]\r\n左=26\r\n右=18\r\n");
  LayoutSettings s;
  const auto problems = report::ReadLayoutSettings(path, s);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].Line, 3);
  EXPECT_DOUBLE_EQ(s.FLeftMarginA4, 26);
  EXPECT_DOUBLE_EQ(s.FRightMarginA4, 18);
  EXPECT_DOUBLE_EQ(s.FLeftMarginB5, 26);
  EXPECT_EQ(s.FResumeSizeA4, kDefaultResumeA4);
  EXPECT_EQ(report::LayoutSettingProblemsMessage(path, problems),
            "设置文件 " + path + " 中有无法使用的值，已改用默认值：\n第 3 行 [A4简历] Line2=27,10pt："
            "应为两个整数“行数,字号”，例如 27,10；已改用默认值 27,10");
}

TEST(LayoutSettings, LinesOfKeysAreFoundAsTheReaderFindsThem) {
  const std::string ini = rp::Gbk("Line1=1,1\n[a4简历]\r\n; Line2=3,3\r\n  line2 = 4,4\nLine2=5,5\n[B5简历]\nLine2=6,6");
  EXPECT_EQ(report::LineOfIniKey(ini, rp::Gbk("A4简历"), "Line2"), 4);
  EXPECT_EQ(report::LineOfIniKey(ini, rp::Gbk("B5简历"), "LINE2"), 7);
  EXPECT_EQ(report::LineOfIniKey(ini, rp::Gbk("A4简历"), "Line1"), 0) << "before any section";
}

// The editor's checks are stricter than the reader. They refuse a fractional margin (25.5), a "$"
// count, a count of 0 and an empty margin, all of which the reader accepts or quietly defaults.
// Keys in sections the program does not read are not checked.
TEST(LayoutSettings, TheParameterEditorsChecks) {
  const struct {
    const char* ini;
    int line;              // 0: no problem
    const char* expected;  // UTF-8
  } cases[] = {
      {"[A4页边距]\n左=26\n右=18\n", 0, ""},
      {"[A4页边距]\n左=36\n", 0, ""},
      {"[A4页边距]\n右=45\n", 2, "应在 0—36 毫米之间（A4 纸宽 210 毫米，表格宽 174 毫米）"},
      {"[B5页边距]\n\n左=37\n", 3, "应在 0—36 毫米之间（B5 纸宽 182 毫米，表格宽 146 毫米）"},
      {"[A4页边距]\n左=25.5\n", 2, "应为整数毫米数，例如 26"},
      {"[A4页边距]\n左=-3\n", 2, "应为整数毫米数，例如 26"},
      {"[A4页边距]\n左=\n", 2, "应为整数毫米数，例如 26"},
      {"[A4简历]\nLine1=24,11\nLine5=100,7\n", 0, ""},
      {"[A4简历]\nLine2=27,10pt\n", 2, "应为两个整数“行数,字号”，例如 27,10"},
      {"[B5简历]\nLine2=$18,10\n", 2, "应为两个整数“行数,字号”，例如 27,10"},
      {"[a4登记表]\nline3=21,3\n", 2, "字号应在 4—72 磅之间"},
      {"[A4登记表]\nLine3=21,73\n", 2, "字号应在 4—72 磅之间"},
      {"[A4登记表]\nLine3=0,9\n", 2, "应为两个整数“行数,字号”，例如 27,10"},
      {"[其他]\n左=999\nLine1=x\n", 0, ""},  // keys the program does not read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    const auto problems = report::CheckLayoutSettingsText(rp::Gbk(c.ini));
    if (c.line == 0) {
      EXPECT_TRUE(problems.empty());
      continue;
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Line, c.line);
    EXPECT_EQ(problems[0].Expected, c.expected);
  }
}

// The built-in default text must equal the shipped file byte for byte and must pass the editor's
// own checks.
TEST(LayoutSettings, TheDefaultTextIsTheShippedFileAndPassesTheChecks) {
  std::ifstream in(ROSTERPAD_SOURCE_DIR "/resources/Zolv.ini", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(report::DefaultLayoutSettingsText(), shipped);
  EXPECT_TRUE(report::CheckLayoutSettingsText(shipped).empty());
}

// start is updated in place. The table is changed only within entries 1 to 100, and where count +
// 1 would overflow the start index becomes 101. For example, start -2147483647 with "2147483647,4"
// fills all 100 entries.
TEST(ApplySizePair, NeverWritesOutsideTheTable) {
  const struct {
    int start;
    const char* value;
    int startAfter;
    FontSizeTable expected;
  } cases[] = {
      {-4, "-2,3", -1, FontSizeTable{}},
      {1, "-2147483648,3", -2147483647, FontSizeTable{}},
      {-2147483647, "2147483647,4", 101, TableOf({{1, 100, 4}})},
      {-10, "1,6", 2, TableOf({{1, 1, 6}})},
      {101, "100,5", 101, FontSizeTable{}},
      {50, "49,5", 50, FontSizeTable{}},
      {50, "50,5", 51, TableOf({{50, 50, 5}})},
  };
  // Each case starts from an empty table, so any entry that is set came from this one call.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + c.value);
    FontSizeTable table;
    int start = c.start;
    report::ApplySizePair(table, start, c.value);
    EXPECT_EQ(start, c.startAfter);
    EXPECT_EQ(table, c.expected);
  }
}

// A value that cannot be converted, including a count beyond int such as 2147483648, throws
// ConversionError before anything is written: both start and the table stay as they were.
TEST(ApplySizePair, AFailingPairChangesNothing) {
  FontSizeTable table = TableOf({{1, 3, 9}});
  for (const char* value : {"abc,5", "5,abc", "5, ", "5,", "2147483648,5"}) {
    int start = 4;
    EXPECT_THROW(report::ApplySizePair(table, start, value), rp::ConversionError) << value;
    EXPECT_EQ(start, 4);
    EXPECT_EQ(table, TableOf({{1, 3, 9}}));
  }
}

// Entries run from 1 to 100. Entry and SetEntry both throw RosterpadError for 0, 101 and -1, and
// the message names the index.
TEST(FontSizeTable, EntriesOneToHundred) {
  FontSizeTable table = TableOf({{1, 1, 5}, {100, 100, 6}});
  EXPECT_EQ(table.Entry(1), 5);
  EXPECT_EQ(table.Entry(100), 6);
  EXPECT_EQ(table.Entry(50), 0);
  for (int entry : {0, 101, -1}) {
    try {
      table.Entry(entry);
      ADD_FAILURE() << entry;
    } catch (const rp::RosterpadError& e) {
      EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(entry) + ")");
    }
    EXPECT_THROW(table.SetEntry(entry, 1), rp::RosterpadError);
  }
}

}  // namespace
