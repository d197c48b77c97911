// A template made elsewhere survives the designer: attributes the engine does not interpret, on the
// report, pages, bands, views and objects of unknown classes, are saved back as they were read.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTest>

#include "editor/designer/designer_canvas.h"
#include "editor/designer/designer_document.h"
#include "editor/designer/designer_window.h"
#include "report/fr3/template_reader.h"
#include "report/model/memo_view.h"
#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

bool HasRaw(const report::ReportObject& o, const char* name, const QString& value) {
  for (const report::RawAttribute& a : o.RawAttributes) {
    if (a.Name == QLatin1String(name) && a.Value == value) return true;
  }
  return false;
}

TEST(DesignerKeptAttributes, OpeningEditingAndSavingKeepsWhatTheEngineDoesNotInterpret) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("made_elsewhere.fr3"));
  ASSERT_TRUE(QFile::copy(FixturePath("templates/kept_attributes.fr3"), path));

  report::Report report;
  ScriptedDialogs dialogs;
  ui::TDesignerWindow window(report, dialogs);
  window.resize(1300, 900);
  window.show();
  QApplication::processEvents();
  dialogs.filesToOpen.push_back(path);
  window.Action("actionOpen")->trigger();
  ASSERT_EQ(window.Document().FileName(), path);

  // Move the memo and duplicate it: both keep their data binding.
  report::ReportObject* memo = report.FindObject(QStringLiteral("Memo1"));
  ASSERT_NE(memo, nullptr);
  window.Document().SetSelection({memo});
  window.Canvas()->MoveSelection(2, 0);
  window.Action("actionDuplicate")->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(window.Document().IsModified());
  window.Action("actionSave")->trigger();
  EXPECT_FALSE(window.Document().IsModified());

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray saved = file.readAll();
  for (const char* part : {" ScriptText.Text=\"begin&#13;&#10;", " MirrorMargins=\"True\"",
                           " OnBeforePrint=\"ReportTitle1OnBeforePrint\"", " BarType=\"bcCode128\"",
                           " Expression=\"&#60;Main.&#34;SFZ&#34;&#62;\""}) {
    EXPECT_TRUE(saved.contains(part)) << part;
  }
  EXPECT_EQ(saved.count(" DataField=\"XM\""), 2) << "the memo and its duplicate";

  const report::Report back = report::ReadTemplateFile(path);
  EXPECT_TRUE(back == report);
  const report::ReportObject* moved = back.FindObject(QStringLiteral("Memo1"));
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved->Left, 10);
  EXPECT_TRUE(HasRaw(*moved, "DataSet", QStringLiteral("frxDBDataset1")));
  EXPECT_TRUE(HasRaw(*back.FindObject(QStringLiteral("BarCode1")), "Zoom", QStringLiteral("1,5")));
}

}  // namespace
}  // namespace gui_test
