// The record's field table: the orders the editing tabs, the family table and the JSON text are
// made from, and the captions the messages use.
#include "core/rmspb_record.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/io/rosterpad_error.h"

namespace rp {
namespace {

// Each position column of the edited fields numbers them 1, 2, 3, ... without gaps or repeats, so
// that the tab order and the collection order each list every editor exactly once.
TEST(FieldTable, EditorPositionsNumberEveryEditedFieldOnce) {
  for (int ScalarField::*position : {&ScalarField::tabPosition, &ScalarField::showPosition}) {
    const auto edited = EditedFields(position);
    ASSERT_EQ(edited.size(), 25u);
    std::set<std::string> editors;
    for (std::size_t i = 0; i < edited.size(); ++i) {
      EXPECT_EQ(edited[i]->*position, static_cast<int>(i) + 1) << edited[i]->name;
      ASSERT_NE(edited[i]->editorName, nullptr) << edited[i]->name;
      editors.insert(edited[i]->editorName);
    }
    EXPECT_EQ(editors.size(), edited.size()) << "an editor named twice";
  }
  for (const ScalarField& f : ScalarFields()) {
    EXPECT_EQ(f.editor == FieldEditor::None, f.editorName == nullptr) << f.name;
    EXPECT_EQ(f.editor == FieldEditor::None, f.tabPosition == 0 && f.showPosition == 0) << f.name;
  }
}

// Showing and collecting take the one-line editors first and the multi-line ones after them (the
// order a tab's keys walk is tested on the window itself, in tests/editor/record_editors_test.cpp).
TEST(FieldTable, TheOneLineEditorsAreShownBeforeTheMultiLineOnes) {
  const auto shown = EditedFields(&ScalarField::showPosition);
  std::size_t lines = 0;
  while (lines < shown.size() && shown[lines]->editor == FieldEditor::Line) ++lines;
  for (std::size_t i = lines; i < shown.size(); ++i) {
    EXPECT_NE(shown[i]->editor, FieldEditor::Line) << shown[i]->name << " is shown after a multi-line editor";
  }
  EXPECT_EQ(shown.size() - lines, 3u) << "the resume, the evaluations and the rewards";
}

TEST(FieldTable, FamilyColumnsInFileOrderAreTheTableColumns) {
  const auto columns = FamilyFieldsInFileOrder();
  const char* const names[] = {"CYCW", "CYXM", "CYCSNY", "CYZZMM", "CYGZDW"};
  ASSERT_EQ(columns.size(), std::size(names));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    EXPECT_STREQ(columns[i]->name, names[i]);
    EXPECT_EQ(columns[i]->column, static_cast<int>(i) + 1);
  }
}

TEST(FieldTable, CaptionsOfFieldsAndFamilyEntries) {
  const struct {
    const char* field;
    const char* caption;
  } cases[] = {
      {"Name", "姓名"},
      {"QRZXWXX", "全日制学位的学校及专业"},
      {"NDKH", "年度考核情况"},
      {"CYXM[3]", "家庭成员第3行的姓名"},
      {"CYGZDW[12]", "家庭成员第12行的工作单位及职务"},
      {"Extra12", "Extra12"},
      {"Unknown", "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(FieldCaption(c.field), c.caption) << c.field;
}

TEST(FieldTable, AFieldIsFoundByName) {
  EXPECT_EQ(ScalarFieldNamed("SXZYTC").member, &TRmspbRecord::SXZYTC);
  EXPECT_THROW(ScalarFieldNamed("CYXM"), RosterpadError);
}

}  // namespace
}  // namespace rp
