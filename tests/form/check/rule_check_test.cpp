// The filling rules, one small form per rule: the clean form gives no hint; each change breaks one
// rule and gives exactly its hint, naming the field, the line and the figures; the two sample
// forms give only the hints a reader of them would agree with.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/day_number.h"
#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "core/value_lists.h"
#include "form/check/rule_check.h"

namespace {

using report::CheckFillingRules;
using report::FillingRules;
using report::RuleHint;

const rp::DayNumber kFormDate = rp::EncodeDate(2026, 12, 14);

// A form that keeps every rule: the resume's one-month step from study to work included.
rp::TRmspbRecord CleanForm() {
  rp::TRmspbRecord r;
  r.Name = rp::Gbk("李明");
  r.XB = rp::Gbk("男");
  r.Csny = "1970.03";
  r.MZ = rp::Gbk("汉族");
  r.RDSJ = "1995.06";
  r.GZSJ = "1992.08";
  r.JKZK = rp::Gbk("健康");
  r.QRZXL = rp::Gbk("大学");
  r.QRZXW = rp::Gbk("工学学士");
  r.GZJL = rp::Gbk(
      "1988.09--1992.07  某大学机械系学习\r\n"
      "1992.08--2005.03  某厂技术员（其间：1999.09--2001.07在某大学在职学习）\r\n"
      "（2003.01起兼任某厂团委书记）\r\n"
      "2005.03--  某市某局局长、党组书记\r\n"
      "\r\n"
      "（其间：2010.09--2012.07在省委党校在职研究生班学习）\r\n");
  r.XRZW = rp::Gbk("某市某局局长");
  r.JCQK = rp::Gbk("无");
  r.NDKH = rp::Gbk("2023年至2025年年度考核均为称职。");
  const char* family[][5] = {{"妻子", "张华", "1971.05", "中共党员", "某中学教师"},
                             {"儿子", "李强", "1996.08", "群众", "某公司职员"},
                             {"父亲", "李大山", "1945.02", "中共党员", "已去世"},
                             {"侄子", "李刚", "1990.10", "共青团员", "某局科员"}};
  for (std::size_t i = 0; i < std::size(family); ++i) {
    r.CYCW[i] = rp::Gbk(family[i][0]);
    r.CYXM[i] = rp::Gbk(family[i][1]);
    r.CYCSNY[i] = family[i][2];
    r.CYZZMM[i] = rp::Gbk(family[i][3]);
    r.CYGZDW[i] = rp::Gbk(family[i][4]);
  }
  return r;
}

// The resume of CleanForm with `from` replaced by `to` (UTF-8).
std::function<void(rp::TRmspbRecord&)> ResumeWith(const std::string& from, const std::string& to) {
  return [from, to](rp::TRmspbRecord& r) {
    std::string resume = rp::Utf8(r.GZJL);
    const std::size_t at = resume.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    r.GZJL = rp::Gbk(resume.replace(at, from.size(), to));
  };
}

std::string Describe(const std::vector<RuleHint>& hints) {
  std::string text;
  for (const RuleHint& h : hints) {
    text += h.Rule + " " + h.Field + " line " + std::to_string(h.Line) + ": " + h.Message + "\n";
  }
  return text;
}

TEST(RuleCheck, TheCleanFormHasNoHint) {
  EXPECT_EQ(Describe(CheckFillingRules(CleanForm(), FillingRules::Defaults(), kFormDate)), "");
}

struct Case {
  const char* name;
  std::function<void(rp::TRmspbRecord&)> change;
  // The one hint expected: rule, field, resume line, message; an empty rule: none at all.
  const char* rule;
  const char* field;
  int line;
  const char* message;
};

TEST(RuleCheck, EachBrokenRuleGivesExactlyItsHint) {
  const Case cases[] = {
      // resume_dates: the shape of the dates
      {"short months and one hyphen", ResumeWith("1992.08--2005.03", "1992.8-2005.3"), "resume_dates", "GZJL", 2,
       "简历第 2 行：时间“1992.8-2005.3”应写作“1992.08--2005.03”"},
      {"years and months in words", ResumeWith("1992.08--2005.03", "1992年8月--2005年3月"), "resume_dates", "GZJL", 2,
       "简历第 2 行：时间“1992年8月--2005年3月”应写作“1992.08--2005.03”"},
      {"a full-width dash", ResumeWith("1992.08--2005.03", "1992.08——2005.03"), "resume_dates", "GZJL", 2,
       "简历第 2 行：时间“1992.08——2005.03”应写作“1992.08--2005.03”"},
      {"dates that cannot be read", ResumeWith("1992.08--2005.03", "1992.08"), "resume_dates", "GZJL", 2,
       "简历第 2 行：时间“1992.08”应写作“年.月--年.月”，如“1985.09--1989.07”"},
      {"an open entry before the last", ResumeWith("1992.08--2005.03", "1992.08--"), "resume_dates", "GZJL", 2,
       "简历第 2 行：只有最后一条可以不写截止时间"},
      {"an end before its start", ResumeWith("1988.09--1992.07", "1988.09--1987.07"), "resume_dates", "GZJL", 1,
       "简历第 1 行：截止时间 1987.07 早于起始时间 1988.09"},
      // resume_continuity: gaps, overlaps, order
      {"a gap", ResumeWith("1988.09--1992.07", "1988.09--1992.01"), "resume_continuity", "GZJL", 2,
       "简历第 2 行：第 1 行止于 1992.01，本行起于 1992.08，中间空断 6 个月（1992.02--1992.07）"},
      {"a gap of one month", ResumeWith("1988.09--1992.07", "1988.09--1992.06"), "resume_continuity", "GZJL", 2,
       "简历第 2 行：第 1 行止于 1992.06，本行起于 1992.08，中间空断 1 个月（1992.07）"},
      {"an overlap", ResumeWith("2005.03--  某市", "2004.01--  某市"), "resume_continuity", "GZJL", 4,
       "简历第 4 行：第 2 行止于 2005.03，本行起于 2004.01，重叠 14 个月；本行应起于 2005.03"},
      {"entries out of order", ResumeWith("2005.03--  某市", "1990.01--  某市"), "resume_continuity", "GZJL", 4,
       "简历第 4 行：起于 1990.01，早于第 2 行的起始时间 1992.08；简历应按时间先后排列"},
      // resume_present and current_post
      {"a last entry that ended", ResumeWith("2005.03--  某市", "2005.03--2020.06  某市"), "resume_present", "GZJL", 4,
       "简历第 4 行：最后一条止于 2020.06；应写到现在：“2005.03--”或止于填表月份 2026.12"},
      {"the current post elsewhere", [](rp::TRmspbRecord& r) { r.XRZW = rp::Gbk("某市副市长"); }, "current_post",
       "XRZW", 0, "现任职务：“某市副市长”没有出现在简历最后一条（第 4 行）中"},
      // dates that contradict each other
      {"work started in no entry", [](rp::TRmspbRecord& r) { r.GZSJ = "1993.02"; }, "work_start", "GZSJ", 0,
       "参加工作时间：1993.02 不是简历中任何一条的起始时间"},
      {"work started too young", [](rp::TRmspbRecord& r) { r.Csny = "1976.09"; }, "work_start", "GZSJ", 0,
       "参加工作时间：1992.08 时年仅 15 岁（出生年月 1976.09），应不小于 16 岁"},
      {"joined the party too young", [](rp::TRmspbRecord& r) { r.RDSJ = "1987.06"; }, "party_age", "RDSJ", 0,
       "入党时间：1987.06 时年仅 17 岁（出生年月 1970.03），应不小于 18 岁"},
      {"a date after the form's", [](rp::TRmspbRecord& r) { r.CYCSNY[3] = "2027.01"; }, "future_date", "CYCSNY[4]", 0,
       "家庭成员第 4 行的出生年月：2027.01 晚于填表日期 2026.12"},
      {"a resume date after the form's", ResumeWith("2005.03--  某市", "2005.03--2027.02  某市"), "future_date", "GZJL",
       4, "简历第 4 行：截止时间 2027.02 晚于填表日期 2026.12"},
      {"a parent too young", [](rp::TRmspbRecord& r) { r.CYCSNY[2] = "1960.01"; }, "family_age", "CYCSNY[3]", 0,
       "家庭成员第 3 行的出生年月：1960.01（父亲），本人出生于 1970.03；父母应比本人至少年长 15 岁"},
      {"a child too old", [](rp::TRmspbRecord& r) { r.CYCSNY[1] = "1984.06"; }, "family_age", "CYCSNY[2]", 0,
       "家庭成员第 2 行的出生年月：1984.06（儿子），本人出生于 1970.03；子女应比本人至少年幼 15 岁"},
      // family rows
      {"a relation off the list", [](rp::TRmspbRecord& r) { r.CYCW[1] = rp::Gbk("儿"); }, "family_relation", "CYCW[2]",
       0, "家庭成员第 2 行的称谓：“儿”不在称谓列表中，最接近的是“儿子”"},
      {"no relation", [](rp::TRmspbRecord& r) { r.CYCW[3].clear(); }, "family_relation", "CYCW[4]", 0,
       "家庭成员第 4 行的称谓：未填写"},
      {"a political status off the list", [](rp::TRmspbRecord& r) { r.CYZZMM[0] = rp::Gbk("党员"); }, "family_party",
       "CYZZMM[1]", 0, "家庭成员第 1 行的政治面貌：“党员”不在政治面貌列表中，最接近的是“中共党员”"},
      {"no work unit", [](rp::TRmspbRecord& r) { r.CYGZDW[2].clear(); }, "family_work", "CYGZDW[3]", 0,
       "家庭成员第 3 行的工作单位及职务：未填写；已去世的写“已去世”，已退休的写“原单位及职务退休”"},
      // values typed beside the editor's lists
      {"an ethnic group off the list", [](rp::TRmspbRecord& r) { r.MZ = rp::Gbk("汉"); }, "list_values", "MZ", 0,
       "民族：“汉”不在列表中，最接近的是“汉族”"},
      {"an education level off the list", [](rp::TRmspbRecord& r) { r.QRZXL = rp::Gbk("本科"); }, "list_values",
       "QRZXL", 0, "全日制学历：“本科”不在列表中，最接近的是“大学”"},
      {"a degree off the list", [](rp::TRmspbRecord& r) { r.QRZXW = rp::Gbk("工学硕土"); }, "list_values", "QRZXW", 0,
       "全日制学位：“工学硕土”不在列表中，最接近的是“工学硕士”"},
      // empty where the instructions want 无
      {"no rewards written", [](rp::TRmspbRecord& r) { r.JCQK = " \r\n"; }, "write_none", "JCQK", 0,
       "奖惩情况：空着；没有内容时应填写“无”"},
      // what must not give a hint
      {"the post with blanks and punctuation", [](rp::TRmspbRecord& r) { r.XRZW = rp::Gbk("某市 某局局长。"); }, "", "",
       0, ""},
      {"the last entry ending in the form's month", ResumeWith("2005.03--  某市", "2005.03--2026.12  某市"), "", "", 0,
       ""},
      {"the last entry written up to now", ResumeWith("2005.03--  某市", "2005.03--至今  某市"), "", "", 0, ""},
      {"a relation added to the list by no one", [](rp::TRmspbRecord& r) { r.CYCW[3] = rp::Gbk("外甥女"); }, "", "",
       0, ""},
      {"an empty degree", [](rp::TRmspbRecord& r) { r.QRZXW.clear(); }, "", "", 0, ""},
      {"a member's birth that is not a year-month", [](rp::TRmspbRecord& r) { r.CYCSNY[2] = rp::Gbk("不详"); }, "", "",
       0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rp::TRmspbRecord r = CleanForm();
    c.change(r);
    const std::vector<RuleHint> hints = CheckFillingRules(r, FillingRules::Defaults(), kFormDate);
    if (*c.rule == '\0') {
      EXPECT_EQ(Describe(hints), "");
      continue;
    }
    ASSERT_EQ(hints.size(), 1u) << Describe(hints);
    EXPECT_EQ(hints[0].Rule, c.rule);
    EXPECT_EQ(hints[0].Field, c.field);
    EXPECT_EQ(hints[0].Line, c.line);
    EXPECT_EQ(hints[0].Message, c.message);
    EXPECT_EQ(hints[0].Message.rfind(hints[0].Caption + "：", 0), 0u) << "the message begins with the caption";
  }
}

TEST(RuleCheck, TheSampleFormsGiveOnlyWhatAReaderWouldAgreeWith) {
  // The full sample keeps every rule: its step from study (1990.07) to work (1990.08) is no gap,
  // its 侄子 is a relation the list has, and its 其间 note sits inside an entry.
  const rp::TRmspbRecord full = rp::ReadLrmFile(ROSTERPAD_FIXTURES_DIR "/full_sample.LRM");
  EXPECT_EQ(Describe(CheckFillingRules(full, FillingRules::Defaults(), kFormDate)), "");

  // The render sample's resume stops at 2016.07 and its last entry holds another post than
  // 现任职务; its closing 其间 block after the blank line is no entry.
  const rp::TRmspbRecord render = rp::ReadLrmFile(ROSTERPAD_FIXTURES_DIR "/render_sample.LRM");
  EXPECT_EQ(Describe(CheckFillingRules(render, FillingRules::Defaults(), kFormDate)),
            "resume_present GZJL line 28: 简历第 28 行：最后一条止于 2016.07；应写到现在：“2015.07--”或止于填表月份 "
            "2026.12\n"
            "current_post XRZW line 0: 现任职务：“某市委组织部副部长”没有出现在简历最后一条（第 28 行）中\n");
}

TEST(RuleCheck, ClosestValueCountsCharactersNotBytes) {
  EXPECT_EQ(report::ClosestValue("蒙族", rp::EthnicGroupValues()), "蒙古族");
  EXPECT_EQ(report::ClosestValue("糖尿", rp::HealthValues()), "糖尿病");
  EXPECT_EQ(report::ClosestValue("abc", {}), "");
}

}  // namespace
