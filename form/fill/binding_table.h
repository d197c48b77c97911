#pragma once
// The one table of what the fill writes into a template: for each object a filler writes, its name,
// the record fields it shows, the filler that writes it (and for the basic data, the text it
// shows), the views whose fill writes it and the views whose shipped templates hold it. The fill
// sets (FilledObjectNames, the fillers FillCurrentReport runs), the names an overflow is listed
// under (SourceOfFilledObject), the overflow check and the designer's marks of filled objects all
// read it; tests/form/fill/binding_table_test.cpp holds it against the templates in templates/.

#include <string>
#include <vector>

#include "core/day_number.h"
#include "core/rmspb_record.h"
#include "form/fill/view_mode.h"

namespace report {

// The fillers, in the order a fill runs them.
enum class Filler {
  BasicData,
  Photo,
  PoliticalStatus,
  Resume,
  Education,
  Family,
  Rewards,
  Evaluations,
  AppointmentMatters
};

// A set of views, as bits.
enum ViewSet : unsigned { kFrontView = 1, kBackView = 2, kRegisterView = 4 };

// The bit of `viewMode`; the editing view (0) fills as the registration sheet does.
unsigned ViewBit(ViewMode viewMode);

// The names of the objects written by fillers that compute more than one object's text at once.
namespace objects {
inline constexpr char kPhoto[] = "Picture1";
inline constexpr char kPartyEntry[] = "frxDBDatasetMaineZZMM";
inline constexpr char kWorkStart[] = "frxDBDatasetMaina0134";  // the party entry's neighbour in its row
inline constexpr char kResume[] = "Rich1";
inline constexpr char kFullTimeLevel[] = "frxDBDatasetQRZXL";
inline constexpr char kFullTimeSchool[] = "frxDBDatasetQRZXX";
inline constexpr char kInServiceLevel[] = "frxDBDatasetZZXL";
inline constexpr char kInServiceSchool[] = "frxDBDatasetZZXX";
inline constexpr char kRewards[] = "MemoJC";
inline constexpr char kEvaluations[] = "MemoNDKH";
inline constexpr char kReason[] = "MemoNrmLY";
inline constexpr char kOpinion[] = "MemoCBDWYJ";
inline constexpr char kFillerName[] = "MemoNmrName";
inline constexpr char kReportDate[] = "MemoCBDate";
}  // namespace objects

// The family table's cell of `row` (1 to 12) and `column` (1 to 5, the family table's columns):
// "MemoCY<row><column>".
std::string FamilyCellName(int row, int column);

struct ObjectBinding {
  std::string Object;  // the object's name in the templates
  // The record fields it can show, in the order it shows them, named as ForEachRecordText names
  // them ("QRZXX", "CYGZDW[3]"); empty for an object that shows no record field.
  std::vector<std::string> Fields;
  // UTF-8. How the object is named to the user when it shows other than exactly one field, or
  // always when `Derived`; empty: the caption of its one field.
  const char* Caption = "";
  bool Derived = false;  // shows a value made from its field (the age), not the field
  Filler WrittenBy = Filler::BasicData;
  unsigned FilledIn = 0;     // ViewSet: the views whose fill writes it
  unsigned InTemplates = 0;  // ViewSet: the views whose templates in templates/ hold it (A4 and B5 alike)
  // For Filler::BasicData: the GBK text the memo shows. Null for the other fillers, which compute
  // their objects' texts together.
  std::string (*Text)(const rp::TRmspbRecord& record, rp::DayNumber today) = nullptr;
};

// Every object the fill writes, in the order the fill writes them.
const std::vector<ObjectBinding>& BindingTable();

// The entry of `objectName` (exact name, as the table spells it); null for any other name.
const ObjectBinding* BindingOf(const std::string& objectName);

}  // namespace report
