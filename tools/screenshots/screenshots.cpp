// Makes the screenshots of the user guide: the main window on a sample form, each editing tab and
// each preview, and the windows its commands open (the print dialog, the open dialog, the report
// designer, the print-both-sides window), saved as PNG files.
// usage: rosterpad-screenshots PROGRAM_FOLDER FORM.LRM OUTPUT_FOLDER

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QDialog>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include "editor/chinese_translations.h"
#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "editor/mainwindow/folder_pane.h"
#include "editor/mainwindow/main_form.h"
#include "report/model/local_path.h"
#include "form/fonts.h"

namespace {

bool Save(QWidget& window, const QString& folder, const char* name) {
  QApplication::processEvents();
  QTest::qWait(300);
  const QString path = folder + QLatin1Char('/') + QLatin1String(name);
  const bool ok = window.grab().save(path);
  std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "FAILED", path.toUtf8().constData());
  return ok;
}

// Clicks `trigger`, saves the modal window it opens as `name`, then closes that window.
bool SaveModal(QAbstractButton* trigger, const QString& folder, const char* name) {
  bool ok = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* window = QApplication::activeModalWidget();
    if (!window || !window->isVisible()) return;
    poll.stop();
    ok = Save(*window, folder, name);
    if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
    else window->close();
  });
  poll.start(100);
  if (trigger) trigger->click();
  QApplication::processEvents();
  if (!ok) std::fprintf(stderr, "FAILED %s: no window opened\n", name);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir recovery;  // forms the windows keep for recovery stay out of the user's folder
  qputenv("ROSTERPAD_RECOVERY_DIR", recovery.path().toLocal8Bit());
  QApplication app(argc, argv);
  report::InstallFontSubstitutions();
  ui::InstallChineseTranslations(app);
  const QStringList args = QApplication::arguments();
  if (args.size() != 4) {
    std::fprintf(stderr, "usage: rosterpad-screenshots PROGRAM_FOLDER FORM.LRM OUTPUT_FOLDER\n");
    return 1;
  }
  const QString out = args[3];
  QDir().mkpath(out);
  ui::TMainForm form(report::ProgramPaths::ForFolder(args[1]));
  form.setGeometry(0, 0, 1366, 768);
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) std::fprintf(stderr, "the window was not shown\n");
  form.OpenFromCommandLine(QFileInfo(args[2]).absoluteFilePath());
  const auto tabs = [&form](const char* name) { return form.findChild<QTabWidget*>(QString::fromLatin1(name)); };
  const auto button = [&form](const char* name) { return form.findChild<QAbstractButton*>(QString::fromLatin1(name)); };

  bool ok = true;
  tabs("bsSkinPageControlEdit")->setCurrentIndex(0);
  ok &= Save(form, out, "edit-front.png");
  tabs("bsSkinPageControlEdit")->setCurrentIndex(1);
  ok &= Save(form, out, "edit-back.png");
  const char* previews[] = {"preview-front.png", "preview-back.png", "preview-register.png"};
  for (int tab = 1; tab <= 3; ++tab) {
    tabs("bsSkinPageControl1")->setCurrentIndex(tab);
    ok &= Save(form, out, previews[tab - 1]);
  }
  tabs("bsSkinPageControl1")->setCurrentIndex(1);
  ok &= SaveModal(button("bsSkinSpeedButtonPrintReport"), out, "print-dialog.png");
  ok &= SaveModal(button("bsSkinSpeedButtonDoubleRMB"), out, "print-both.png");
  ok &= SaveModal(button("bsSkinButtonEditReport"), out, "designer.png");
  tabs("bsSkinPageControl1")->setCurrentIndex(0);
  ok &= SaveModal(button("bsSkinButtonOpen"), out, "file-dialog.png");
  // 检查表格 on a round of copies of the form, some with the mistakes the check finds.
  QTemporaryDir roundFolder;
  const QString round = roundFolder.filePath(QStringLiteral("第一批"));
  QDir().mkpath(round);
  const rp::TRmspbRecord record = rp::ReadLrmFile(report::LocalPath(QFileInfo(args[2]).absoluteFilePath()));
  const struct {
    const char* file;
    const char* name;
    const char* birth;
  } copies[] = {{"01.LRM", nullptr, nullptr}, {"02.LRM", "李明", "1968-05"}, {"03.LRM", "", nullptr}, {"04.LRM", "赵强", "85.03"}};
  for (const auto& copy : copies) {
    rp::TRmspbRecord changed = record;
    if (copy.name) changed.Name = rp::Gbk(copy.name);
    if (copy.birth) changed.Csny = rp::Gbk(copy.birth);
    const QString path = round + QLatin1Char('/') + QString::fromUtf8(copy.file);
    rp::WriteLrmRecord(report::LocalPath(path), changed);
    QFile::copy(report::FromLocalPath(rp::PhotoFileNameFor(report::LocalPath(QFileInfo(args[2]).absoluteFilePath()))),
                report::FromLocalPath(rp::PhotoFileNameFor(report::LocalPath(path))));
  }
  emit form.findChild<ui::FolderPane*>()->checkRequested(round);
  ok &= Save(form, out, "check-panel.png");
  form.Document().SetRecordModified(false);
  form.Document().SetPhotoModified(false);
  return ok ? 0 : 1;
}
