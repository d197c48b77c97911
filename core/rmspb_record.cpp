/*
 * Builds the single field table that record code reads: each row gives a name, a member pointer,
 * the storage, a caption and editor positions. ScalarFields and FamilyFields are function-local
 * statics built on the first call. Name lookup, captions, editor ordering, family column order and
 * record equality all walk these tables. A member of TRmspbRecord without a row is skipped by ==,
 * ForEachRecordText and every check built on it.
 */
#include "core/rmspb_record.h"

#include <algorithm>

#include "core/io/gbk.h"
#include "core/io/rosterpad_error.h"

namespace rp {

namespace {
// One-letter aliases keep the table rows short.
constexpr FieldStorage P = FieldStorage::Plain;
constexpr FieldStorage E = FieldStorage::EducationPart;
constexpr FieldEditor L = FieldEditor::Line;
constexpr FieldEditor N = FieldEditor::None;
}  // namespace

// Row order is the declared order that ForEachRecordText walks. The family columns are inserted
// before index 26 (XRZW), which is why kFamilyFieldsAfterScalar is 26. The 32 rows are the 25
// edited fields and 7 Extra fields.
const std::array<ScalarField, 32>& ScalarFields() {
  // name, member, storage, caption, editor kind, editor objectName, tab position, show position
  static const std::array<ScalarField, 32> fields = {{
      {"Name", &TRmspbRecord::Name, P, "姓名", L, "cxTextEditName", 1, 1},
      {"XB", &TRmspbRecord::XB, P, "性别", L, "cxComboBoxXB", 2, 2},
      {"Csny", &TRmspbRecord::Csny, P, "出生年月", L, "cxTextEditCsny", 3, 5},
      {"MZ", &TRmspbRecord::MZ, P, "民族", L, "cxComboBoxMZ", 4, 3},
      {"JG", &TRmspbRecord::JG, P, "籍贯", L, "cxTextEditJG", 5, 8},
      {"RDSJ", &TRmspbRecord::RDSJ, P, "入党时间", L, "cxMemoRDSJ", 7, 6},
      {"JKZK", &TRmspbRecord::JKZK, P, "健康状况", L, "cxComboBoxJKZK", 9, 4},
      {"CSD", &TRmspbRecord::CSD, P, "出生地", L, "cxTextEditCSD", 6, 9},
      {"GZSJ", &TRmspbRecord::GZSJ, P, "工作时间", L, "cxTextEditGZSJ", 8, 7},
      {"QRZXL", &TRmspbRecord::QRZXL, E, "全日制学历", L, "cxComboBoxQRZXL", 12, 15},
      {"QRZXW", &TRmspbRecord::QRZXW, E, "全日制学位", L, "cxComboBoxQRZXW", 14, 16},
      {"ZZXL", &TRmspbRecord::ZZXL, E, "在职学历", L, "cxComboBoxZZXL", 16, 19},
      {"ZZXW", &TRmspbRecord::ZZXW, E, "在职学位", L, "cxComboBoxZZXW", 18, 20},
      {"QRZXX", &TRmspbRecord::QRZXX, E, "全日制学历的学校及专业", L, "cxTextEditQRZXX", 13, 17},
      {"QRZXWXX", &TRmspbRecord::QRZXWXX, E, "全日制学位的学校及专业", L, "cxTextEditQRZXWXX", 15, 18},
      {"ZZXX", &TRmspbRecord::ZZXX, E, "在职学历的学校及专业", L, "cxTextEditZZXX", 17, 21},
      {"ZZXWXX", &TRmspbRecord::ZZXWXX, E, "在职学位的学校及专业", L, "cxTextEditZZXWXX", 19, 22},
      {"ZYZW", &TRmspbRecord::ZYZW, P, "专业技术职务", L, "cxTextEditZYZW", 10, 10},
      {"Extra12", &TRmspbRecord::Extra12, P, "", N, nullptr, 0, 0},
      {"Extra13", &TRmspbRecord::Extra13, P, "", N, nullptr, 0, 0},
      {"Extra14", &TRmspbRecord::Extra14, P, "", N, nullptr, 0, 0},
      {"Extra15", &TRmspbRecord::Extra15, P, "", N, nullptr, 0, 0},
      {"SXZYTC", &TRmspbRecord::SXZYTC, P, "熟悉专业有何特长", L, "cxTextEditSXZYTC", 11, 11},
      {"GZJL", &TRmspbRecord::GZJL, P, "简历", FieldEditor::Paragraphs, "cxRichEditGZJL", 23, 23},
      {"JCQK", &TRmspbRecord::JCQK, P, "奖惩情况", FieldEditor::TrimmedParagraphs, "cxRichEditJCQK", 24, 25},
      {"NDKH", &TRmspbRecord::NDKH, P, "年度考核情况", FieldEditor::TrimmedParagraphs, "cxRichEditNDKH", 25, 24},
      {"XRZW", &TRmspbRecord::XRZW, P, "现任职务", L, "cxTextEditXRZW", 20, 12},
      {"NRZW", &TRmspbRecord::NRZW, P, "拟任职务", L, "cxTextEditNRZW", 21, 13},
      {"NMZW", &TRmspbRecord::NMZW, P, "拟免职务", L, "cxTextEditNMZW", 22, 14},
      {"Extra28", &TRmspbRecord::Extra28, P, "", N, nullptr, 0, 0},
      {"Extra29", &TRmspbRecord::Extra29, P, "", N, nullptr, 0, 0},
      {"Extra30", &TRmspbRecord::Extra30, P, "", N, nullptr, 0, 0},
  }};
  return fields;
}

// Rows are in declared order (CYXM first); `column` gives the file and table order, where CYCW is
// column 1.
const std::array<FamilyField, 5>& FamilyFields() {
  // name, member, caption, family table header, family table column
  static const std::array<FamilyField, 5> fields = {{
      {"CYXM", &TRmspbRecord::CYXM, "姓名", "姓  名", 2},
      {"CYCW", &TRmspbRecord::CYCW, "称谓", "称谓", 1},
      {"CYCSNY", &TRmspbRecord::CYCSNY, "出生年月", "出生年月", 3},
      {"CYZZMM", &TRmspbRecord::CYZZMM, "政治面貌", "政治面貌", 4},
      {"CYGZDW", &TRmspbRecord::CYGZDW, "工作单位及职务", "工作单位及职务", 5},
  }};
  return fields;
}

// Linear search over the scalars only, so a family name such as "CYXM" throws as well.
const ScalarField& ScalarFieldNamed(const std::string& name) {
  for (const auto& f : ScalarFields()) {
    if (name == f.name) return f;
  }
  throw RosterpadError("the record has no field \"" + name + "\"");
}

// The seven Extra rows have editor None and drop out, which leaves 25. The positions in the table
// are distinct, so the unstable sort gives one order; for example, by tabPosition CSD (6) comes
// before RDSJ (7).
std::vector<const ScalarField*> EditedFields(int ScalarField::*position) {
  std::vector<const ScalarField*> edited;
  for (const auto& f : ScalarFields()) {
    if (f.editor != FieldEditor::None) edited.push_back(&f);
  }
  std::sort(edited.begin(), edited.end(), [position](auto* a, auto* b) { return a->*position < b->*position; });
  return edited;
}

// Sorting by column gives CYCW, CYXM, CYCSNY, CYZZMM, CYGZDW.
std::vector<const FamilyField*> FamilyFieldsInFileOrder() {
  std::vector<const FamilyField*> columns;
  for (const auto& f : FamilyFields()) columns.push_back(&f);
  std::sort(columns.begin(), columns.end(), [](auto* a, auto* b) { return a->column < b->column; });
  return columns;
}

// An Extra row has an empty caption, so its name is kept. Example: for "CYXM[3]" the bracket is at
// 4, the base is "CYXM" and the caption is "姓名".
std::string FieldCaption(const std::string& field) {
  const auto bracket = field.find('[');
  const std::string base = field.substr(0, bracket);
  std::string caption = base;
  for (const auto& f : ScalarFields()) {
    if (base == f.name && *f.caption) caption = f.caption;
  }
  for (const auto& f : FamilyFields()) {
    if (base == f.name) caption = f.caption;
  }
  if (bracket == std::string::npos) return caption;
  // Takes the text between '[' and the last character, which is assumed to be ']': for "CYXM[3]",
  // substr(5, 1) is "3", which gives "家庭成员第3行的姓名".
  const std::string row = field.substr(bracket + 1, field.size() - bracket - 2);
  return "家庭成员第" + row + "行的" + caption;
}

// Compares exactly the members listed in the two tables, all twelve entries of each family column
// included.
bool TRmspbRecord::operator==(const TRmspbRecord& o) const {
  for (const auto& f : ScalarFields()) {
    if (this->*(f.member) != o.*(f.member)) return false;
  }
  for (const auto& f : FamilyFields()) {
    if (this->*(f.member) != o.*(f.member)) return false;
  }
  return true;
}

// The literals are turned into GBK bytes because every record field holds GBK, not UTF-8.
TRmspbRecord NewRecordDefaults() {
  TRmspbRecord r;
  r.XB = Gbk("男");
  r.MZ = Gbk("汉族");
  return r;
}

}  // namespace rp
