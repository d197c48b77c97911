#pragma once
// The layout settings of the file "Zolv.ini" in the program folder: three font-size tables for
// the resume and the left and right page margins of A4 and B5 paper.

#include <array>
#include <cstdint>
#include <string>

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

// Reads the settings file at `zolvPath` (the program folder's "Zolv.ini") into `settings`. A
// missing file gives every default. A file that exists but cannot be read raises rp::FileError
// before anything is changed.
// Otherwise the three tables are cleared and refilled from the sections "A4简历", "A4登记表" and
// "B5简历" (keys "Line1" to "Line5", each defaulting to its built-in pair), then the margins are
// read from "A4页边距" and "B5页边距" (keys "左" default 26 and "右" default 18; a value that is
// absent, empty or not a decimal number with a full stop takes the default silently).
// A pair that is not an integer raises rp::ConversionError: reading stops there, entries filled
// before keep their sizes, the others stay 0, and the margins keep their previous values.
void ReadLayoutSettings(const std::string& zolvPath, LayoutSettings& settings);

// As above, from a file already loaded.
void ReadLayoutSettings(const IniFile& file, LayoutSettings& settings);

// The sections ReadLayoutSettings reads, as GBK bytes: "A4简历", "A4登记表", "B5简历", "A4页边距"
// and "B5页边距".
const std::array<const char*, 5>& LayoutSectionNames();

}  // namespace report
