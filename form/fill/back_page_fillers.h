#pragma once
// The fillers of the back page (family, rewards, evaluations, appointment matters); the
// registration sheet uses the family rows (with year-months) and the appointment matters too.
// Errors as for the front-page fillers: a missing memo is passed over, a memo of another kind
// raises "Invalid class typecast", a year-month that does not convert raises rp::ConversionError.

#include "core/day_number.h"
#include "core/rmspb_record.h"
#include "form/fill/fill_inputs.h"
#include "report/model/report.h"

namespace report {

// Rows 1 to 9 into "MemoCY<r>1" .. "MemoCY<r>5": relation, name, age (withAges) or birth
// year-month, political status, work unit and post. Entries 10 to 12 reach no report.
void FillFamily(Report& report, const rp::TRmspbRecord& record, bool withAges, rp::DayNumber today);

void FillEvaluations(Report& report, const rp::TRmspbRecord& record);  // NDKH into MemoNDKH
void FillRewards(Report& report, const rp::TRmspbRecord& record);      // JCQK into MemoJC

// Reason, opinion, filler's name and the reporting date as a long date.
void FillAppointmentMatters(Report& report, const AppointmentMatters& matters);

}  // namespace report
