#pragma once
// The check of a form against the filling rules (filling_rules.h): what a reviewer would send
// back although the form prints well. Each hint names the field, the resume line where there is
// one, and what is expected. Hints never stop a print. No Qt.

#include <string>
#include <vector>

#include "core/day_number.h"
#include "core/rmspb_record.h"
#include "form/check/filling_rules.h"

namespace report {

struct RuleHint {
  std::string Field;    // the record field as ForEachRecordText names it ("GZJL", "CYCW[3]")
  std::string Caption;  // UTF-8: "简历第 3 行", "家庭成员第 3 行的称谓", "民族"
  std::string Rule;     // the rule's id: resume_dates, resume_continuity, resume_present,
                        // current_post, work_start, party_age, future_date, family_age,
                        // family_relation, family_party, family_work, list_values, write_none
  int Line = 0;         // the 1-based line of 简历 the hint is about; 0 for the other fields
  std::string Message;  // UTF-8, one line that begins with the caption
};

// A year and month, counted in months.
struct YearMonth {
  int Year = 0;
  int Month = 0;  // 1 to 12
  int Months() const { return Year * 12 + Month - 1; }
  std::string Text() const;  // "1985.09"
};

// A line of 简历 that is an entry: one that starts with an ASCII digit (blanks before it left
// aside), above the closing block the resume layout sets apart.
struct ResumeEntry {
  int Line = 0;              // 1-based line of 简历
  bool Dated = false;        // its dates could be read (in any of the usual spellings)
  YearMonth Start;
  bool Open = false;         // no end written ("2015.04--")
  YearMonth End;             // when not Open
  std::string Written;       // UTF-8: the dates as written ("1985.9-1989.7")
  std::string Expected;      // UTF-8: the dates as they should be written ("1985.09--1989.07")
  std::string Rest;          // UTF-8: the text after the dates
};

// The entries of the GBK resume `gzjl` (lines end in CR LF or LF).
std::vector<ResumeEntry> ResumeEntries(const std::string& gzjl);

// The hints of the resume's own lines (resume_dates, resume_continuity) in line order: the editor
// marks these while the resume is typed.
std::vector<RuleHint> CheckResumeLines(const std::string& gzjl, const FillingRules& rules);

// Every hint of `record` (GBK texts) by `rules`: first the resume's lines, then the resume's end
// and 现任职务, the dates, the family rows, the values off the lists and the empty fields.
// `formDate` is the form's date (its 呈报日期, else the day of the check).
std::vector<RuleHint> CheckFillingRules(const rp::TRmspbRecord& record, const FillingRules& rules,
                                        rp::DayNumber formDate);

// The entry of `values` closest to `value` (UTF-8), by the fewest characters to change; the
// first of equals.
std::string ClosestValue(const std::string& value, const std::vector<std::string>& values);

}  // namespace report
