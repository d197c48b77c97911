/*
 * Builds the binding table once, on the first call to BindingTable, from three helpers: Basic for
 * memos whose text one function of the record gives, Derived to mark a value computed from a
 * field, and Other for objects that a grouped filler writes. The family cells are appended row by
 * row, one entry per column, and the back-page and appointment-matter entries come last.
 * FillCurrentReport runs each filler at its first entry, so the order of this table decides the
 * order of the fill. BindingOf looks entries up by name, and ViewBit turns a view mode into the
 * bit the table's sets use.
 */
#include "form/fill/binding_table.h"

#include "core/formatting.h"
#include "form/fill/year_month_field.h"

namespace report {

namespace {

constexpr unsigned kFrontAndRegister = kFrontView | kRegisterView;
constexpr unsigned kBackAndRegister = kBackView | kRegisterView;
constexpr unsigned kAllViews = kFrontView | kBackView | kRegisterView;

using Record = rp::TRmspbRecord;

// A basic-data memo: shows one field, written by FillBasicData with `text`.
ObjectBinding Basic(const char* object, const char* field, unsigned inTemplates,
                    std::string (*text)(const Record&, rp::DayNumber)) {
  ObjectBinding b;
  b.Object = object;
  b.Fields = {field};
  b.WrittenBy = Filler::BasicData;
  // Every basic memo is filled on the front page and on the registration sheet, whatever
  // `inTemplates` says.
  b.FilledIn = kFrontAndRegister;
  b.InTemplates = inTemplates;
  b.Text = text;
  return b;
}

// `b` as an object that shows a value made from its field, named `caption`.
ObjectBinding Derived(ObjectBinding b, const char* caption) {
  b.Caption = caption;
  // SourceOfFilledObject names a derived object by this caption even when only one field is shown.
  b.Derived = true;
  return b;
}

ObjectBinding Other(const char* object, std::vector<std::string> fields, const char* caption, Filler filler,
                    unsigned filledIn, unsigned inTemplates) {
  ObjectBinding b;
  b.Object = object;
  b.Fields = std::move(fields);
  b.Caption = caption;
  b.WrittenBy = filler;
  b.FilledIn = filledIn;
  b.InTemplates = inTemplates;
  return b;
}

// The templates hold family rows 1 to 7 on the front page and the registration sheet, 1 to 8 on
// the back page; row 9 is filled but no shipped template prints it.
unsigned FamilyRowInTemplates(int row) {
  // For example, row 7 gives all three views, row 8 gives only the back page, and row 9 gives 0.
  return row <= 7 ? kAllViews : row == 8 ? kBackView : 0u;
}

std::vector<ObjectBinding> MakeTable() {
  namespace o = objects;
  // The basic-data entries come first, then photo, party entry, resume and education. That puts
  // these fillers, in this order, ahead of the family and back-page fillers in every fill.
  std::vector<ObjectBinding> t = {
      Basic("frxDBDatasetMainA0101", "Name", kFrontAndRegister, [](const Record& r, rp::DayNumber) { return r.Name; }),
      Basic("frxDBDatasetMainA0104s", "XB", kFrontAndRegister, [](const Record& r, rp::DayNumber) { return r.XB; }),
      Basic("frxDBDatasetMainA0117s", "MZ", kFrontAndRegister, [](const Record& r, rp::DayNumber) { return r.MZ; }),
      Basic("frxDBDatasetMainA0127s", "JKZK", kFrontAndRegister, [](const Record& r, rp::DayNumber) { return r.JKZK; }),
      Basic("MemoCSNY", "Csny", kFrontAndRegister,
            [](const Record& r, rp::DayNumber) { return FilledYearMonthText(YearMonthField::Birth, r.Csny); }),
      Derived(Basic("MemoAGE", "Csny", kFrontAndRegister,
                    [](const Record& r, rp::DayNumber today) { return FormatAgeText(r.Csny, today); }),
              "出生年月(岁)"),
      Basic(o::kWorkStart, "GZSJ", kFrontAndRegister,
            [](const Record& r, rp::DayNumber) { return FilledYearMonthText(YearMonthField::WorkStart, r.GZSJ); }),
      Basic("frxDBDatasetMainA0111s", "JG", kFrontAndRegister, [](const Record& r, rp::DayNumber) { return r.JG; }),
      Basic("frxDBDatasetMaine0114s1", "CSD", kFrontAndRegister, [](const Record& r, rp::DayNumber) { return r.CSD; }),
      Basic("MemoZYZG", "ZYZW", kFrontAndRegister, [](const Record& r, rp::DayNumber) { return r.ZYZW; }),
      Basic("frxDBDatasetMaina0187", "SXZYTC", kFrontAndRegister,
            [](const Record& r, rp::DayNumber) { return r.SXZYTC; }),
      Basic("frxDBDatasetMainE0101", "XRZW", kFrontAndRegister, [](const Record& r, rp::DayNumber) { return r.XRZW; }),
      Basic("frxDBDatasetMainE0102", "NRZW", kRegisterView, [](const Record& r, rp::DayNumber) { return r.NRZW; }),
      Basic("frxDBDatasetMainE0103", "NMZW", kRegisterView, [](const Record& r, rp::DayNumber) { return r.NMZW; }),
      Other(o::kPhoto, {}, "", Filler::Photo, kFrontAndRegister, kFrontAndRegister),
      Other(o::kPartyEntry, {"RDSJ"}, "", Filler::PoliticalStatus, kFrontAndRegister, kFrontAndRegister),
      Other(o::kResume, {"GZJL"}, "", Filler::Resume, kFrontAndRegister, kFrontAndRegister),
      Other(o::kFullTimeLevel, {"QRZXL", "QRZXW"}, "全日制教育的学历学位", Filler::Education, kFrontAndRegister,
            kFrontAndRegister),
      Other(o::kFullTimeSchool, {"QRZXX", "QRZXWXX"}, "全日制教育的毕业院校系及专业", Filler::Education,
            kFrontAndRegister, kFrontAndRegister),
      Other(o::kInServiceLevel, {"ZZXL", "ZZXW"}, "在职教育的学历学位", Filler::Education, kFrontAndRegister,
            kFrontAndRegister),
      Other(o::kInServiceSchool, {"ZZXX", "ZZXWXX"}, "在职教育的毕业院校系及专业", Filler::Education, kFrontAndRegister,
            kFrontAndRegister),
  };
  // Each row gets one entry per family field. The cell's column number is taken from the field's
  // `column`, not from its place in this list.
  const std::vector<const rp::FamilyField*> columns = rp::FamilyFieldsInFileOrder();
  for (int row = 1; row <= kFamilyRowsFilled; ++row) {
    for (const rp::FamilyField* f : columns) {
      // The field is named with its 1-based row, for example "CYCW[3]". The object name is set
      // just after, from FamilyCellName: row 3, column 5 gives "MemoCY35".
      t.push_back(Other("", {std::string(f->name) + "[" + std::to_string(row) + "]"}, "", Filler::Family,
                        kBackAndRegister, FamilyRowInTemplates(row)));
      t.back().Object = FamilyCellName(row, f->column);
    }
  }
  t.push_back(Other(o::kRewards, {"JCQK"}, "", Filler::Rewards, kBackView, kBackView));
  t.push_back(Other(o::kEvaluations, {"NDKH"}, "", Filler::Evaluations, kBackView, kBackView));
  t.push_back(Other(o::kReason, {}, "任免理由", Filler::AppointmentMatters, kBackAndRegister, kBackAndRegister));
  // The opinion is filled on the back page and the registration sheet, but only the registration
  // template holds it. The filler's name is held by the front and registration templates.
  t.push_back(Other(o::kOpinion, {}, "呈报单位意见", Filler::AppointmentMatters, kBackAndRegister, kRegisterView));
  t.push_back(Other(o::kFillerName, {}, "填表人", Filler::AppointmentMatters, kBackAndRegister, kFrontAndRegister));
  t.push_back(Other(o::kReportDate, {}, "呈报日期", Filler::AppointmentMatters, kBackAndRegister, kBackAndRegister));
  return t;
}

}  // namespace

// The default case covers the registration sheet and the editing view alike.
unsigned ViewBit(ViewMode viewMode) {
  switch (viewMode) {
    case ViewMode::Front: return kFrontView;
    case ViewMode::Back: return kBackView;
    default: return kRegisterView;
  }
}

std::string FamilyCellName(int row, int column) {
  // The numbers are joined without padding: row 10, column 1 gives "MemoCY101".
  return "MemoCY" + std::to_string(row) + std::to_string(column);
}

const std::vector<ObjectBinding>& BindingTable() {
  // A function-local static is built on the first call and reused afterwards, so pointers that
  // BindingOf returns stay valid.
  static const std::vector<ObjectBinding> table = MakeTable();
  return table;
}

const ObjectBinding* BindingOf(const std::string& objectName) {
  // A linear search that returns the first entry whose name matches exactly.
  for (const ObjectBinding& b : BindingTable()) {
    if (b.Object == objectName) return &b;
  }
  return nullptr;
}

}  // namespace report
