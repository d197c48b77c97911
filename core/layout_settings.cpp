/*
 * Reads the layout settings file: three font-size tables, each filled by five "n,size" lines that
 * give runs of entries one size, and the left and right margins of two papers. The one-table
 * SectionDefaults list and the margin constants are shared by the reader, the editor's check and
 * the default text, so all three agree on sections, keys and defaults. ReadLayoutSettings replaces
 * each unusable value with its default and collects a LayoutSettingProblem for it. The path
 * overload then rescans the raw bytes with ForEachIniValue to find each problem's line, and
 * LayoutSettingProblemsMessage turns the list into the user's message.
 */
#include "core/layout_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "core/ini_file.h"
#include "core/integer_conversion.h"
#include "core/io/file_bytes.h"
#include "core/io/gbk.h"
#include "core/io/printable_text.h"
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

// The keys of every table section, in the order their pairs are applied; startIndex runs on from
// one to the next.
constexpr const char* kLineKeys[5] = {"Line1", "Line2", "Line3", "Line4", "Line5"};

// The pointer to member `table` lets one loop clear, fill, check and write out each of the three
// tables alike.
struct SectionDefaults {
  const char* section;
  FontSizeTable LayoutSettings::*table;
  const char* pairs[5];
};

// With the first section's defaults, entries 1-24 get 11 pt, 25-27 get 10, 28-30 get 9, 31-33 get
// 8 and 34-100 get 7.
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
  // The sign is skipped before counting. For "-2.5", i is 1, there are two digits and one stop,
  // from_chars reads 2.5, and the value is -2.5. "1.2.3" fails at its second stop, and "+" alone
  // fails for want of digits.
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

// The reason given for a malformed pair, by both the reader and the editor's check.
const char kPairForm[] = "应为两个整数“行数,字号”，例如 27,10";

// Built from the constants, so it reads "4—72" for the present range.
std::string SizeRange() {
  return "字号应在 " + std::to_string(kSmallestFontSize) + "—" + std::to_string(kLargestFontSize) + " 磅之间";
}

double PaperWidthOf(const char* marginSection) {
  return std::string(marginSection) == kSectionMarginsA4 ? kA4WidthMm : kB5WidthMm;
}

double FormWidthOf(const char* marginSection) {
  return std::string(marginSection) == kSectionMarginsA4 ? kA4FormWidthMm : kB5FormWidthMm;
}

// Either paper gives "0—36" today. The paper's name is chosen only by comparing its width with the
// A4 width.
std::string MarginRange(const char* marginSection) {
  const double paper = PaperWidthOf(marginSection);
  const double form = FormWidthOf(marginSection);
  const char* name = paper == kA4WidthMm ? "A4" : "B5";
  return "应在 0—" + std::to_string(static_cast<int>(paper - form)) + " 毫米之间（" + name + " 纸宽 " +
         std::to_string(static_cast<int>(paper)) + " 毫米，表格宽 " + std::to_string(static_cast<int>(form)) +
         " 毫米）";
}

// The bounds are inclusive: on A4, 210 - 174 = 36, so 36 passes and 36.5 fails.
bool MarginFits(double value, const char* section) {
  return value >= 0 && value <= PaperWidthOf(section) - FormWidthOf(section);
}

// Why the pair `value` cannot be used by the reader; empty when it can (a value without a comma
// changes nothing and is no problem here).
std::string PairProblem(const std::string& value) {
  // The count n is not range-checked, because ApplySizePair clamps it. A value that passes here
  // never makes ApplySizePair's StrToInt throw. "27,3" gives the size range, "27,x" the pair form,
  // and "27;10" nothing.
  const size_t comma = value.find(',');
  if (comma == std::string::npos) return std::string();
  std::int32_t n = 0;
  std::int32_t size = 0;
  if (!rp::TryStrToInt(value.substr(0, comma), n) || !rp::TryStrToInt(value.substr(comma + 1), size)) return kPairForm;
  if (size < kSmallestFontSize || size > kLargestFontSize) return SizeRange();
  return std::string();
}

// An absent or empty value returns the default without a problem. Any other value must parse and
// fit, or it is reported and the default used.
double ReadMargin(const IniFile& file, const char* section, const char* key, double defaultValue,
                  std::vector<LayoutSettingProblem>& problems) {
  double value = 0;
  std::optional<std::string> text = file.Find(section, key);
  if (!text || text->empty()) return defaultValue;
  std::string why;
  if (!ParseDecimal(*text, value)) {
    why = "应为毫米数，例如 26";
  } else if (!MarginFits(value, section)) {
    why = MarginRange(section);
  } else {
    return value;
  }
  // The default is recorded as whole-number text, e.g. 26 becomes "26".
  problems.push_back({section, key, *text, 0, why, std::to_string(static_cast<int>(defaultValue))});
  return defaultValue;
}

// Only spaces and tabs count as blanks.
std::string TrimBlanks(const std::string& s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && (s[begin] == ' ' || s[begin] == '\t')) ++begin;
  while (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
  return s.substr(begin, end - begin);
}

// Calls fn(lineNumber, section, key, value) for each key=value line of the INI text `bytes` as
// IniFile reads it (every occurrence, blanks dropped); fn returns false to stop.
template <typename Fn>
void ForEachIniValue(const std::string& bytes, Fn fn) {
  // Lines before the first section header have no section and are skipped.
  std::optional<std::string> section;
  int number = 0;
  size_t start = 0;
  // The `<=` lets a last line without a newline be visited. Each path breaks once `end` reaches
  // the size, so empty input visits one empty line.
  while (start <= bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    // Every line is counted, blank and comment lines included, so the numbers match the file's
    // lines.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = TrimBlanks(line);
    if (line.empty() || line[0] == ';') {
      if (end == bytes.size()) break;
      continue;
    }
    if (line[0] == '[') {
      const size_t close = line.find(']');
      // A header without ']' takes the rest of the line as its name.
      section = TrimBlanks(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    } else if (section) {
      const size_t eq = line.find('=');
      if (eq != std::string::npos) {
        const std::string key = TrimBlanks(line.substr(0, eq));
        // Lines without '=' or with an empty key are skipped. Only `fn` returning false stops the
        // scan.
        if (!key.empty() && !fn(number, *section, key, TrimBlanks(line.substr(eq + 1)))) return;
      }
    }
    if (end == bytes.size()) break;
  }
}

// One to six ASCII digits. With at most six, std::stoi of the text cannot overflow an int.
bool IsDigits(const std::string& s) {
  if (s.empty() || s.size() > 6) return false;
  for (char c : s) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

[[noreturn]] void EntryOutOfBounds(int entry) {
  throw rp::RosterpadError("List index out of bounds (" + std::to_string(entry) + ")");
}

}  // namespace

// Entry k is stored at index k - 1; the range check comes first.
std::int32_t FontSizeTable::Entry(int entry) const {
  if (!HasEntry(entry)) EntryOutOfBounds(entry);
  return sizes[static_cast<size_t>(entry - kFirstEntry)];
}

void FontSizeTable::SetEntry(int entry, std::int32_t size) {
  if (!HasEntry(entry)) EntryOutOfBounds(entry);
  sizes[static_cast<size_t>(entry - kFirstEntry)] = size;
}

// Both numbers are converted before anything is written, so a throw leaves the table and
// startIndex as they were. With startIndex 25, "27,10" sets entries 25-27 to 10 and startIndex to
// 28. After "-5,9", startIndex is -4, so a following "3,8" fills entries 1-3.
void ApplySizePair(FontSizeTable& table, int& startIndex, const std::string& value) {
  size_t comma = value.find(',');  // ',' is never the second byte of a GBK character
  if (comma == std::string::npos) return;
  std::int32_t n = rp::StrToInt(value.substr(0, comma));
  std::int32_t size = rp::StrToInt(value.substr(comma + 1));
  // After a count above 100, startIndex is 101, so the section's later pairs fill nothing.
  if (n > FontSizeTable::kLastEntry) n = FontSizeTable::kLastEntry;
  if (n >= startIndex) {
    // Entries below 1 do not exist: a range that starts there begins at entry 1.
    for (int k = std::max(startIndex, FontSizeTable::kFirstEntry); k <= n; ++k) table.SetEntry(k, size);
  }
  startIndex = n + 1;
}

std::vector<LayoutSettingProblem> ReadLayoutSettings(const IniFile& file, LayoutSettings& settings) {
  std::vector<LayoutSettingProblem> problems;
  // All three tables are cleared first, so entries past a section's last count stay 0.
  for (const SectionDefaults& s : kSizeSections) (settings.*s.table).Clear();
  for (const SectionDefaults& s : kSizeSections) {
    FontSizeTable& table = settings.*s.table;
    int startIndex = 1;
    for (int line = 0; line < 5; ++line) {
      std::string value = file.ReadString(s.section, kLineKeys[line], s.pairs[line]);
      const std::string why = PairProblem(value);
      if (!why.empty()) {
        problems.push_back({s.section, kLineKeys[line], value, 0, why, s.pairs[line]});
        // The default pair replaces the rejected value, so ApplySizePair only ever gets a value
        // PairProblem accepts.
        value = s.pairs[line];
      }
      ApplySizePair(table, startIndex, value);
    }
  }
  settings.FLeftMarginA4 = ReadMargin(file, kSectionMarginsA4, kKeyLeft, kDefaultLeftMargin, problems);
  settings.FRightMarginA4 = ReadMargin(file, kSectionMarginsA4, kKeyRight, kDefaultRightMargin, problems);
  // The defaults 26 and 18 give an equal margin of 22.
  settings.FEqualMarginA4 = (settings.FLeftMarginA4 + settings.FRightMarginA4) / 2;
  settings.FLeftMarginB5 = ReadMargin(file, kSectionMarginsB5, kKeyLeft, kDefaultLeftMargin, problems);
  settings.FRightMarginB5 = ReadMargin(file, kSectionMarginsB5, kKeyRight, kDefaultRightMargin, problems);
  settings.FEqualMarginB5 = (settings.FLeftMarginB5 + settings.FRightMarginB5) / 2;
  return problems;
}

const std::array<const char*, 5>& LayoutSectionNames() {
  static const std::array<const char*, 5> names = {kSectionResumeA4, kSectionRegisterA4, kSectionResumeB5,
                                                   kSectionMarginsA4, kSectionMarginsB5};
  return names;
}

std::vector<LayoutSettingProblem> ReadLayoutSettings(const std::string& zolvPath, LayoutSettings& settings) {
  const IniFile file = IniFile::Load(zolvPath);
  std::vector<LayoutSettingProblem> problems = ReadLayoutSettings(file, settings);
  if (problems.empty()) return problems;
  std::string bytes;
  try {
    if (!rp::ReadFileBytesIfPresent(zolvPath, bytes)) return problems;
  } catch (const rp::RosterpadError&) {
    return problems;  // read a moment ago: the lines are left unknown
  }
  for (LayoutSettingProblem& p : problems) p.Line = LineOfIniKey(bytes, p.Section, p.Key);
  return problems;
}

// Names compare with ASCII case folded, and the first matching line ends the scan.
int LineOfIniKey(const std::string& bytes, const std::string& section, const std::string& key) {
  const std::string wantedSection = FoldAsciiCase(section);
  const std::string wantedKey = FoldAsciiCase(key);
  int found = 0;
  ForEachIniValue(bytes, [&](int line, const std::string& s, const std::string& k, const std::string&) {
    if (FoldAsciiCase(s) != wantedSection || FoldAsciiCase(k) != wantedKey) return true;
    found = line;
    return false;
  });
  return found;
}

// Lines are named only when known, and the default only when there is one. The value goes through
// EchoedText after conversion with rp::Utf8.
std::string LayoutSettingProblemsMessage(const std::string& zolvPath, const std::vector<LayoutSettingProblem>& problems) {
  std::string message = "设置文件 " + rp::Utf8(zolvPath) + " 中有无法使用的值，已改用默认值：";
  for (const LayoutSettingProblem& p : problems) {
    message += "\n";
    if (p.Line > 0) message += "第 " + std::to_string(p.Line) + " 行 ";
    message += "[" + rp::Utf8(p.Section) + "] " + rp::Utf8(p.Key) + "=" + rp::EchoedText(rp::Utf8(p.Value)) + "：" + p.Expected;
    if (!p.Default.empty()) message += "；已改用默认值 " + p.Default;
  }
  return message;
}

// Stricter than the reader, which accepts signs, counts below 1 and decimal margins. Every
// occurrence of a known key is checked, so a repeated key can give several problems.
std::vector<LayoutSettingProblem> CheckLayoutSettingsText(const std::string& bytes) {
  std::vector<LayoutSettingProblem> problems;
  ForEachIniValue(bytes, [&](int line, const std::string& section, const std::string& key, const std::string& value) {
    const std::string foldedSection = FoldAsciiCase(section);
    const std::string foldedKey = FoldAsciiCase(key);
    for (const SectionDefaults& s : kSizeSections) {
      if (foldedSection != FoldAsciiCase(s.section)) continue;
      for (int k = 0; k < 5; ++k) {
        if (foldedKey != FoldAsciiCase(kLineKeys[k])) continue;
        const size_t comma = value.find(',');
        std::string why;
        if (comma == std::string::npos || !IsDigits(value.substr(0, comma)) || !IsDigits(value.substr(comma + 1)) ||
            std::stoi(value.substr(0, comma)) < 1) {
          why = kPairForm;
        } else if (const int size = std::stoi(value.substr(comma + 1)); size < kSmallestFontSize || size > kLargestFontSize) {
          why = SizeRange();
        }
        if (!why.empty()) problems.push_back({section, key, value, line, why, s.pairs[k]});
      }
    }
    for (const char* marginSection : {kSectionMarginsA4, kSectionMarginsB5}) {
      if (foldedSection != FoldAsciiCase(marginSection)) continue;
      // Margin keys are compared as exact bytes, without case folding.
      const bool left = key == kKeyLeft;
      if (!left && key != kKeyRight) continue;
      std::string why;
      // IsDigits rejects decimal margins such as "26.5", which the reader would take.
      if (!IsDigits(value)) {
        why = "应为整数毫米数，例如 26";
      } else if (!MarginFits(std::stoi(value), marginSection)) {
        why = MarginRange(marginSection);
      }
      const double defaultValue = left ? kDefaultLeftMargin : kDefaultRightMargin;
      if (!why.empty()) problems.push_back({section, key, value, line, why, std::to_string(static_cast<int>(defaultValue))});
    }
    return true;
  });
  return problems;
}

// The sections come in the order of kSizeSections and then the A4 and B5 margins, each line ending
// CR LF.
std::string DefaultLayoutSettingsText() {
  std::vector<std::string> sections;
  for (const SectionDefaults& s : kSizeSections) {
    std::string text = std::string("[") + s.section + "]\r\n";
    for (int k = 0; k < 5; ++k) text += std::string(kLineKeys[k]) + "=" + s.pairs[k] + "\r\n";
    sections.push_back(text);
  }
  for (const char* section : {kSectionMarginsA4, kSectionMarginsB5}) {
    sections.push_back(std::string("[") + section + "]\r\n" + kKeyLeft + "=" +
                       std::to_string(static_cast<int>(kDefaultLeftMargin)) + "\r\n" + kKeyRight + "=" +
                       std::to_string(static_cast<int>(kDefaultRightMargin)) + "\r\n");
  }
  std::string text;
  // One blank line goes between sections, with none before the first or after the last.
  for (const std::string& section : sections) text += (text.empty() ? "" : "\r\n") + section;
  return text;
}

}  // namespace report
