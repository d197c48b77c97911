#pragma once
// One person's approval form as the .LRM file holds it. Every field is GBK bytes, any length,
// possibly with CR LF line breaks; empty means "not filled in". Nothing here validates.

#include <array>
#include <string>
#include <vector>

namespace rp {

constexpr int kFamilyRows = 12;
// A family column: entry k (1 to 12) of the form is element k - 1.
using FamilyColumn = std::array<std::string, kFamilyRows>;

// Fields in their declared order, which is file order except that the family names (CYXM) come
// before the relations (CYCW).
struct TRmspbRecord {
  std::string Name;    // 0  姓名
  std::string XB;      // 1  性别
  std::string Csny;    // 2  出生年月
  std::string MZ;      // 3  民族
  std::string JG;      // 4  籍贯
  std::string RDSJ;    // 5  入党时间
  std::string JKZK;    // 6  健康状况
  std::string CSD;     // 7  出生地
  std::string GZSJ;    // 8  参加工作时间
  std::string QRZXL;   // 9a 全日制学历
  std::string QRZXW;   // 9b 全日制学位
  std::string ZZXL;    // 9c 在职学历
  std::string ZZXW;    // 9d 在职学位
  std::string QRZXX;   // 10a full-time education: school and major
  std::string QRZXWXX; // 10b full-time degree: school and major
  std::string ZZXX;    // 10c in-service education: school and major
  std::string ZZXWXX;  // 10d in-service degree: school and major
  std::string ZYZW;    // 11 专业技术职务
  std::string Extra12; // 12-15 carried through unchanged
  std::string Extra13;
  std::string Extra14;
  std::string Extra15;
  std::string SXZYTC;  // 16 熟悉专业有何特长
  std::string GZJL;    // 17 简历
  std::string JCQK;    // 18 奖惩情况
  std::string NDKH;    // 19 年度考核情况
  FamilyColumn CYXM;   // 21 family names
  FamilyColumn CYCW;   // 20 relations
  FamilyColumn CYCSNY; // 22 years and months of birth
  FamilyColumn CYZZMM; // 23 political status
  FamilyColumn CYGZDW; // 24 work unit and post
  std::string XRZW;    // 25 现任职务
  std::string NRZW;    // 26 拟任职务
  std::string NMZW;    // 27 拟免职务
  std::string Extra28; // 28-30 carried through unchanged
  std::string Extra29;
  std::string Extra30;

  bool operator==(const TRmspbRecord& other) const;
  bool operator!=(const TRmspbRecord& other) const { return !(*this == other); }
};

// The record the New command makes: 男, 汉族 and everything else empty.
TRmspbRecord NewRecordDefaults();

// How the file stores a value, which decides what bytes it cannot hold.
enum class FieldStorage {
  Plain,          // a whole file field: only '"' ends it
  EducationPart,  // a sub-field of file field 9 or 10: '#' and '@' separate sub-fields
  FamilyEntry,    // an entry of a family field: '@' separates entries
};

// Calls fn(name, value, storage) for every text of the record in declared order. Family entries
// are named like "CYXM[3]" (entry 3 of 12).
template <typename Record, typename Fn>
void ForEachRecordText(Record& r, Fn&& fn);

// The one table of the record's fields: names (also the JSON keys), how the file stores them,
// their Chinese captions, and the editors the editing tabs show them in. Everything that lists
// the fields (the file check, the JSON text, the editors, their tab order, the family table and
// the messages about a field) reads it from here.
enum class FieldEditor {
  None,        // not edited (the Extra fields, carried through unchanged)
  Line,        // a one-line editor: a text edit, a combo box or the one-line memo
  Paragraphs,  // a multi-line editor whose paragraphs are collected with CR LF after each
  TrimmedParagraphs,  // as Paragraphs, then characters up to code 32 removed from both ends
};
struct ScalarField {
  const char* name;
  std::string TRmspbRecord::*member;
  FieldStorage storage;
  const char* caption;   // UTF-8, as messages name the field; empty for the Extra fields
  FieldEditor editor;
  const char* editorName;  // objectName of the field's editor; null without one
  int tabPosition;         // 1 to 25: place in the tab order of the editing tabs; 0 without editor
  int showPosition;        // 1 to 25: place when the editors are shown and collected; 0 without
};
struct FamilyField {
  const char* name;
  FamilyColumn TRmspbRecord::*member;
  const char* caption;  // UTF-8, as messages name it: "家庭成员第3行的<caption>"
  const char* header;   // UTF-8, the family table's header of its column
  int column;           // 1 to 5: its column in the family table, which is also its file order
};
const std::array<ScalarField, 32>& ScalarFields();     // every field but the family columns
const std::array<FamilyField, 5>& FamilyFields();      // CYXM, CYCW, CYCSNY, CYZZMM, CYGZDW
// Declared order of all 37 names: position of the family columns among the scalars.
constexpr int kFamilyFieldsAfterScalar = 26;  // after NDKH, the 26th scalar

// The scalar field called `name`; raises RosterpadError for a name the record does not have.
const ScalarField& ScalarFieldNamed(const std::string& name);
// The fields with an editor, ordered by `position` (&ScalarField::tabPosition or showPosition).
std::vector<const ScalarField*> EditedFields(int ScalarField::*position);
// The family columns in file order, which is the order of the family table's columns.
std::vector<const FamilyField*> FamilyFieldsInFileOrder();
// The caption of a field name as ForEachRecordText names it ("Name", "CYXM[3]"), UTF-8: "姓名",
// "家庭成员第3行的姓名". An unknown name is given back as it is.
std::string FieldCaption(const std::string& field);

template <typename Record, typename Fn>
void ForEachRecordText(Record& r, Fn&& fn) {
  const auto& scalars = ScalarFields();
  for (int i = 0; i < static_cast<int>(scalars.size()); ++i) {
    if (i == kFamilyFieldsAfterScalar) {
      for (const auto& f : FamilyFields()) {
        for (int k = 0; k < kFamilyRows; ++k) {
          fn(std::string(f.name) + "[" + std::to_string(k + 1) + "]", (r.*(f.member))[k],
             FieldStorage::FamilyEntry);
        }
      }
    }
    fn(std::string(scalars[i].name), r.*(scalars[i].member), scalars[i].storage);
  }
}

}  // namespace rp
