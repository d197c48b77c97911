#include "core/layout_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "core/ini_file.h"
#include "core/integer_conversion.h"
#include "core/io/rosterpad_error.h"

namespace report {

namespace {

// Section and key names, as GBK bytes.
constexpr char kSectionResumeA4[] = "A4\xBC\xF2\xC0\xFA";             // A4简历
constexpr char kSectionRegisterA4[] = "A4\xB5\xC7\xBC\xC7\xB1\xED";   // A4登记表
constexpr char kSectionResumeB5[] = "B5\xBC\xF2\xC0\xFA";             // B5简历
constexpr char kSectionMarginsA4[] = "A4\xD2\xB3\xB1\xDF\xBE\xE0";    // A4页边距
constexpr char kSectionMarginsB5[] = "B5\xD2\xB3\xB1\xDF\xBE\xE0";    // B5页边距
constexpr char kKeyLeft[] = "\xD7\xF3";                                // 左
constexpr char kKeyRight[] = "\xD3\xD2";                               // 右
constexpr double kDefaultLeftMargin = 26;
constexpr double kDefaultRightMargin = 18;

constexpr const char* kLineKeys[5] = {"Line1", "Line2", "Line3", "Line4", "Line5"};

struct SectionDefaults {
  const char* section;
  FontSizeTable LayoutSettings::*table;
  const char* pairs[5];
};

const SectionDefaults kSizeSections[3] = {
    {kSectionResumeA4, &LayoutSettings::FResumeSizeA4, {"24,11", "27,10", "30,9", "33,8", "100,7"}},
    {kSectionRegisterA4, &LayoutSettings::FRegisterSizeA4, {"15,11", "18,10", "21,9", "24,8", "100,7"}},
    {kSectionResumeB5, &LayoutSettings::FResumeSizeB5, {"18,11", "20,10", "24,9", "28,8", "100,7"}},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a decimal number written as an optional sign, digits and at most one full stop
// (at least one digit, no exponent, nothing else); nothing for any other text.
bool ParseDecimal(const std::string& text, double& value) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  size_t stops = 0;
  for (size_t j = i; j < text.size(); ++j) {
    if (IsDigit(text[j])) {
      ++digits;
    } else if (text[j] == '.' && stops == 0) {
      ++stops;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  // from_chars takes no "+"; the sign is applied here.
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  double magnitude = 0;
  auto result = std::from_chars(first, last, magnitude, std::chars_format::fixed);
  if (result.ec != std::errc() || result.ptr != last || !std::isfinite(magnitude)) return false;
  value = (i > 0 && text[0] == '-') ? -magnitude : magnitude;
  return true;
}

double ReadMargin(const IniFile& file, const char* section, const char* key, double defaultValue) {
  double value = 0;
  std::optional<std::string> text = file.Find(section, key);
  return text && ParseDecimal(*text, value) ? value : defaultValue;
}

[[noreturn]] void EntryOutOfBounds(int entry) {
  throw rp::RosterpadError("List index out of bounds (" + std::to_string(entry) + ")");
}

}  // namespace

std::int32_t FontSizeTable::Entry(int entry) const {
  if (!HasEntry(entry)) EntryOutOfBounds(entry);
  return sizes[static_cast<size_t>(entry - kFirstEntry)];
}

void FontSizeTable::SetEntry(int entry, std::int32_t size) {
  if (!HasEntry(entry)) EntryOutOfBounds(entry);
  sizes[static_cast<size_t>(entry - kFirstEntry)] = size;
}

void ApplySizePair(FontSizeTable& table, int& startIndex, const std::string& value) {
  size_t comma = value.find(',');  // ',' is never the second byte of a GBK character
  if (comma == std::string::npos) return;
  std::int32_t n = rp::StrToInt(value.substr(0, comma));
  std::int32_t size = rp::StrToInt(value.substr(comma + 1));
  if (n > FontSizeTable::kLastEntry) n = FontSizeTable::kLastEntry;
  if (n >= startIndex) {
    // Entries below 1 do not exist: a range that starts there begins at entry 1.
    for (int k = std::max(startIndex, FontSizeTable::kFirstEntry); k <= n; ++k) table.SetEntry(k, size);
  }
  startIndex = n + 1;
}

void ReadLayoutSettings(const IniFile& file, LayoutSettings& settings) {
  for (const SectionDefaults& s : kSizeSections) (settings.*s.table).Clear();
  for (const SectionDefaults& s : kSizeSections) {
    FontSizeTable& table = settings.*s.table;
    int startIndex = 1;
    for (int line = 0; line < 5; ++line) {
      ApplySizePair(table, startIndex, file.ReadString(s.section, kLineKeys[line], s.pairs[line]));
    }
  }
  settings.FLeftMarginA4 = ReadMargin(file, kSectionMarginsA4, kKeyLeft, kDefaultLeftMargin);
  settings.FRightMarginA4 = ReadMargin(file, kSectionMarginsA4, kKeyRight, kDefaultRightMargin);
  settings.FEqualMarginA4 = (settings.FLeftMarginA4 + settings.FRightMarginA4) / 2;
  settings.FLeftMarginB5 = ReadMargin(file, kSectionMarginsB5, kKeyLeft, kDefaultLeftMargin);
  settings.FRightMarginB5 = ReadMargin(file, kSectionMarginsB5, kKeyRight, kDefaultRightMargin);
  settings.FEqualMarginB5 = (settings.FLeftMarginB5 + settings.FRightMarginB5) / 2;
}

const std::array<const char*, 5>& LayoutSectionNames() {
  static const std::array<const char*, 5> names = {kSectionResumeA4, kSectionRegisterA4, kSectionResumeB5,
                                                   kSectionMarginsA4, kSectionMarginsB5};
  return names;
}

void ReadLayoutSettings(const std::string& zolvPath, LayoutSettings& settings) {
  ReadLayoutSettings(IniFile::Load(zolvPath), settings);
}

}  // namespace report
