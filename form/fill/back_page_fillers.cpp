/*
 * Writes the back page's memos from the record and from the appointment matters, each by object
 * name through SetMemoText; the family rows go to the cells FamilyCellName names.
 */
#include "form/fill/back_page_fillers.h"

#include "core/formatting.h"
#include "form/fill/binding_table.h"
#include "form/fill/set_memo_text.h"
#include "form/fill/year_month_field.h"

namespace report {

void FillFamily(Report& report, const rp::TRmspbRecord& r, bool withAges, rp::DayNumber today) {
  for (int row = 1; row <= kFamilyRowsFilled; ++row) {
    const int k = row - 1;
    SetMemoText(report, r.CYCW[k], FamilyCellName(row, 1));
    SetMemoText(report, r.CYXM[k], FamilyCellName(row, 2));
    // On the back page column 3 shows the age counted against `today`. Otherwise it shows the
    // birth year-month, filled as the FamilyBirth field of this row.
    SetMemoText(report, withAges ? FormatAgeNumber(r.CYCSNY[k], today)
                                 : FilledYearMonthText(YearMonthField::FamilyBirth, r.CYCSNY[k], row),
                FamilyCellName(row, 3));
    SetMemoText(report, r.CYZZMM[k], FamilyCellName(row, 4));
    SetMemoText(report, r.CYGZDW[k], FamilyCellName(row, 5));
  }
}

void FillEvaluations(Report& report, const rp::TRmspbRecord& r) { SetMemoText(report, r.NDKH, objects::kEvaluations); }

void FillRewards(Report& report, const rp::TRmspbRecord& r) { SetMemoText(report, r.JCQK, objects::kRewards); }

void FillAppointmentMatters(Report& report, const AppointmentMatters& m) {
  SetMemoText(report, m.Reason, objects::kReason);
  SetMemoText(report, m.Opinion, objects::kOpinion);
  SetMemoText(report, m.FillerName, objects::kFillerName);
  SetMemoText(report, FormatLongDate(m.Date), objects::kReportDate);
}

}  // namespace report
