#pragma once
// The filling rules a form is checked against before it goes up: the file "Data/填表规则.ini"
// (the program folder's copy, or the user's own copy in the settings folder), one section per
// rule with its switch and its parameters. Each office may switch a rule off or change its lists
// and ages; what the file leaves out keeps its default. No Qt.

#include <string>
#include <vector>

namespace report {

// The rules and their parameters. Lists are UTF-8.
struct FillingRules {
  // 简历时间格式 (resume_dates): an entry's dates are written YYYY.MM--YYYY.MM, the last may be open.
  bool ResumeDates = true;
  // 简历衔接 (resume_continuity): each entry starts where the one before ended.
  bool ResumeContinuity = true;
  // 简历至今 (resume_present): the last entry is open or ends in the month of the form's date.
  bool ResumePresent = true;
  // 现任职务 (current_post): 现任职务 appears in the last entry.
  bool CurrentPost = true;
  // 参加工作时间 (work_start): the start of an entry, at an age of at least WorkAge.
  bool WorkStart = true;
  int WorkAge = 16;
  // 入党时间 (party_age): at an age of at least PartyAge.
  bool PartyEntry = true;
  int PartyAge = 18;
  // 日期不晚于填表日期 (future_date): no year-month of the form after the form's date.
  bool FutureDate = true;
  // 父母子女年龄 (family_age): parents at least ParentGap years older, children at least ChildGap
  // years younger than the person; who is a parent or a child goes by 称谓.
  bool FamilyAge = true;
  int ParentGap = 15;
  int ChildGap = 15;
  std::vector<std::string> ParentRelations;
  std::vector<std::string> ChildRelations;
  // 家庭成员称谓 (family_relation): 称谓 from the list.
  bool FamilyRelation = true;
  std::vector<std::string> Relations;
  // 家庭成员政治面貌 (family_party): 政治面貌 from the list.
  bool FamilyParty = true;
  std::vector<std::string> PartyStatuses;
  // 家庭成员工作单位 (family_work): a member with a name has 工作单位及职务.
  bool FamilyWork = true;
  // 取值列表 (list_values): 民族, 健康状况, 学历 and 学位 from the editor's lists.
  bool ListValues = true;
  // 应填无 (write_none): 奖惩情况 and 年度考核情况 not left empty.
  bool WriteNone = true;

  // Every rule on, with the default lists and ages.
  static FillingRules Defaults();
};

// A value of the rules file that cannot be used: the key keeps its default.
struct FillingRulesProblem {
  std::string Section;  // UTF-8, as the file spells it
  std::string Key;      // UTF-8, as the file spells it; empty for a section the rules do not have
  std::string Value;    // UTF-8, as written
  int Line = 0;         // 1-based line of the file
  std::string Reason;   // UTF-8: what is expected, and the default kept
};

struct FillingRulesReading {
  FillingRules Rules;
  std::vector<FillingRulesProblem> Problems;
};

// The rules of the file `bytes` (GBK, or UTF-8 after a byte-order mark, or UTF-8 whose section
// names are the rules' own). Every key that is absent keeps its default; a key whose value cannot
// be used (a switch that is neither 是/否 nor 1/0, an age that is not a whole number of 0-100, an
// empty list), a key or section the rules do not know, is one problem, and its default is kept.
FillingRulesReading ReadFillingRules(const std::string& bytes);

// The rules of the file at `path` (bytes, as the file calls take them): a missing file gives the
// defaults and no problem. Raises rp::FileError when the file exists but cannot be read.
FillingRulesReading LoadFillingRules(const std::string& path);

// One line per problem (UTF-8), to be shown once: "规则文件 <shown> 第 3 行 [简历衔接] 启用=也许：
// 应为 是 或 否，仍按默认值 是". Empty when there is none.
std::vector<std::string> FillingRulesProblemLines(const std::string& shownPath,
                                                  const std::vector<FillingRulesProblem>& problems);

// The rules file as shipped (GBK, CR LF): every section with its default and a line of
// explanation.
std::string DefaultFillingRulesText();

// The name of the rule `id` as its section in the file spells it (UTF-8): "简历衔接" for
// "resume_continuity"; `id` itself for an id no rule has.
std::string RuleName(const std::string& id);

// The file's name relative to the program folder (UTF-8).
constexpr const char* kFillingRulesFile = "Data/填表规则.ini";

}  // namespace report
