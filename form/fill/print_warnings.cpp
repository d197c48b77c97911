/*
 * Compares what a typed year-month means to a reader with what the fill will print, and finds the
 * family rows a template cannot show. ReadYearMonthAsPrinted asks YearMonthProblem for a refusal
 * first, then FilledYearMonthText for the printed text, then MeantYearMonth for the reader's
 * reading. A mismatch, or an age that is blank or outside 0 to 120, gives a Misread verdict with a
 * suggested spelling. YearMonthMisreadings runs that check over the birth, party-entry, work-start
 * and family-birth fields. FamilyRowsPrinted and FamilyRowsLeftOut together name the filled family
 * rows a report leaves out.
 */
#include "form/fill/print_warnings.h"

#include <cstdlib>
#include <optional>

#include "core/clock.h"
#include "core/formatting.h"
#include "form/fill/binding_table.h"
#include "report/model/report.h"

namespace report {

namespace {

constexpr int kOldestAge = 120;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Trim(const std::string& s) {
  std::size_t begin = 0;
  std::size_t end = s.size();
  while (begin < end && static_cast<unsigned char>(s[begin]) <= 0x20) ++begin;
  while (end > begin && static_cast<unsigned char>(s[end - 1]) <= 0x20) --end;
  return s.substr(begin, end - begin);
}

// A year-month as a person reads the typed text; month 0 when the text names the year alone.
struct Meant {
  long year = 0;
  long month = 0;
};

// A group of more than 9 digits gives -1. Nine digits, at most 999999999, always fit a long.
long Number(const std::string& digits) { return digits.size() > 9 ? -1 : std::strtol(digits.c_str(), nullptr, 10); }

// A one- or two-digit year is taken in the century the fill gives it (0-46: 2000s, 47-99: 1900s).
long WithCentury(const std::string& digits) {
  const long y = Number(digits);
  if (digits.size() > 2) return y;
  // For example, "85" gives 1985, "03" gives 2003, "46" gives 2046 and "47" gives 1947.
  return y < 47 ? 2000 + y : 1900 + y;
}

// The year-month the trimmed text means, if it tells one: digits first, then either digits alone
// (YYYYMM, YYYYM, YYMM or a year YYYY of 1900-2099) or a year, any separator, a month and
// anything after it (a day).
std::optional<Meant> MeantYearMonth(const std::string& s) {
  std::vector<std::string> groups;
  std::size_t i = 0;
  if (s.empty() || !IsDigit(s[0])) return std::nullopt;
  // At most two digit groups are read, and the non-digits between them are skipped. In
  // "1985.09.12" the groups are "1985" and "09", and the day is never looked at.
  while (i < s.size() && groups.size() < 2) {
    std::size_t start = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    groups.push_back(s.substr(start, i - start));
    while (i < s.size() && !IsDigit(s[i])) ++i;
  }
  const std::string& first = groups[0];
  if (groups.size() == 1) {
    // A single group still counts as a single group when text follows it. That trailing text is
    // what this length test catches.
    if (s.size() != first.size()) return std::nullopt;  // "1968年": no month told
    // For example, "198509" and "19859" both give 1985 and month 9.
    if (first.size() == 6 || first.size() == 5) return Meant{Number(first.substr(0, 4)), Number(first.substr(4))};
    if (first.size() == 4) {
      const long whole = Number(first);
      if (whole >= 1900 && whole <= 2099) return Meant{whole, 0};
      // "8509" lies outside 1900 to 2099, so it is read as year 85 and month 09, which gives
      // 1985.09.
      return Meant{WithCentury(first.substr(0, 2)), Number(first.substr(2))};
    }
    return std::nullopt;
  }
  // A month of three or more digits, as in "1985.123", tells no month.
  if (groups[1].size() > 2) return std::nullopt;
  // The year takes its century when short: "85.9" gives 1985 and month 9.
  return Meant{WithCentury(first), Number(groups[1])};
}

std::string YearMonthText(long year, long month) {
  std::string text = std::to_string(year) + ".";
  // Month 3 gives "1985.03".
  if (month < 10) text += '0';
  return text + std::to_string(month);
}

bool PrintsAge(YearMonthField field, int row) {
  // An age is printed for the person's birth, and for family rows 1 to kFamilyRowsFilled only.
  return field == YearMonthField::Birth || (field == YearMonthField::FamilyBirth && row >= 1 && row <= kFamilyRowsFilled);
}

const char kGenericForm[] = "年.月，例如 1985.03";

}  // namespace

YearMonthReading ReadYearMonthAsPrinted(YearMonthField field, const std::string& text, int row, rp::DayNumber today) {
  YearMonthReading reading;
  const std::string refused = YearMonthProblem(field, text, row);
  if (!refused.empty()) {
    reading.Verdict = YearMonthVerdict::Refused;
    reading.Message = refused;
    return reading;
  }
  const std::string trimmed = Trim(text);
  // Empty text, or text the fill does not take as a year-month, returns with no printed text set.
  if (trimmed.empty() || !FillsAsYearMonth(field, text, row)) return reading;
  reading.Printed = FilledYearMonthText(field, text, row);

  // The printed year and month, "<year>.<MM>" as FormatYearMonth writes them.
  const std::size_t dot = reading.Printed.find('.');
  // For example, a printed "1985.09" gives year 1985 and month 9.
  const long printedYear = Number(reading.Printed.substr(0, dot));
  const long printedMonth = Number(reading.Printed.substr(dot + 1));

  const std::optional<Meant> meant = MeantYearMonth(trimmed);
  bool dateMisread = false;
  if (!meant) {
    // Text with no readable year-month is misread only when the printed text differs from what was
    // typed.
    dateMisread = trimmed != reading.Printed;
  } else if (meant->month == 0) {
    // When the year alone was typed, only the year is compared. A mismatch suggests January of the
    // meant year, for example "1968.01".
    dateMisread = meant->year != printedYear;  // the year alone: the month printed is the fill's
    if (dateMisread) reading.Suggested = std::to_string(meant->year) + ".01";
  } else {
    dateMisread = meant->year != printedYear || meant->month != printedMonth;
    // A spelling is suggested only for a real month and a year of 1 to 9999. Otherwise the message
    // shows the generic form.
    if (meant->month >= 1 && meant->month <= 12 && meant->year >= 1 && meant->year <= 9999) {
      reading.Suggested = YearMonthText(meant->year, meant->month);
    }
  }
  if (dateMisread) {
    reading.Verdict = YearMonthVerdict::Misread;
    reading.Message = "将打印为 " + reading.Printed + "（请写作 " +
                      (reading.Suggested.empty() ? std::string(kGenericForm) : reading.Suggested) + "）";
    return reading;
  }
  // When nothing is misread, the suggested spelling falls back to the printed text.
  if (reading.Suggested.empty()) reading.Suggested = reading.Printed;
  if (!PrintsAge(field, row)) return reading;
  const std::string age = FormatAgeNumber(text, today);
  // An age the fill leaves blank marks the age alone as misread. The printed date is kept.
  if (age.empty()) {
    reading.Verdict = YearMonthVerdict::Misread;
    reading.AgeOnly = true;
    reading.Message = "将打印为 " + reading.Printed + "，年龄空白（请写作 " + reading.Suggested + "）";
  } else if (const long years = std::strtol(age.c_str(), nullptr, 10); years < 0 || years > kOldestAge) {
    reading.Verdict = YearMonthVerdict::Misread;
    reading.AgeOnly = true;
    reading.Message = "将打印为 " + reading.Printed + "，年龄 " + age + " 岁（请写作 " + reading.Suggested + "）";
  }
  return reading;
}

YearMonthReading ReadYearMonthAsPrinted(YearMonthField field, const std::string& text, int row) {
  return ReadYearMonthAsPrinted(field, text, row, rp::Today());
}

std::vector<FieldWarning> YearMonthMisreadings(const rp::TRmspbRecord& record, rp::DayNumber today) {
  std::vector<FieldWarning> warnings;
  // Each warning is keyed by the field's record name. Its message starts with the field's caption.
  const auto check = [&](YearMonthField field, const std::string& name, const std::string& text, int row) {
    const YearMonthReading reading = ReadYearMonthAsPrinted(field, text, row, today);
    if (reading.Verdict == YearMonthVerdict::Misread) {
      warnings.push_back({name, YearMonthCaption(field, row) + "：" + reading.Message});
    }
  };
  check(YearMonthField::Birth, "Csny", record.Csny, 0);
  check(YearMonthField::PartyEntry, "RDSJ", record.RDSJ, 0);
  check(YearMonthField::WorkStart, "GZSJ", record.GZSJ, 0);
  // Every family row is checked, including rows that no report prints. PrintsAge limits the age
  // check to the filled rows.
  for (int row = 1; row <= rp::kFamilyRows; ++row) {
    check(YearMonthField::FamilyBirth, "CYCSNY[" + std::to_string(row) + "]",
          record.CYCSNY[static_cast<std::size_t>(row - 1)], row);
  }
  return warnings;
}

int FamilyRowsPrinted(const Report& report) {
  int rows = 0;
  for (int row = 1; row <= rp::kFamilyRows; ++row) {
    // The result is the highest row whose column-1 cell exists, not a count. If a template has
    // cells for rows 1 to 7, the result is 7.
    if (report.FindObject(QString::fromStdString(FamilyCellName(row, 1)))) rows = row;
  }
  return rows;
}

std::string FamilyRowsLeftOut(const rp::TRmspbRecord& record, int printedRows, const std::string& page) {
  int last = 0;
  // Finds the last row after the printed ones with any cell that is not blank. A cell of
  // whitespace alone counts as empty.
  for (int row = printedRows + 1; row <= rp::kFamilyRows; ++row) {
    const std::size_t k = static_cast<std::size_t>(row - 1);
    for (const std::string* cell : {&record.CYXM[k], &record.CYCW[k], &record.CYCSNY[k], &record.CYZZMM[k],
                                    &record.CYGZDW[k]}) {
      if (!Trim(*cell).empty()) last = row;
    }
  }
  if (last == 0) return std::string();
  const int first = printedRows + 1;
  // For example, with 7 rows printed and row 9 the last filled row, the range reads "8—9". With
  // row 8 alone it reads "8".
  const std::string rows = first == last ? std::to_string(first) : std::to_string(first) + "—" + std::to_string(last);
  return "家庭成员第 " + rows + " 人不在" + page + "打印";
}

}  // namespace report
