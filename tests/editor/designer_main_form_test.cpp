// The main window's "编辑报表" command: the designer opens on the current report slot itself,
// nothing is filled before or built after, and its edits show at the slot's next build.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "editor/designer/designer_document.h"
#include "editor/designer/designer_property_panel.h"
#include "editor/designer/designer_window.h"
#include "editor/preview/preview_control.h"
#include "report/model/memo_view.h"
#include "report/render/prepared_pages.h"
#include "support/main_form_fixture.h"
#include "support/shown_text.h"

namespace gui_test {
namespace {

using DesignerMainFormTest = MainFormTest;

using report_test::ShownText;

// Opens a real designer on `report` (not modal), sets the text of memo `name` through the property
// panel and closes the designer without saving to a file.
void EditMemoTextInDesigner(report::Report& report, ScriptedDialogs& dialogs, const QString& name, const QString& text) {
  ui::TDesignerWindow designer(report, dialogs);
  designer.show();
  report::ReportObject* memo = report.FindObject(name);
  ASSERT_NE(memo, nullptr);
  designer.Document().SetSelection({memo});
  designer.PropertyPanel()->TextEdit()->setPlainText(text);
  designer.PropertyPanel()->CommitText();
  dialogs.saveAnswers.push_back(ui::SaveAnswer::Discard);  // "是否保存到文件？" 不保存
  EXPECT_TRUE(designer.close());
}

TEST_F(DesignerMainFormTest, RightAfterStartUpTheDesignerWorksOnTheRegistrationSheet) {
  bool opened = false;
  const report::Report before = form->Document().Filled(report::ViewMode::Register);
  const auto needPrepare = form->Document().Templates().FNeedPrepare;
  form->OpenDesigner = [&](report::Report& report) {
    opened = true;
    EXPECT_TRUE(report == before) << "the report is not filled before the designer opens";
    EditMemoTextInDesigner(report, *dialogs, QStringLiteral("frxDBDatasetMainA0101"), QStringLiteral("设计器"));
  };
  Click(Find<QPushButton>("bsSkinButtonEditReport"));
  EXPECT_TRUE(opened);
  EXPECT_EQ(form->Document().View(), report::ViewMode::Edit);
  EXPECT_EQ(report::ObjectCast<report::MemoView>(*form->Document().Filled(report::ViewMode::Register).FindObject(QStringLiteral("frxDBDatasetMainA0101"))).Text,
            QStringLiteral("设计器"))
      << "the slot keeps the designer's edit";
  EXPECT_TRUE(form->Document().Template(report::ViewMode::Register) == form->Document().Filled(report::ViewMode::Register))
      << "and so does its template, for the next fill";
  EXPECT_EQ(form->Document().Templates().FNeedPrepare, needPrepare) << "nothing is built after";
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

TEST_F(DesignerMainFormTest, TheEditorsAreCollectedBeforeTheDesignerOpens) {
  TypeInto(Find<QLineEdit>("cxTextEditName"), QStringLiteral("李四"));
  std::string nameWhenOpened;
  form->OpenDesigner = [&](report::Report&) { nameWhenOpened = form->Document().Record().Name; };
  Click(Find<QPushButton>("bsSkinButtonEditReport"));
  EXPECT_EQ(nameWhenOpened, rp::Gbk("李四"));
}

TEST_F(DesignerMainFormTest, AnEditedTextShowsInThePreviewAtItsNextBuildAndNotBefore) {
  const QString label = QStringLiteral("Memo1");  // "姓  名", a label no filler writes
  Find<QTabWidget>("bsSkinPageControl1")->setCurrentWidget(Find<QWidget>("bsSkinTabSheetZM"));
  QApplication::processEvents();
  ASSERT_EQ(form->Document().ShownReport(), report::ViewMode::Front);
  auto* preview = form->findChild<ui::TPreviewControl*>(QStringLiteral("frxPreviewZM"));
  // The pages the front preview shows; without a preview control, the pages of a build made now.
  const report::PreparedPages shownBefore = preview ? preview->Pages() : report::BuildPages(form->Document().Filled(report::ViewMode::Front));
  const QString old = ShownText(shownBefore, label);
  ASSERT_FALSE(old.isNull());

  form->OpenDesigner = [&](report::Report& report) {
    EXPECT_TRUE(report == form->Document().Filled(report::ViewMode::Front)) << "the report the front preview holds";
    EditMemoTextInDesigner(report, *dialogs, label, QStringLiteral("姓名（改）"));
  };
  Click(Find<QPushButton>("bsSkinButtonEditReport"));
  if (preview) {
    EXPECT_EQ(ShownText(preview->Pages(), label), old) << "not before the next build";
  }
  EXPECT_EQ(ShownText(shownBefore, label), old);

  // The next build: leaving the tab and coming back refills and rebuilds the front page.
  Find<QTabWidget>("bsSkinPageControl1")->setCurrentWidget(Find<QWidget>("bsSkinTabSheetEdit"));
  Find<QTabWidget>("bsSkinPageControl1")->setCurrentWidget(Find<QWidget>("bsSkinTabSheetZM"));
  QApplication::processEvents();
  const report::PreparedPages shownAfter = preview ? preview->Pages() : report::BuildPages(form->Document().Filled(report::ViewMode::Front));
  EXPECT_EQ(ShownText(shownAfter, label), QStringLiteral("姓名（改）"));
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

}  // namespace
}  // namespace gui_test
