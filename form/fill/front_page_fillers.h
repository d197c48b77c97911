#pragma once
// The fillers of the front page (also run for the registration sheet): basic data, photo, party
// entry and education. Each writes into `report` by object name; a name the report lacks is passed
// over, a name of an object of another kind raises "Invalid class typecast", and a year-month that
// does not convert raises rp::ConversionError. Whatever was written before an error stays written.

#include <QByteArray>

#include <string>

#include "core/day_number.h"
#include "core/rmspb_record.h"
#include "report/model/report.h"

namespace report {

// Writes the 14 basic memos in their fixed order (name, sex, ethnic group, health, birth
// year-month, age, start of work, native place, birthplace, title, expertise, current, proposed
// and removed post).
void FillBasicData(Report& report, const rp::TRmspbRecord& record, rp::DayNumber today);

// Puts a copy of the photo into `Picture1`; empty bytes (no photo) empty the picture.
void FillPhoto(Report& report, const QByteArray& photo);

// The party-entry text as the front page prints it: RDSJ unchanged when longer than 6 bytes, else
// its year-month (FilledYearMonthText, which may raise YearMonthFieldError).
std::string PartyEntryText(const rp::TRmspbRecord& record);

// The party-entry memo: PartyEntryText; size 11.
void FillPoliticalStatus(Report& report, const rp::TRmspbRecord& record);

// Texts and font sizes of the two education rows, before they are written.
struct EducationCells {
  std::string FullTimeLevel, FullTimeSchool, InServiceLevel, InServiceSchool;  // GBK, CR joints
  int FullTimeSchoolSize = 11, InServiceSchoolSize = 11;                         // points
};
EducationCells ComputeEducationCells(const rp::TRmspbRecord& record);

// Writes the four education memos and the two school font sizes.
void FillEducation(Report& report, const rp::TRmspbRecord& record);

}  // namespace report
