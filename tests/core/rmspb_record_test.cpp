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

TEST(FieldTable, OrdersOfTheEditingTabs) {
  const auto tab = EditedFields(&ScalarField::tabPosition);
  const auto shown = EditedFields(&ScalarField::showPosition);
  // The tab order walks the front tab row by row and ends on the back tab.
  const char* const tabStart[] = {"Name", "XB", "Csny", "MZ", "JG", "CSD", "RDSJ", "GZSJ", "JKZK"};
  for (std::size_t i = 0; i < std::size(tabStart); ++i) EXPECT_STREQ(tab[i]->name, tabStart[i]);
  EXPECT_STREQ(tab[22]->name, "GZJL");
  EXPECT_STREQ(tab[23]->name, "JCQK");
  EXPECT_STREQ(tab[24]->name, "NDKH");
  // Shown and collected: the one-line editors first, then the resume, evaluations, rewards.
  const char* const shownStart[] = {"Name", "XB", "MZ", "JKZK", "Csny", "RDSJ", "GZSJ", "JG", "CSD"};
  for (std::size_t i = 0; i < std::size(shownStart); ++i) EXPECT_STREQ(shown[i]->name, shownStart[i]);
  for (int i = 0; i < 22; ++i) EXPECT_EQ(shown[i]->editor, FieldEditor::Line) << shown[i]->name;
  EXPECT_STREQ(shown[22]->name, "GZJL");
  EXPECT_EQ(shown[22]->editor, FieldEditor::Paragraphs);
  EXPECT_STREQ(shown[23]->name, "NDKH");
  EXPECT_STREQ(shown[24]->name, "JCQK");
  EXPECT_EQ(shown[24]->editor, FieldEditor::TrimmedParagraphs);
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
