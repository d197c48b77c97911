#pragma once
// The layout settings of the file "Zolv.ini" in the program folder: three font-size tables for
// the resume and the left and right page margins of A4 and B5 paper.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace report {

class IniFile;

// Font sizes in points by line-count index, entries 1 to 100. An entry that no line of the
// settings file covered holds 0.
struct FontSizeTable {
  static constexpr int kFirstEntry = 1;
  static constexpr int kLastEntry = 100;

  std::array<std::int32_t, kLastEntry> sizes{};  // sizes[k - 1] is entry k

  static bool HasEntry(int entry) { return entry >= kFirstEntry && entry <= kLastEntry; }

  // Entry `entry` (1 to 100). Raises rp::RosterpadError "List index out of bounds (<entry>)" for
  // any other number.
  std::int32_t Entry(int entry) const;
  void SetEntry(int entry, std::int32_t size);  // same range and error as Entry

  void Clear() { sizes.fill(0); }

  bool operator==(const FontSizeTable& o) const { return sizes == o.sizes; }
  bool operator!=(const FontSizeTable& o) const { return sizes != o.sizes; }
};

struct LayoutSettings {
  FontSizeTable FResumeSizeA4;    // front-page resume on A4, section "A4简历"
  FontSizeTable FResumeSizeB5;    // front-page resume on B5, section "B5简历"
  FontSizeTable FRegisterSizeA4;  // registration-sheet resume, section "A4登记表"
  // Margins in millimetres; 0 until the first complete reading.
  double FLeftMarginA4 = 0;
  double FRightMarginA4 = 0;
  double FEqualMarginA4 = 0;  // (left + right) / 2
  double FLeftMarginB5 = 0;
  double FRightMarginB5 = 0;
  double FEqualMarginB5 = 0;  // (left + right) / 2
};

// Applies one pair "n,size" of a section to `table`: n is the highest entry the size applies to
// (above 100 counts as 100), the entries from `startIndex` to n get `size`, and `startIndex`
// becomes n + 1, also when that moves it back. A value without a comma changes nothing. Only
// entries 1 to 100 are ever written: a range that starts below entry 1 (after a count of 0 or
// below) begins at entry 1, and a range that ends below entry 1 fills nothing.
// Raises rp::ConversionError when n (the text before the first comma) or size (all the rest) is
// not an integer; the table and `startIndex` are then unchanged.
void ApplySizePair(FontSizeTable& table, int& startIndex, const std::string& value);

// The paper a margin applies to, and how far the form may be moved on it: the templates' form is
// 174 mm wide on A4 (210 mm) and 146 mm on B5 (182 mm), so either margin may be 0 to 36 mm (a
// mirrored back page and the equal margins put the right value or the mean on the left).
constexpr double kA4WidthMm = 210;
constexpr double kA4FormWidthMm = 174;
constexpr double kB5WidthMm = 182;
constexpr double kB5FormWidthMm = 146;
// The font sizes of the tables, in points.
constexpr int kSmallestFontSize = 4;
constexpr int kLargestFontSize = 72;

// A value of the settings file that cannot be used; the key's default is used in its place.
struct LayoutSettingProblem {
  std::string Section;   // GBK, as the file spells it where known ("A4简历")
  std::string Key;       // GBK ("Line2", "左")
  std::string Value;     // GBK, as written (blanks around it dropped)
  int Line = 0;          // 1-based line of the file; 0 when not known
  std::string Expected;  // UTF-8: the form or range expected ("两个整数“行数,字号”…")
  std::string Default;   // the default used instead ("27,10", "26")
};

// Reads the settings file at `zolvPath` (the program folder's "Zolv.ini") into `settings`. A
// missing file gives every default. A file that exists but cannot be read raises rp::FileError
// before anything is changed.
// Otherwise the three tables are cleared and refilled from the sections "A4简历", "A4登记表" and
// "B5简历" (keys "Line1" to "Line5", each defaulting to its built-in pair), then the margins are
// read from "A4页边距" and "B5页边距" (keys "左" default 26 and "右" default 18; an absent or empty
// value takes the default silently).
// A value that cannot be used takes that key's default and is returned as a problem (with its
// line in the file), and the rest of the file is still read: a pair whose count or size is not an
// integer or whose size lies outside 4-72 pt, a margin that is not a decimal number with a full
// stop or lies outside 0-36 mm.
std::vector<LayoutSettingProblem> ReadLayoutSettings(const std::string& zolvPath, LayoutSettings& settings);

// As above, from a file already loaded; the problems' lines are 0.
std::vector<LayoutSettingProblem> ReadLayoutSettings(const IniFile& file, LayoutSettings& settings);

// The 1-based line of the first `key` of `section` in the INI text `bytes`, found as IniFile
// reads it; 0 when absent.
int LineOfIniKey(const std::string& bytes, const std::string& section, const std::string& key);

// The message naming every problem of the file at `zolvPath` (UTF-8), one line each:
// "设置文件 <path> 中有无法使用的值，已改用默认值：" then
// "第 3 行 [A4简历] Line2=27,10pt：应为 …；已改用默认值 27,10".
std::string LayoutSettingProblemsMessage(const std::string& zolvPath, const std::vector<LayoutSettingProblem>& problems);

// The checks of the parameter editor before it saves: every value of the known keys must be
// written with ASCII digits only ("n,size" for the table lines, a whole number of millimetres for
// the margins), sizes within 4-72 pt, margins within 0-36 mm. The problems of the GBK text
// `bytes`, in the order of its lines; empty when it may be saved.
std::vector<LayoutSettingProblem> CheckLayoutSettingsText(const std::string& bytes);

// The settings file with every default, as shipped (GBK, CR LF).
std::string DefaultLayoutSettingsText();

// The sections ReadLayoutSettings reads, as GBK bytes: "A4简历", "A4登记表", "B5简历", "A4页边距"
// and "B5页边距".
const std::array<const char*, 5>& LayoutSectionNames();

}  // namespace report
