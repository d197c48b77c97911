#include "form/fill/filled_object_source.h"

#include <vector>

namespace report {

namespace {

// An object of the fill and the fields it can show, in the order it shows them. `caption` names
// it when it shows other than exactly one of them, or always when `derived` (it shows a value
// made from its field, such as the age); empty: the caption of its one field.
struct ObjectFields {
  const char* object;
  std::vector<const char*> fields;
  const char* caption;
  bool derived = false;
};

const std::vector<ObjectFields>& ObjectTable() {
  static const std::vector<ObjectFields> table = {
      {"frxDBDatasetMainA0101", {"Name"}, ""},
      {"frxDBDatasetMainA0104s", {"XB"}, ""},
      {"frxDBDatasetMainA0117s", {"MZ"}, ""},
      {"frxDBDatasetMainA0127s", {"JKZK"}, ""},
      {"MemoCSNY", {"Csny"}, ""},
      {"MemoAGE", {"Csny"}, "出生年月(岁)", true},
      {"frxDBDatasetMaina0134", {"GZSJ"}, ""},
      {"frxDBDatasetMainA0111s", {"JG"}, ""},
      {"frxDBDatasetMaine0114s1", {"CSD"}, ""},
      {"MemoZYZG", {"ZYZW"}, ""},
      {"frxDBDatasetMaina0187", {"SXZYTC"}, ""},
      {"frxDBDatasetMainE0101", {"XRZW"}, ""},
      {"frxDBDatasetMainE0102", {"NRZW"}, ""},
      {"frxDBDatasetMainE0103", {"NMZW"}, ""},
      {"frxDBDatasetMaineZZMM", {"RDSJ"}, ""},
      {"Rich1", {"GZJL"}, ""},
      {"MemoJC", {"JCQK"}, ""},
      {"MemoNDKH", {"NDKH"}, ""},
      {"frxDBDatasetQRZXL", {"QRZXL", "QRZXW"}, "全日制教育的学历学位"},
      {"frxDBDatasetQRZXX", {"QRZXX", "QRZXWXX"}, "全日制教育的毕业院校系及专业"},
      {"frxDBDatasetZZXL", {"ZZXL", "ZZXW"}, "在职教育的学历学位"},
      {"frxDBDatasetZZXX", {"ZZXX", "ZZXWXX"}, "在职教育的毕业院校系及专业"},
      {"MemoNrmLY", {}, "任免理由"},
      {"MemoCBDWYJ", {}, "呈报单位意见"},
      {"MemoNmrName", {}, "填表人"},
      {"MemoCBDate", {}, "呈报日期"},
  };
  return table;
}

// The family cell MemoCY<row><column> (row 1 to 9, column 1 to 5 as the family table's columns)
// as the field name "CYGZDW[3]"; empty for any other name.
std::string FamilyCellField(const std::string& objectName) {
  const std::string prefix = "MemoCY";
  if (objectName.size() != prefix.size() + 2 || objectName.compare(0, prefix.size(), prefix) != 0) return {};
  const int row = objectName[prefix.size()] - '0';
  const int column = objectName[prefix.size() + 1] - '0';
  if (row < 1 || row > 9) return {};
  for (const rp::FamilyField* f : rp::FamilyFieldsInFileOrder()) {
    if (f->column == column) return std::string(f->name) + "[" + std::to_string(row) + "]";
  }
  return {};
}

// The fields of `fields` whose values the cell shows: the non-empty ones, each value once.
std::vector<const char*> ShownFields(const std::vector<const char*>& fields, const rp::TRmspbRecord& record) {
  std::vector<const char*> shown;
  std::vector<const std::string*> values;
  for (const char* name : fields) {
    const std::string& value = record.*(rp::ScalarFieldNamed(name).member);
    bool repeated = false;
    for (const std::string* v : values) repeated = repeated || *v == value;
    if (value.empty() || repeated) continue;
    shown.push_back(name);
    values.push_back(&value);
  }
  return shown;
}

}  // namespace

FilledObjectSource SourceOfFilledObject(const std::string& objectName, const rp::TRmspbRecord& record) {
  const std::string family = FamilyCellField(objectName);
  if (!family.empty()) return {rp::FieldCaption(family), family};
  for (const ObjectFields& entry : ObjectTable()) {
    if (objectName != entry.object) continue;
    const std::vector<const char*> shown = ShownFields(entry.fields, record);
    if (*entry.caption == '\0' || (shown.size() == 1 && !entry.derived)) {
      const char* field = shown.empty() ? entry.fields.front() : shown.front();
      return {rp::FieldCaption(field), field};
    }
    if (entry.fields.empty()) return {entry.caption, ""};
    return {entry.caption, shown.empty() ? entry.fields.front() : shown.front()};
  }
  return {objectName, ""};
}

}  // namespace report
