#include "form/fill/back_page_fillers.h"

#include "core/formatting.h"
#include "form/fill/set_memo_text.h"
#include "form/fill/year_month_field.h"

namespace report {

namespace {

std::string CellName(int row, int column) {
  return "MemoCY" + std::to_string(row) + std::to_string(column);
}
}  // namespace

void FillFamily(Report& report, const rp::TRmspbRecord& r, bool withAges, rp::DayNumber today) {
  for (int row = 1; row <= kFamilyRowsFilled; ++row) {
    const int k = row - 1;
    SetMemoText(report, r.CYCW[k], CellName(row, 1));
    SetMemoText(report, r.CYXM[k], CellName(row, 2));
    SetMemoText(report, withAges ? FormatAgeNumber(r.CYCSNY[k], today)
                                 : FilledYearMonthText(YearMonthField::FamilyBirth, r.CYCSNY[k], row),
                CellName(row, 3));
    SetMemoText(report, r.CYZZMM[k], CellName(row, 4));
    SetMemoText(report, r.CYGZDW[k], CellName(row, 5));
  }
}

void FillEvaluations(Report& report, const rp::TRmspbRecord& r) { SetMemoText(report, r.NDKH, "MemoNDKH"); }

void FillRewards(Report& report, const rp::TRmspbRecord& r) { SetMemoText(report, r.JCQK, "MemoJC"); }

void FillAppointmentMatters(Report& report, const AppointmentMatters& m) {
  SetMemoText(report, m.Reason, "MemoNrmLY");
  SetMemoText(report, m.Opinion, "MemoCBDWYJ");
  SetMemoText(report, m.FillerName, "MemoNmrName");
  SetMemoText(report, FormatLongDate(m.Date), "MemoCBDate");
}

}  // namespace report
