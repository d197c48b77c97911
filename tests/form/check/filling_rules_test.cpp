// The rules file: the shipped file is the defaults; a rule switched off, a relation added and a
// value garbled each do what the file says, the garbled key named with its line and its default
// kept; GBK and UTF-8 with a byte-order mark read alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/file_bytes.h"
#include "core/io/gbk.h"
#include "form/check/filling_rules.h"
#include "form/check/rule_check.h"

namespace {

using report::FillingRules;
using report::FillingRulesReading;
using report::ReadFillingRules;

std::vector<std::string> Rules(const std::vector<report::RuleHint>& hints) {
  std::vector<std::string> rules;
  for (const report::RuleHint& h : hints) rules.push_back(h.Rule);
  return rules;
}

std::vector<std::string> ProblemLines(const FillingRulesReading& reading) {
  return report::FillingRulesProblemLines("填表规则.ini", reading.Problems);
}

// A form with a resume gap, a relation off the default list and an empty 奖惩情况.
rp::TRmspbRecord FormWithThreeHints() {
  rp::TRmspbRecord r;
  r.Csny = "1970.03";
  r.GZSJ = "1992.08";
  r.GZJL = rp::Gbk("1988.09--1992.01  某大学学习\r\n1992.08--  某厂技术员\r\n");
  r.XRZW = rp::Gbk("某厂技术员");
  r.NDKH = rp::Gbk("称职");
  r.CYCW[0] = rp::Gbk("表哥");
  r.CYXM[0] = rp::Gbk("王五");
  r.CYGZDW[0] = rp::Gbk("某公司职员");
  return r;
}

const rp::DayNumber kFormDate = rp::EncodeDate(2026, 12, 14);

TEST(FillingRules, TheShippedFileIsTheDefaults) {
  const std::string shipped = rp::ReadFileBytes(ROSTERPAD_SOURCE_DIR "/resources/Data/填表规则.ini");
  EXPECT_EQ(shipped, report::DefaultFillingRulesText());
  const FillingRulesReading reading = ReadFillingRules(shipped);
  EXPECT_TRUE(reading.Problems.empty()) << ProblemLines(reading).front();
  const FillingRules defaults = FillingRules::Defaults();
  EXPECT_EQ(reading.Rules.Relations, defaults.Relations);
  EXPECT_EQ(reading.Rules.PartyStatuses, defaults.PartyStatuses);
  EXPECT_EQ(reading.Rules.WorkAge, 16);
  EXPECT_EQ(reading.Rules.PartyAge, 18);
  EXPECT_EQ(Rules(report::CheckFillingRules(FormWithThreeHints(), reading.Rules, kFormDate)),
            (std::vector<std::string>{"resume_continuity", "family_relation", "write_none"}));
}

TEST(FillingRules, WhatTheFileSaysIsDone) {
  const struct {
    const char* name;
    std::string text;  // UTF-8; written to the file as GBK unless `utf8`
    bool utf8;
    std::vector<std::string> rules;     // the hints of FormWithThreeHints
    std::vector<std::string> problems;  // as FillingRulesProblemLines names them
  } cases[] = {
      {"a rule switched off", "[简历衔接]\r\n启用=否\r\n", false, {"family_relation", "write_none"}, {}},
      {"a relation added", "[家庭成员称谓]\r\n称谓=妻子、丈夫、儿子、女儿、表哥\r\n", false, {"resume_continuity", "write_none"}, {}},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF[应填无]\n启用=0\n", true, {"resume_continuity", "family_relation"}, {}},
      {"a garbled switch",
       "; 说明\r\n[应填无]\r\n启用=也许\r\n[家庭成员称谓]\r\n启用=1\r\n",
       false,
       {"resume_continuity", "family_relation", "write_none"},
       {"规则文件 填表规则.ini 第 3 行 [应填无] 启用=也许：应为 是 或 否，仍按默认值 是"}},
      {"a garbled age, an unknown key and section",
       "[入党时间]\r\n最小年龄=十八\r\n最少年龄=18\r\n[简历空断]\r\n启用=否\r\n",
       false,
       {"resume_continuity", "family_relation", "write_none"},
       {"规则文件 填表规则.ini 第 2 行 [入党时间] 最小年龄=十八：应为 0 到 100 的整数，仍按默认值 18",
        "规则文件 填表规则.ini 第 3 行 [入党时间] 最少年龄=18：这一节没有这个键，未使用",
        "规则文件 填表规则.ini 第 4 行 [简历空断]：没有这一条规则，这一节未使用"}},
      {"an empty list", "[家庭成员称谓]\r\n称谓=、\r\n", false, {"resume_continuity", "family_relation", "write_none"},
       {"规则文件 填表规则.ini 第 2 行 [家庭成员称谓] 称谓=、：列表是空的，仍按默认的列表"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FillingRulesReading reading = ReadFillingRules(c.utf8 ? c.text : rp::Gbk(c.text));
    EXPECT_EQ(ProblemLines(reading), c.problems);
    EXPECT_EQ(Rules(report::CheckFillingRules(FormWithThreeHints(), reading.Rules, kFormDate)), c.rules);
  }
}

TEST(FillingRules, AMissingFileIsTheDefaults) {
  const FillingRulesReading reading = report::LoadFillingRules("/nonexistent/填表规则.ini");
  EXPECT_TRUE(reading.Problems.empty());
  EXPECT_EQ(Rules(report::CheckFillingRules(FormWithThreeHints(), reading.Rules, kFormDate)).size(), 3u);
}

}  // namespace
