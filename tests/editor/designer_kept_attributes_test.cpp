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
#include "support/shared_samples.h"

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

// The report kit's own sample (comma decimals, a header without standalone, strings in the writer's
// code page) opened and saved by the designer: without an edit the file comes back byte for byte;
// moving one memo changes that memo's line and no other.
TEST(DesignerKeptAttributes, TheKitsSampleIsSavedBackByteForByteAndAMoveChangesOneLine) {
  ROSTERPAD_SKIP_UNLESS_PRESENT(ROSTERPAD_KIT_SAMPLE);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("kit.fr3"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(ROSTERPAD_KIT_SAMPLE), path));
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  const QByteArray original = ReadBytes(path);

  report::Report report;
  ScriptedDialogs dialogs;
  ui::TDesignerWindow window(report, dialogs);
  dialogs.filesToOpen.push_back(path);
  window.Action("actionOpen")->trigger();
  ASSERT_EQ(window.Document().FileName(), path);
  ASSERT_TRUE(window.Save());
  EXPECT_EQ(ReadBytes(path), original);

  report::ReportObject* memo = nullptr;
  for (const auto& page : report.Pages) {
    for (const auto& band : page->Children) {
      for (const auto& view : band->Children) {
        if (!memo && view->Kind() == report::ObjectKind::Memo) memo = view.get();
      }
    }
  }
  ASSERT_NE(memo, nullptr);
  window.Document().SetSelection({memo});
  window.Canvas()->MoveSelection(0, 1);
  ASSERT_TRUE(window.Save());
  const QList<QByteArray> before = original.split('\n'), after = ReadBytes(path).split('\n');
  ASSERT_EQ(before.size(), after.size());
  int changed = 0;
  for (qsizetype i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    ++changed;
    EXPECT_TRUE(after[i].contains("Name=\"" + memo->Name.toUtf8() + "\"")) << after[i].toStdString();
  }
  EXPECT_EQ(changed, 1);
}

}  // namespace
}  // namespace gui_test
