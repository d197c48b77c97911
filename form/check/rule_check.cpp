/*
 * Checks a form's record against filling rules and returns the hints, each tied to a field or to a
 * resume line. The resume text (GZJL) is converted from GBK to UTF-8 lines. Each line that starts
 * with a digit, outside a closing block, is parsed into an entry with start and end year-months,
 * the text as written, the normalised text it should read, and the rest of the line.
 * CheckFillingRules runs the resume checks first, then the present and current-post checks on the
 * last dated entry, then the date, family, list-value and write-none checks, appending to one list
 * in that order. ClosestValue suggests the nearest list entry by edit distance over code points.
 */
#include "form/check/rule_check.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "core/io/gbk.h"
#include "core/value_lists.h"

namespace report {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Blank as the resume layout counts it: nothing but bytes up to 20 hex.
bool BlankLine(const std::string& line) {
  // An empty line counts as blank.
  return std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

std::size_t SkipBlanks(const std::string& text, std::size_t pos) {
  while (pos < text.size()) {
    if (static_cast<unsigned char>(text[pos]) <= ' ') {
      ++pos;
    } else if (text.compare(pos, 3, "\xE3\x80\x80") == 0) {  // the full-width blank
      pos += 3;
    } else {
      break;
    }
  }
  return pos;
}

bool StartsWithAt(const std::string& text, std::size_t pos, const char* word) {
  return text.compare(pos, std::char_traits<char>::length(word), word) == 0;
}

// A year-month at `pos` as people write it: 4-digit year, then ".", "．", "/", "-" or "年", then
// a 1- or 2-digit month 1-12, then "月" if the year had "年". Moves `pos` past it.
std::optional<YearMonth> ReadYearMonthAt(const std::string& text, std::size_t& pos) {
  std::size_t p = pos;
  // Needs four ASCII digits at `pos`; a short or non-digit start yields nothing and leaves `pos`
  // untouched.
  if (p + 4 > text.size() || !std::all_of(text.begin() + p, text.begin() + p + 4, IsDigit)) return std::nullopt;
  const int year = std::stoi(text.substr(p, 4));
  p += 4;
  bool chinese = false;
  // ASCII separators take one byte, while "．" and "年" take three bytes in UTF-8.
  if (p < text.size() && (text[p] == '.' || text[p] == '/' || text[p] == '-')) {
    ++p;
  } else if (StartsWithAt(text, p, "．")) {
    p += 3;
  } else if (StartsWithAt(text, p, "年")) {
    p += 3;
    chinese = true;
  } else {
    return std::nullopt;
  }
  std::size_t digits = 0;
  while (p + digits < text.size() && IsDigit(text[p + digits]) && digits < 3) ++digits;
  if (digits < 1 || digits > 2) return std::nullopt;
  const int month = std::stoi(text.substr(p, digits));
  if (month < 1 || month > 12) return std::nullopt;
  p += digits;
  // 月 is taken only after 年; in "1990.5月" the 月 is left unread and `pos` stops before it.
  if (chinese && StartsWithAt(text, p, "月")) p += 3;
  // `pos` moves only on success; "1985.09--" leaves it at the first hyphen.
  pos = p;
  return YearMonth{year, month};
}

// The end of a dash between two dates at `pos`: a run of hyphens, dashes, tildes, "至" or "到".
std::size_t DashRunEnd(const std::string& text, std::size_t pos) {
  static const char* const kDashes[] = {"-", "－", "—", "–", "―", "─", "~", "～", "至", "到", "一"};
  // Repeats until a whole pass over kDashes matches nothing, so mixed runs such as "--" or "－至"
  // are swallowed whole; 至今 is left for ReadEntry to read as an open end.
  for (bool found = true; found;) {
    found = false;
    for (const char* dash : kDashes) {
      if (StartsWithAt(text, pos, dash) && !StartsWithAt(text, pos, "至今")) {
        pos += std::char_traits<char>::length(dash);
        found = true;
      }
    }
  }
  return pos;
}

// True when the first byte of `line` above 20 hex is an ASCII digit: the resume layout's entry.
bool StartsWithDigit(const std::string& line) {
  for (char c : line) {
    if (static_cast<unsigned char>(c) > ' ') return IsDigit(c);
  }
  return false;
}

std::string Trim(const std::string& text) {
  // Leading full-width blanks are dropped through SkipBlanks, but only bytes up to 20 hex are
  // dropped from the end.
  const std::size_t begin = SkipBlanks(text, 0);
  std::size_t end = text.size();
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

// The entry of the UTF-8 `line` (numbered `number`), whose first byte after blanks is a digit.
ResumeEntry ReadEntry(const std::string& line, int number) {
  ResumeEntry entry;
  entry.Line = number;
  const std::size_t begin = SkipBlanks(line, 0);
  std::size_t pos = begin;
  const std::optional<YearMonth> start = ReadYearMonthAt(line, pos);
  std::size_t dashBegin = SkipBlanks(line, pos);
  // The dash is looked for only after a readable start, so an unreadable start gives dashEnd equal
  // to dashBegin and the dated branches are skipped.
  std::size_t dashEnd = start ? DashRunEnd(line, dashBegin) : dashBegin;
  if (start && dashEnd > dashBegin) {
    entry.Start = *start;
    std::size_t after = SkipBlanks(line, dashEnd);
    std::size_t endPos = after;
    // "1985.09--1989.07 北京大学" gives Start 1985.09, End 1989.07, Written "1985.09--1989.07" and
    // Rest " 北京大学" before trimming.
    if (const std::optional<YearMonth> end = ReadYearMonthAt(line, endPos)) {
      entry.End = *end;
      entry.Dated = true;
      entry.Written = line.substr(begin, endPos - begin);
      entry.Rest = line.substr(endPos);
    } else if (after < line.size() && IsDigit(line[after])) {
      entry.Dated = false;  // an end that cannot be read
    } else {
      entry.Dated = true;
      entry.Open = true;
      entry.Written = line.substr(begin, dashEnd - begin);
      if (StartsWithAt(line, after, "至今")) after += std::char_traits<char>::length("至今");
      entry.Rest = line.substr(after);
    }
  }
  if (entry.Dated) {
    // The normalised form: "1985年9月-1989年7月" gives "1985.09--1989.07", which differs from Written,
    // and an open entry ends in "--".
    entry.Expected = entry.Start.Text() + "--" + (entry.Open ? std::string() : entry.End.Text());
  } else {
    // What can be shown of the dates: up to the first character that is not part of a date.
    std::size_t end = begin;
    while (end < line.size() && (IsDigit(line[end]) || line[end] == '.' || line[end] == '-' || line[end] == '/')) ++end;
    entry.Written = line.substr(begin, end - begin);
    entry.Rest = line.substr(end);
  }
  entry.Rest = Trim(entry.Rest);
  return entry;
}

// The lines of the GBK `text` in UTF-8, without their line ends.
std::vector<std::string> Lines(const std::string& text) {
  // The whole text is converted once; "\r\n" and "\n" both end a line, and a final "\n" adds no
  // empty line after it.
  const std::string utf8 = rp::GbkToUtf8(text).utf8;
  std::vector<std::string> lines;
  for (std::size_t pos = 0; pos < utf8.size();) {
    std::size_t end = utf8.find('\n', pos);
    if (end == std::string::npos) end = utf8.size();
    std::string line = utf8.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    pos = end + 1;
  }
  return lines;
}

std::string LineCaption(int line) { return "简历第 " + std::to_string(line) + " 行"; }

RuleHint LineHint(const char* rule, int line, const std::string& what) {
  const std::string caption = LineCaption(line);
  // Every resume hint is tied to field GZJL and carries its line number.
  return {"GZJL", caption, rule, line, caption + "：" + what};
}

RuleHint FieldHint(const std::string& field, const std::string& caption, const char* rule, const std::string& what) {
  return {field, caption, rule, 0, caption + "：" + what};
}

std::string Quoted(const std::string& text) { return "“" + text + "”"; }

// GBK field text as trimmed UTF-8, so a field of blanks compares as empty.
std::string Utf8Text(const std::string& gbk) { return Trim(rp::GbkToUtf8(gbk).utf8); }

// A whole field's year-month ("1968.05", "1968年5月"); nothing for any other text.
std::optional<YearMonth> FieldYearMonth(const std::string& gbk) {
  const std::string text = Utf8Text(gbk);
  std::size_t pos = 0;
  std::optional<YearMonth> ym = ReadYearMonthAt(text, pos);
  // The whole trimmed text must be one year-month; "1968.05" passes but "1968.05左右" does not.
  if (!ym || pos != text.size()) return std::nullopt;
  return ym;
}

// Whole years from `from` to `to`.
int YearsBetween(const YearMonth& from, const YearMonth& to) {
  const int months = to.Months() - from.Months();
  // Rounds down to whole years: 1975.03 to 1990.07 is 184 months, 15 years; -1 month gives -1
  // rather than 0.
  return months >= 0 ? months / 12 : -((-months + 11) / 12);
}

// `text` without blanks and punctuation, for comparing posts.
std::string Bare(const std::string& text) {
  static const char* const kPunctuation[] = {"，", "、", "。", "；", "：", "（", "）", "“", "”", "《", "》",
                                             "·", "—", "－", "\xE3\x80\x80", "【", "】", "［", "］"};
  std::string bare;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      // ASCII spaces and punctuation are dropped byte by byte; a byte of a longer character is
      // dropped only where a listed full-width mark starts, else it is copied and the rest of the
      // character follows on later passes.
      if (!std::isspace(c) && !std::ispunct(c)) bare += text[i];
      ++i;
      continue;
    }
    bool skipped = false;
    for (const char* p : kPunctuation) {
      if (StartsWithAt(text, i, p)) {
        i += std::char_traits<char>::length(p);
        skipped = true;
        break;
      }
    }
    if (!skipped) bare += text[i++];
  }
  return bare;
}

std::u32string CodePoints(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The length comes from the lead byte; a sequence cut short at the end of the text uses only
    // the bytes present.
    const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < length && i + k < utf8.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out += cp;
    i += length;
  }
  return out;
}

std::size_t EditDistance(const std::u32string& a, const std::u32string& b) {
  // Levenshtein distance with one rolling row, where `diagonal` holds the previous row's value at
  // j-1; 蒙族 is 1 from both 蒙古族 and 汉族.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

bool InList(const std::string& value, const std::vector<std::string>& list) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

void CheckDates(const rp::TRmspbRecord& record, const FillingRules& rules, const YearMonth& formMonth,
                const std::vector<ResumeEntry>& entries, std::vector<RuleHint>& hints) {
  const std::optional<YearMonth> birth = FieldYearMonth(record.Csny);
  const std::optional<YearMonth> work = FieldYearMonth(record.GZSJ);
  const std::optional<YearMonth> party = FieldYearMonth(record.RDSJ);

  if (rules.WorkStart && work) {
    // Only a resume whose every entry can be read says where work started.
    const bool dated = !entries.empty() &&
                       std::all_of(entries.begin(), entries.end(), [](const ResumeEntry& e) { return e.Dated; });
    // The month the entry starts, or the month after it (an entry of study that ends in July
    // and work that starts in August are both written "1990.07").
    const bool starts = std::any_of(entries.begin(), entries.end(), [&](const ResumeEntry& e) {
      return e.Dated && (e.Start.Months() == work->Months() || e.Start.Months() + 1 == work->Months());
    });
    if (dated && !starts) {
      hints.push_back(FieldHint("GZSJ", "参加工作时间", "work_start",
                                work->Text() + " 不是简历中任何一条的起始时间"));
    }
    // With WorkAge 16, birth 1975.03 and work 1990.07, YearsBetween gives 15 and a hint is added.
    if (birth && YearsBetween(*birth, *work) < rules.WorkAge) {
      hints.push_back(FieldHint("GZSJ", "参加工作时间", "work_start",
                                work->Text() + " 时年仅 " + std::to_string(YearsBetween(*birth, *work)) + " 岁（出生年月 " +
                                    birth->Text() + "），应不小于 " + std::to_string(rules.WorkAge) + " 岁"));
    }
  }
  // Like the work age check, this needs both fields to be whole year-months and says nothing
  // otherwise.
  if (rules.PartyEntry && party && birth && YearsBetween(*birth, *party) < rules.PartyAge) {
    hints.push_back(FieldHint("RDSJ", "入党时间", "party_age",
                              party->Text() + " 时年仅 " + std::to_string(YearsBetween(*birth, *party)) + " 岁（出生年月 " +
                                  birth->Text() + "），应不小于 " + std::to_string(rules.PartyAge) + " 岁"));
  }

  if (rules.FutureDate) {
    // Compares whole months only, so a date in the form's own month is not late.
    const auto late = [&](const YearMonth& ym) { return ym.Months() > formMonth.Months(); };
    const std::string after = " 晚于填表日期 " + formMonth.Text();
    const std::pair<const char*, const char*> fields[] = {{"Csny", "出生年月"}, {"RDSJ", "入党时间"}, {"GZSJ", "参加工作时间"}};
    for (const auto& [field, caption] : fields) {
      const std::optional<YearMonth> ym = FieldYearMonth(record.*(rp::ScalarFieldNamed(field).member));
      if (ym && late(*ym)) hints.push_back(FieldHint(field, caption, "future_date", ym->Text() + after));
    }
    // A resume entry gets at most one hint: a late start hides a late end.
    for (const ResumeEntry& e : entries) {
      if (!e.Dated) continue;
      if (late(e.Start)) {
        hints.push_back(LineHint("future_date", e.Line, "起始时间 " + e.Start.Text() + after));
      } else if (!e.Open && late(e.End)) {
        hints.push_back(LineHint("future_date", e.Line, "截止时间 " + e.End.Text() + after));
      }
    }
    for (int row = 1; row <= rp::kFamilyRows; ++row) {
      const std::optional<YearMonth> ym = FieldYearMonth(record.CYCSNY[std::size_t(row - 1)]);
      if (ym && late(*ym)) {
        hints.push_back(FieldHint("CYCSNY[" + std::to_string(row) + "]",
                                  "家庭成员第 " + std::to_string(row) + " 行的出生年月", "future_date", ym->Text() + after));
      }
    }
  }

  if (rules.FamilyAge && birth) {
    for (int row = 1; row <= rp::kFamilyRows; ++row) {
      const std::size_t i = std::size_t(row - 1);
      const std::string relation = Utf8Text(record.CYCW[i]);
      const std::optional<YearMonth> born = FieldYearMonth(record.CYCSNY[i]);
      if (relation.empty() || !born) continue;
      const std::string caption = "家庭成员第 " + std::to_string(row) + " 行的出生年月";
      const std::string field = "CYCSNY[" + std::to_string(row) + "]";
      const std::string who = "（" + relation + "）";
      // With ParentGap 18 and birth 1975.03, a parent born after 1957.03 gets a hint; the child
      // check below mirrors this with ChildGap.
      if (InList(relation, rules.ParentRelations) && born->Months() > birth->Months() - rules.ParentGap * 12) {
        hints.push_back(FieldHint(field, caption, "family_age",
                                  born->Text() + who + "，本人出生于 " + birth->Text() + "；父母应比本人至少年长 " +
                                      std::to_string(rules.ParentGap) + " 岁"));
      } else if (InList(relation, rules.ChildRelations) && born->Months() < birth->Months() + rules.ChildGap * 12) {
        hints.push_back(FieldHint(field, caption, "family_age",
                                  born->Text() + who + "，本人出生于 " + birth->Text() + "；子女应比本人至少年幼 " +
                                      std::to_string(rules.ChildGap) + " 岁"));
      }
    }
  }
}

void CheckFamily(const rp::TRmspbRecord& record, const FillingRules& rules, std::vector<RuleHint>& hints) {
  for (int row = 1; row <= rp::kFamilyRows; ++row) {
    const std::size_t i = std::size_t(row - 1);
    const std::string name = Utf8Text(record.CYXM[i]);
    const std::string relation = Utf8Text(record.CYCW[i]);
    const std::string party = Utf8Text(record.CYZZMM[i]);
    const std::string work = Utf8Text(record.CYGZDW[i]);
    // A row counts as used when any of its five texts is not blank; wholly empty rows get no
    // hints.
    const bool used = !name.empty() || !relation.empty() || !party.empty() || !work.empty() ||
                      !Utf8Text(record.CYCSNY[i]).empty();
    if (!used) continue;
    const std::string r = std::to_string(row);
    const std::string prefix = "家庭成员第 " + r + " 行的";
    if (rules.FamilyRelation) {
      if (relation.empty()) {
        hints.push_back(FieldHint("CYCW[" + r + "]", prefix + "称谓", "family_relation", "未填写"));
      } else if (!InList(relation, rules.Relations)) {
        hints.push_back(FieldHint("CYCW[" + r + "]", prefix + "称谓", "family_relation",
                                  Quoted(relation) + "不在称谓列表中，最接近的是" +
                                      Quoted(ClosestValue(relation, rules.Relations))));
      }
    }
    if (rules.FamilyParty && !party.empty() && !InList(party, rules.PartyStatuses)) {
      hints.push_back(FieldHint("CYZZMM[" + r + "]", prefix + "政治面貌", "family_party",
                                Quoted(party) + "不在政治面貌列表中，最接近的是" +
                                    Quoted(ClosestValue(party, rules.PartyStatuses))));
    }
    // Only rows with a name need a work unit.
    if (rules.FamilyWork && !name.empty() && work.empty()) {
      hints.push_back(FieldHint("CYGZDW[" + r + "]", prefix + "工作单位及职务", "family_work",
                                "未填写；已去世的写“已去世”，已退休的写“原单位及职务退休”"));
    }
  }
}

void CheckListValues(const rp::TRmspbRecord& record, std::vector<RuleHint>& hints) {
  struct Listed {
    const char* Field;
    const char* Caption;
    const std::vector<std::string>& Values;
  };
  const Listed fields[] = {
      {"MZ", "民族", rp::EthnicGroupValues()},          {"JKZK", "健康状况", rp::HealthValues()},
      {"QRZXL", "全日制学历", rp::EducationLevelValues()}, {"QRZXW", "全日制学位", rp::DegreeValues()},
      {"ZZXL", "在职学历", rp::EducationLevelValues()},    {"ZZXW", "在职学位", rp::DegreeValues()},
  };
  for (const Listed& f : fields) {
    const std::string value = Utf8Text(record.*(rp::ScalarFieldNamed(f.Field).member));
    // Empty fields are not checked; only a value that is not exactly in the list gets a hint.
    if (value.empty() || InList(value, f.Values)) continue;
    hints.push_back(FieldHint(f.Field, f.Caption, "list_values",
                              Quoted(value) + "不在列表中，最接近的是" + Quoted(ClosestValue(value, f.Values))));
  }
}

}  // namespace

std::string YearMonth::Text() const {
  char text[16];
  // Zero-padded: year 1990, month 7 gives "1990.07".
  std::snprintf(text, sizeof text, "%04d.%02d", Year, Month);
  return text;
}

std::vector<ResumeEntry> ResumeEntries(const std::string& gzjl) {
  std::vector<std::string> lines = Lines(gzjl);
  std::size_t count = lines.size();
  while (count > 0 && BlankLine(lines[count - 1])) --count;
  // The closing block, as the resume layout finds it: after the last blank line, when no line
  // below it starts with a digit.
  std::size_t entriesEnd = count;
  // Scans up from the last non-blank line: a blank line reached before any digit line starts the
  // closing block, which is left out; a digit line reached first means there is no closing block.
  for (std::size_t i = count; i-- > 0;) {
    if (BlankLine(lines[i])) {
      entriesEnd = i;
      break;
    }
    if (StartsWithDigit(lines[i])) break;
  }
  std::vector<ResumeEntry> entries;
  for (std::size_t i = 0; i < entriesEnd; ++i) {
    // Line numbers are 1-based and count every line, blank ones included.
    if (StartsWithDigit(lines[i])) entries.push_back(ReadEntry(lines[i], int(i + 1)));
  }
  return entries;
}

std::vector<RuleHint> CheckResumeLines(const std::string& gzjl, const FillingRules& rules) {
  std::vector<RuleHint> hints;
  const std::vector<ResumeEntry> entries = ResumeEntries(gzjl);
  const ResumeEntry* before = nullptr;
  for (const ResumeEntry& e : entries) {
    // Compared by address, so only the final entry is taken as the last one.
    const bool last = &e == &entries.back();
    if (rules.ResumeDates) {
      if (!e.Dated) {
        hints.push_back(LineHint("resume_dates", e.Line,
                                 "时间" + Quoted(e.Written) + "应写作“年.月--年.月”，如“1985.09--1989.07”"));
      } else if (e.Written != e.Expected) {
        hints.push_back(LineHint("resume_dates", e.Line, "时间" + Quoted(e.Written) + "应写作" + Quoted(e.Expected)));
      } else if (e.Open && !last) {
        hints.push_back(LineHint("resume_dates", e.Line, "只有最后一条可以不写截止时间"));
      } else if (!e.Open && e.End.Months() < e.Start.Months()) {
        hints.push_back(LineHint("resume_dates", e.Line,
                                 "截止时间 " + e.End.Text() + " 早于起始时间 " + e.Start.Text()));
      }
    }
    // An entry whose dates cannot be read, or end before they start, is no measure for the next.
    if (!e.Dated || (!e.Open && e.End.Months() < e.Start.Months())) {
      before = nullptr;
      continue;
    }
    // Continuity is measured only against the previous usable entry, and never after an open one.
    if (rules.ResumeContinuity && before && !before->Open) {
      const std::string both = "第 " + std::to_string(before->Line) + " 行止于 " + before->End.Text() + "，本行起于 " +
                               e.Start.Text();
      // Months from the previous end to this start; 0 (the same month) and 1 (the next month) are
      // both accepted.
      const int step = e.Start.Months() - before->End.Months();
      if (e.Start.Months() < before->Start.Months()) {
        hints.push_back(LineHint("resume_continuity", e.Line,
                                 "起于 " + e.Start.Text() + "，早于第 " + std::to_string(before->Line) + " 行的起始时间 " +
                                     before->Start.Text() + "；简历应按时间先后排列"));
      } else if (step > 1) {
        YearMonth first{}, lastMissing{};
        // The gap runs from the month after the previous end to the month before this start:
        // ending 1990.07 and starting 1990.11 gives step 4 and 3 missing months, 1990.08--1990.10.
        const int a = before->End.Months() + 1, b = e.Start.Months() - 1;
        first = {a / 12, a % 12 + 1};
        lastMissing = {b / 12, b % 12 + 1};
        hints.push_back(LineHint("resume_continuity", e.Line,
                                 both + "，中间空断 " + std::to_string(step - 1) + " 个月（" + first.Text() +
                                     (step > 2 ? "--" + lastMissing.Text() : std::string()) + "）"));
      } else if (step < 0) {
        hints.push_back(LineHint("resume_continuity", e.Line,
                                 both + "，重叠 " + std::to_string(-step) + " 个月；本行应起于 " + before->End.Text()));
      }
    }
    before = &e;
  }
  return hints;
}

std::vector<RuleHint> CheckFillingRules(const rp::TRmspbRecord& record, const FillingRules& rules,
                                        rp::DayNumber formDate) {
  // Resume entries are parsed twice, once inside CheckResumeLines and again here for the checks
  // below.
  std::vector<RuleHint> hints = CheckResumeLines(record.GZJL, rules);
  const std::vector<ResumeEntry> entries = ResumeEntries(record.GZJL);
  const rp::CalendarDate day = rp::DecodeDayNumber(formDate);
  // Only the year and month of the form date are used.
  const YearMonth formMonth{int(day.year), day.month};

  const ResumeEntry* last = nullptr;
  // The last dated entry, which need not be the last entry.
  for (const ResumeEntry& e : entries) {
    if (e.Dated) last = &e;
  }
  // An open last entry meets the rule, and so does one ending in the form's month or later.
  if (last && rules.ResumePresent && !last->Open && last->End.Months() < formMonth.Months()) {
    hints.push_back(LineHint("resume_present", last->Line,
                             "最后一条止于 " + last->End.Text() + "；应写到现在：" + Quoted(last->Start.Text() + "--") +
                                 "或止于填表月份 " + formMonth.Text()));
  }
  const std::string post = Utf8Text(record.XRZW);
  // A blank post is not checked; both sides lose blanks and punctuation, so "县委书记" is found in
  // "任某县委书记、县长".
  if (last && rules.CurrentPost && !Bare(post).empty() && Bare(last->Rest).find(Bare(post)) == std::string::npos) {
    hints.push_back(FieldHint("XRZW", "现任职务", "current_post",
                              Quoted(post) + "没有出现在简历最后一条（第 " + std::to_string(last->Line) + " 行）中"));
  }
  CheckDates(record, rules, formMonth, entries, hints);
  CheckFamily(record, rules, hints);
  if (rules.ListValues) CheckListValues(record, hints);
  // 奖惩情况 and 年度考核情况 must hold text; an empty one gets a hint asking for "无".
  if (rules.WriteNone) {
    const std::pair<const char*, const char*> fields[] = {{"JCQK", "奖惩情况"}, {"NDKH", "年度考核情况"}};
    for (const auto& [field, caption] : fields) {
      if (!Utf8Text(record.*(rp::ScalarFieldNamed(field).member)).empty()) continue;
      hints.push_back(FieldHint(field, caption, "write_none", "空着；没有内容时应填写“无”"));
    }
  }
  return hints;
}

std::string ClosestValue(const std::string& value, const std::vector<std::string>& values) {
  const std::u32string typed = CodePoints(value);
  // Of entries as close, one that holds every typed character in order ("蒙族": "蒙古族", not "汉族").
  const auto holds = [&typed](const std::u32string& entry) {
    std::size_t k = 0;
    for (char32_t c : entry) {
      // A greedy subsequence match: each typed character must appear in the entry after the one
      // before it.
      if (k < typed.size() && c == typed[k]) ++k;
    }
    return k == typed.size();
  };
  std::string best;
  // Scores compare as pairs, lower distance first, then false (holds every typed character) before
  // true; any entry beats the starting score, ties keep the earlier entry, and an empty list
  // returns an empty string.
  std::pair<std::size_t, bool> bestScore{std::string::npos, true};
  for (const std::string& v : values) {
    const std::u32string entry = CodePoints(v);
    const std::pair<std::size_t, bool> score{EditDistance(typed, entry), !holds(entry)};
    if (score < bestScore) {
      bestScore = score;
      best = v;
    }
  }
  return best;
}

}  // namespace report
