/*
 * Reads the filling-rules INI text into a FillingRules, starting from the defaults, and writes the
 * default file back out. Three static tables map each section (and its age and list keys) to
 * members of FillingRules through member pointers, so reading, naming and the default text all
 * share one list of rules. ReadFillingRules decodes the bytes, splits them into sections and
 * key=value entries, keeps the first of any repeated key, then applies each entry through the
 * tables and gathers every unusable line as a problem sorted by line. DefaultFillingRulesText
 * walks the same tables in the same order, so what it writes reads back as the defaults.
 */
#include "form/check/filling_rules.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/io/file_bytes.h"
#include "core/io/gbk.h"
#include "core/io/printable_text.h"

namespace report {

namespace {

// A section of the file: its name, the rule's id, the switch and a line of explanation.
struct RuleSection {
  const char* Name;
  const char* Id;
  // Pointer to the rule's switch, set through `rules.*On`.
  bool FillingRules::*On;
  const char* Explanation;
};

// Built once on first call; the order here is the order of sections in the default text, and the
// names are also what FileTextUtf8 looks for to recognise UTF-8.
const std::vector<RuleSection>& RuleSections() {
  static const std::vector<RuleSection> sections = {
      {"简历时间格式", "resume_dates", &FillingRules::ResumeDates,
       "简历每条的起止时间写作“1985.09--1989.07”，时间到月，最后一条可写作“2015.04--”"},
      {"简历衔接", "resume_continuity", &FillingRules::ResumeContinuity,
       "简历前后衔接，不得空断或重叠：每条的起始时间就是上一条的截止时间（或其下一个月）"},
      {"简历至今", "resume_present", &FillingRules::ResumePresent,
       "简历最后一条写到现在：截止时间空着（“2015.04--”），或是填表日期所在的月份"},
      {"现任职务", "current_post", &FillingRules::CurrentPost,
       "现任职务应出现在简历最后一条中（比较时不计空格和标点）"},
      {"参加工作时间", "work_start", &FillingRules::WorkStart,
       "参加工作时间是简历中某一条的起始时间，参加工作时不小于规定年龄"},
      {"入党时间", "party_age", &FillingRules::PartyEntry, "入党时不小于规定年龄"},
      {"日期不晚于填表日期", "future_date", &FillingRules::FutureDate,
       "出生年月、入党时间、参加工作时间、简历和家庭成员的日期都不晚于填表日期"},
      {"父母子女年龄", "family_age", &FillingRules::FamilyAge,
       "父母比本人至少年长规定的年数，子女比本人至少年幼规定的年数"},
      {"家庭成员称谓", "family_relation", &FillingRules::FamilyRelation,
       "家庭成员的称谓用规范的称谓（如妻子、儿子、父亲），可在下面的列表中增删"},
      {"家庭成员政治面貌", "family_party", &FillingRules::FamilyParty,
       "家庭成员的政治面貌用规范的写法（如中共党员、群众），可在下面的列表中增删"},
      {"家庭成员工作单位", "family_work", &FillingRules::FamilyWork,
       "有姓名的家庭成员都要填写工作单位及职务：已去世的写“已去世”，已退休的写原单位及职务加“退休”"},
      {"取值列表", "list_values", &FillingRules::ListValues,
       "民族、健康状况、学历、学位用编辑器下拉列表中的写法"},
      {"应填无", "write_none", &FillingRules::WriteNone, "奖惩情况、年度考核情况没有内容时填写“无”，不要空着"},
  };
  return sections;
}

// The switch key each rule's section shares.
const char kSwitchKey[] = "启用";

// Parameters are keys inside a rule's section, so one section may carry several, as 父母子女年龄 carries
// two ages and two lists.
struct AgeKey {
  const char* Section;
  const char* Key;
  int FillingRules::*Value;
  const char* Explanation;
};

const std::vector<AgeKey>& AgeKeys() {
  static const std::vector<AgeKey> keys = {
      {"参加工作时间", "最小年龄", &FillingRules::WorkAge, "参加工作时至少的周岁"},
      {"入党时间", "最小年龄", &FillingRules::PartyAge, "入党时至少的周岁"},
      {"父母子女年龄", "父母年长至少", &FillingRules::ParentGap, "父母比本人至少年长的年数"},
      {"父母子女年龄", "子女年幼至少", &FillingRules::ChildGap, "子女比本人至少年幼的年数"},
  };
  return keys;
}

struct ListKey {
  const char* Section;
  const char* Key;
  std::vector<std::string> FillingRules::*Value;
  const char* Explanation;
};

const std::vector<ListKey>& ListKeys() {
  static const std::vector<ListKey> keys = {
      {"父母子女年龄", "父母称谓", &FillingRules::ParentRelations, "按父母比较年龄的称谓"},
      {"父母子女年龄", "子女称谓", &FillingRules::ChildRelations, "按子女比较年龄的称谓"},
      {"家庭成员称谓", "称谓", &FillingRules::Relations, "可用的称谓，用顿号或逗号隔开"},
      {"家庭成员政治面貌", "政治面貌", &FillingRules::PartyStatuses, "可用的政治面貌，用顿号或逗号隔开"},
  };
  return keys;
}

// Drops bytes up to ' ' (blanks, tabs, CR and other controls) from both ends, then UTF-8
// full-width blanks, so a CR LF line ends clean.
std::string Trimmed(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  // The full-width blank (U+3000) too.
  while (text.compare(begin, 3, "\xE3\x80\x80") == 0 && begin + 3 <= end) begin += 3;
  while (end >= begin + 3 && text.compare(end - 3, 3, "\xE3\x80\x80") == 0) end -= 3;
  return text.substr(begin, end - begin);
}

// The entries of a list written with 、，, or blanks between them.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::string item;
  const auto flush = [&] {
    std::string t = Trimmed(item);
    if (!t.empty() && std::find(items.begin(), items.end(), t) == items.end()) items.push_back(t);
    item.clear();
  };
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ',' || text[i] == ' ' || text[i] == '\t' || text[i] == ';') {
      flush();
      ++i;
    } else if (text.compare(i, 3, "、") == 0 || text.compare(i, 3, "，") == 0 || text.compare(i, 3, "；") == 0 ||
               text.compare(i, 3, "\xE3\x80\x80") == 0) {
      flush();
      i += 3;
    } else {
      item += text[i++];
    }
  }
  flush();
  return items;
}

std::string JoinList(const std::vector<std::string>& items) {
  std::string text;
  // Joined with 、, which SplitList reads back into the same list.
  for (const std::string& item : items) text += (text.empty() ? "" : "、") + item;
  return text;
}

std::optional<bool> ReadSwitch(const std::string& value) {
  std::string v = value;
  // Lower-casing makes "TRUE" or "Yes" match; the Chinese words are compared as written.
  for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (v == "是" || v == "1" || v == "true" || v == "yes" || v == "开") return true;
  if (v == "否" || v == "0" || v == "false" || v == "no" || v == "关") return false;
  return std::nullopt;
}

// At most three ASCII digits, so stoi can neither throw nor overflow; "007" reads as 7, while
// "101", "-1", "1.5" and an empty value give nullopt.
std::optional<int> ReadAge(const std::string& value) {
  if (value.empty() || value.size() > 3) return std::nullopt;
  if (!std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  const int age = std::stoi(value);
  if (age > 100) return std::nullopt;
  return age;
}

// The file's text in UTF-8: after a byte-order mark UTF-8, else UTF-8 when a section of the rules
// is spelt in it, else GBK.
std::string FileTextUtf8(const std::string& bytes) {
  // A byte-order mark settles UTF-8 and is cut off.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
  for (const RuleSection& s : RuleSections()) {
    // A file without a mark counts as UTF-8 when any section header such as "[简历衔接]" appears in
    // its raw bytes spelt in UTF-8; a GBK file spells them in other bytes and falls to the
    // conversion.
    if (bytes.find(std::string("[") + s.Name + "]") != std::string::npos) return bytes;
  }
  return rp::GbkToUtf8(bytes).utf8;
}

struct FileEntry {
  std::string Section, Key, Value;
  // 1-based line the entry came from, carried into its problem.
  int Line;
};

}  // namespace

// Switches and ages take their member initialisers (every rule on); only the lists need filling
// here.
FillingRules FillingRules::Defaults() {
  FillingRules rules;
  rules.ParentRelations = {"父亲", "母亲", "继父", "继母", "养父", "养母"};
  rules.ChildRelations = {"儿子", "女儿", "长子", "次子", "三子", "长女", "次女", "三女", "继子", "继女", "养子", "养女"};
  rules.Relations = {"妻子", "丈夫", "儿子", "女儿", "长子", "次子", "三子", "长女", "次女", "三女", "父亲", "母亲",
                     "继父", "继母", "养父", "养母", "岳父", "岳母", "公公", "婆婆", "哥哥", "姐姐", "弟弟", "妹妹",
                     "儿媳", "女婿", "孙子", "孙女", "外孙", "外孙女", "祖父", "祖母", "外祖父", "外祖母", "侄子", "侄女",
                     "外甥", "外甥女", "继子", "继女", "养子", "养女"};
  rules.PartyStatuses = {"中共党员", "中共预备党员", "共青团员", "民革党员", "民盟盟员", "民建会员", "民进会员",
                         "农工党党员", "致公党党员", "九三学社社员", "台盟盟员", "无党派人士", "群众"};
  return rules;
}

FillingRulesReading ReadFillingRules(const std::string& bytes) {
  FillingRulesReading reading;
  // Starting from the defaults is what lets every key the file leaves out, or gets wrong, keep its
  // default.
  reading.Rules = FillingRules::Defaults();
  FillingRules& rules = reading.Rules;
  const std::string text = FileTextUtf8(bytes);

  // The lines: sections, key=value; the first of a key repeated in a section counts.
  std::vector<FileEntry> entries;
  std::vector<std::pair<std::string, int>> sections;
  std::string section;
  int lineNumber = 0;
  // Running while `pos <= size` also reads a last line with no newline; each pass counts one line,
  // so numbers stay 1-based and blank lines still count.
  for (std::size_t pos = 0; pos <= text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trimmed(text.substr(pos, end - pos));
    pos = end + 1;
    ++lineNumber;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      const std::size_t close = line.find(']');
      // A header without ']' takes the rest of the line as the name.
      section = Trimmed(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      sections.push_back({section, lineNumber});
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
      // Recorded under the current section with the whole line as key, so the message shows what
      // was written.
      reading.Problems.push_back({section, line, "", lineNumber, "这一行不是“键=值”，未使用"});
      continue;
    }
    FileEntry entry{section, Trimmed(line.substr(0, eq)), Trimmed(line.substr(eq + 1)), lineNumber};
    // Only the first of a repeated section and key is kept; later copies are dropped without a
    // problem, even when they sit under a second header of the same section.
    const bool repeated = std::any_of(entries.begin(), entries.end(), [&](const FileEntry& e) {
      return e.Section == entry.Section && e.Key == entry.Key;
    });
    if (!repeated) entries.push_back(std::move(entry));
  }

  const auto known = [](const std::string& name) {
    return std::any_of(RuleSections().begin(), RuleSections().end(), [&](const RuleSection& s) { return name == s.Name; });
  };
  // An unknown section is reported once, at its header line; its keys are then skipped below
  // rather than reported one by one.
  for (const auto& [name, line] : sections) {
    if (!known(name)) reading.Problems.push_back({name, "", "", line, "没有这一条规则，这一节未使用"});
  }
  for (const FileEntry& e : entries) {
    if (!known(e.Section)) continue;  // named once, with its section
    bool used = false;
    for (const RuleSection& s : RuleSections()) {
      if (e.Section != s.Name || e.Key != kSwitchKey) continue;
      used = true;
      if (const std::optional<bool> on = ReadSwitch(e.Value)) {
        rules.*s.On = *on;
      } else {
        // The first occurrence is the only one applied, so the value named here is still the
        // default.
        reading.Problems.push_back({e.Section, e.Key, e.Value, e.Line,
                                    std::string("应为 是 或 否，仍按默认值 ") + (rules.*s.On ? "是" : "否")});
      }
    }
    for (const AgeKey& k : AgeKeys()) {
      if (e.Section != k.Section || e.Key != k.Key) continue;
      used = true;
      if (const std::optional<int> age = ReadAge(e.Value)) {
        rules.*k.Value = *age;
      } else {
        reading.Problems.push_back({e.Section, e.Key, e.Value, e.Line,
                                    "应为 0 到 100 的整数，仍按默认值 " + std::to_string(rules.*k.Value)});
      }
    }
    for (const ListKey& k : ListKeys()) {
      if (e.Section != k.Section || e.Key != k.Key) continue;
      used = true;
      std::vector<std::string> items = SplitList(e.Value);
      // An empty list, such as "、、", would leave nothing to check against, so the default list
      // stays.
      if (!items.empty()) {
        rules.*k.Value = std::move(items);
      } else {
        reading.Problems.push_back({e.Section, e.Key, e.Value, e.Line, "列表是空的，仍按默认的列表"});
      }
    }
    // A key in a known section that matched none of the three tables.
    if (!used) {
      reading.Problems.push_back({e.Section, e.Key, e.Value, e.Line, "这一节没有这个键，未使用"});
    }
  }
  // Format problems were pushed while parsing and the others afterwards; sorting by line puts them
  // in file order, and stable sorting keeps any on one line in their pushed order.
  std::stable_sort(reading.Problems.begin(), reading.Problems.end(),
                   [](const FillingRulesProblem& a, const FillingRulesProblem& b) { return a.Line < b.Line; });
  return reading;
}

FillingRulesReading LoadFillingRules(const std::string& path) {
  std::string bytes;
  // A missing file gives the defaults and no problems; read failures come from the file call
  // itself.
  if (!rp::ReadFileBytesIfPresent(path, bytes)) return {FillingRules::Defaults(), {}};
  return ReadFillingRules(bytes);
}

std::vector<std::string> FillingRulesProblemLines(const std::string& shownPath,
                                                  const std::vector<FillingRulesProblem>& problems) {
  std::vector<std::string> lines;
  for (const FillingRulesProblem& p : problems) {
    // Only text taken from the file goes through PrintableText; the shown path and the reason are
    // used as given.
    std::string line = "规则文件 " + shownPath + " 第 " + std::to_string(p.Line) + " 行";
    if (!p.Section.empty()) line += " [" + rp::PrintableText(p.Section) + "]";
    if (!p.Key.empty()) line += " " + rp::PrintableText(p.Key) + "=" + rp::PrintableText(p.Value);
    lines.push_back(line + "：" + p.Reason);
  }
  return lines;
}

std::string RuleName(const std::string& id) {
  for (const RuleSection& s : RuleSections()) {
    if (id == s.Id) return s.Name;
  }
  // An id no rule has comes back as it is.
  return id;
}

std::string DefaultFillingRulesText() {
  const FillingRules defaults = FillingRules::Defaults();
  // Composed in UTF-8 and converted to GBK at the end, with CR LF lines.
  std::string text =
      "; 填表规则：检查表格时按这些规则给出提示。每条规则一节，“启用=是”或“启用=否”；\r\n"
      "; 列表用顿号隔开。本文件可以是 GBK 编码，也可以是带 BOM 的 UTF-8 编码。\r\n"
      "; 用户设置文件夹中的同名文件优先于程序文件夹中的这一份。\r\n";
  for (const RuleSection& s : RuleSections()) {
    // The switch is always written as 是, which matches Defaults, where every rule is on; the
    // section's age and list keys follow in table order. Since the result is GBK without a mark,
    // ReadFillingRules takes the conversion path when it reads this text back.
    text += std::string("\r\n; ") + s.Explanation + "\r\n[" + s.Name + "]\r\n" + kSwitchKey + "=是\r\n";
    for (const AgeKey& k : AgeKeys()) {
      if (std::string(k.Section) != s.Name) continue;
      text += std::string("; ") + k.Explanation + "\r\n" + k.Key + "=" + std::to_string(defaults.*k.Value) + "\r\n";
    }
    for (const ListKey& k : ListKeys()) {
      if (std::string(k.Section) != s.Name) continue;
      text += std::string("; ") + k.Explanation + "\r\n" + k.Key + "=" + JoinList(defaults.*k.Value) + "\r\n";
    }
  }
  return rp::Gbk(text);
}

}  // namespace report
