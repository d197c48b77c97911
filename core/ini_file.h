#pragma once
// A read-only INI file of GBK text ("Zolv.ini", "DevLocal.ini"): section headers in square
// brackets, then lines of the form key=value.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace report {

class IniFile {
 public:
  // An empty file: every read gives its default.
  IniFile() = default;

  // The file that `bytes` hold. Lines end in LF or CR LF. A line whose first non-blank byte is
  // "[" starts a section named by the text up to "]" (to the end of the line when there is
  // none); other lines are key=value, split at the first "="; blanks (space, tab) around section
  // names, keys and values are dropped. Lines starting with ";", lines without "=", lines with an
  // empty key and lines before the first section are ignored. A section that appears twice is
  // read as one. When a key appears twice in a section, the first occurrence wins. Never fails.
  static IniFile FromBytes(std::string_view bytes);

  // The file at `path`. A file that does not exist gives the empty file (found() is false); a
  // file that exists but cannot be read raises rp::FileError naming the file and the reason.
  static IniFile Load(const std::string& path);

  // True when the file was loaded from an existing file (or from bytes).
  bool found() const { return found_; }

  // The value of `key` in `section`, names matched without regard to ASCII letter case (the
  // bytes of double-byte GBK characters are compared as they are). A key that is present with
  // an empty value gives "", an absent key `defaultValue`.
  std::string ReadString(std::string_view section, std::string_view key,
                         const std::string& defaultValue) const;

  // The value of `key` in `section`, or nothing when the key is absent.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  bool HasSection(std::string_view section) const;

  // The sections in the order of the file, each spelt as at its first appearance.
  std::vector<std::string> SectionNames() const;

  // The keys and values of `section` in the order of the file (first occurrences only), keys
  // spelt as in the file; empty for an absent section.
  std::vector<std::pair<std::string, std::string>> SectionValues(std::string_view section) const;

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
    std::unordered_map<std::string, size_t> entryByFoldedKey;
  };

  const Section* FindSection(std::string_view section) const;

  bool found_ = false;
  std::vector<Section> sections_;
  std::unordered_map<std::string, size_t> sectionByFoldedName_;
};

// `gbkText` with the ASCII letters A-Z made lower case; both bytes of every double-byte GBK
// character are kept as they are.
std::string FoldAsciiCase(std::string_view gbkText);

}  // namespace report
