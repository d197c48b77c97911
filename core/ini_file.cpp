/*
 * Parses GBK INI text into sections kept in file order, each holding its entries in file order and
 * a map from ASCII-case-folded key to entry index; a second map gives a section's index by its
 * folded name. FindSection and Find fold their trimmed query the same way, so every lookup built
 * on them ignores ASCII letter case. Double-byte characters are stepped over as pairs when folding
 * and when searching for the closing bracket.
 */
#include "core/ini_file.h"

#include "core/io/file_bytes.h"
#include "core/io/gbk.h"
#include "core/io/rosterpad_error.h"

namespace report {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Position of the first byte `c` in `s` that is not the second byte of a double-byte character.
size_t FindSingleByte(std::string_view s, char c) {
  // A GBK second byte can equal "]" (0x5D), so after a lead byte the next byte is skipped rather
  // than compared.
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == c) return i;
    if (rp::IsGbkLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ++i;
  }
  return std::string_view::npos;
}

}  // namespace

std::string FoldAsciiCase(std::string_view gbkText) {
  std::string folded(gbkText);
  for (size_t i = 0; i < folded.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(folded[i]);
    if (rp::IsGbkLeadByte(b)) {
      // A lead byte as the last byte makes i step past the end, which ends the loop.
      ++i;  // keep the second byte as it is
    } else if (b >= 'A' && b <= 'Z') {
      folded[i] = static_cast<char>(b - 'A' + 'a');
    }
  }
  return folded;
}

IniFile IniFile::FromBytes(std::string_view bytes) {
  IniFile ini;
  ini.found_ = true;
  Section* current = nullptr;
  while (!bytes.empty()) {
    size_t lf = bytes.find('\n');
    std::string_view line = bytes.substr(0, lf);
    // The last line may lack an LF; npos then makes remove_prefix take the rest.
    bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = TrimBlanks(line);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      line.remove_prefix(1);
      // Without "]", FindSingleByte gives npos and substr takes the rest of the line as the name;
      // text after "]" is ignored.
      std::string_view name = TrimBlanks(line.substr(0, FindSingleByte(line, ']')));
      std::string folded = FoldAsciiCase(name);
      auto it = ini.sectionByFoldedName_.find(folded);
      if (it == ini.sectionByFoldedName_.end()) {
        // The map stores the index that the following push_back gives the new section, keeping it
        // and sections_ in step.
        it = ini.sectionByFoldedName_.emplace(std::move(folded), ini.sections_.size()).first;
        ini.sections_.push_back(Section{std::string(name), {}, {}});
      }
      // The pointer is taken after the push_back, so a reallocation of sections_ cannot leave it
      // dangling; a repeated header reuses the first section, whose later keys then join it.
      current = &ini.sections_[it->second];
      continue;
    }
    size_t eq = line.find('=');  // '=' is never the second byte of a GBK character
    // Key=value lines before any header have no section and are dropped.
    if (current == nullptr || eq == std::string_view::npos) continue;
    std::string_view key = TrimBlanks(line.substr(0, eq));
    if (key.empty()) continue;
    // emplace leaves an existing folded key alone, so "Name=a" followed by "NAME=b" keeps a.
    auto inserted = current->entryByFoldedKey.emplace(FoldAsciiCase(key), current->entries.size());
    if (inserted.second) {
      // Only the outer blanks of the value are dropped: "a = b = c" gives key "a" and value "b =
      // c".
      current->entries.emplace_back(std::string(key), std::string(TrimBlanks(line.substr(eq + 1))));
    }
  }
  return ini;
}

IniFile IniFile::Load(const std::string& path) {
  std::string bytes;
  // A missing file gives a default IniFile, whose found_ stays false.
  if (!rp::ReadFileBytesIfPresent(path, bytes)) return IniFile();
  return FromBytes(bytes);
}

const IniFile::Section* IniFile::FindSection(std::string_view section) const {
  auto it = sectionByFoldedName_.find(FoldAsciiCase(TrimBlanks(section)));
  return it == sectionByFoldedName_.end() ? nullptr : &sections_[it->second];
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return std::nullopt;
  auto it = s->entryByFoldedKey.find(FoldAsciiCase(TrimBlanks(key)));
  if (it == s->entryByFoldedKey.end()) return std::nullopt;
  // Returns a copy of the stored value.
  return s->entries[it->second].second;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                const std::string& defaultValue) const {
  std::optional<std::string> value = Find(section, key);
  return value ? *value : defaultValue;
}

bool IniFile::HasSection(std::string_view section) const { return FindSection(section) != nullptr; }

std::vector<std::string> IniFile::SectionNames() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<std::pair<std::string, std::string>> IniFile::SectionValues(
    std::string_view section) const {
  const Section* s = FindSection(section);
  // Copies the whole entry list.
  return s == nullptr ? std::vector<std::pair<std::string, std::string>>() : s->entries;
}

}  // namespace report
