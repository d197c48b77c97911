// Makes the screenshots of the user guide: the main window on a sample form, each editing tab and
// each preview, and the windows its commands open (the print dialog, the open dialog, the report
// designer, the print-both-sides window), the 检查表格 panel with its rule hints, a round of forms
// (the folder's menu, an export running) and the resume marking a gap, saved as PNG files.
// usage: rosterpad-screenshots PROGRAM_FOLDER FORM.LRM OUTPUT_FOLDER

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolTip>
#include <QProgressDialog>
#include <QScreen>
#include <QTreeView>
#include <QApplication>
#include <QTemporaryDir>
#include <QDialog>
#include <QDockWidget>
#include <QHelpEvent>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

#include "editor/chinese_translations.h"
#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "editor/mainwindow/folder_pane.h"
#include "editor/mainwindow/main_form.h"
#include "report/model/gbk_text.h"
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

// Saves what the screen shows over `window` (its menus and the windows above it included) as
// `name`; where the platform cannot read the screen, the window alone.
bool SaveScreenOver(QWidget& window, const QString& folder, const char* name) {
  QApplication::processEvents();
  const QRect area = window.frameGeometry();
  QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  if (shot.isNull()) shot = window.grab();
  const QString path = folder + QLatin1Char('/') + QLatin1String(name);
  const bool ok = shot.save(path);
  std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "FAILED", path.toUtf8().constData());
  return ok;
}

// Calls `until` every 20 ms while the event loop runs, until it answers true or `seconds` pass.
void PollWhileRunning(QTimer& poll, const std::function<bool()>& until) {
  QObject::connect(&poll, &QTimer::timeout, [&poll, until] {
    if (until()) poll.stop();
  });
  poll.start(20);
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
  // Some copies break a filling rule too: a resume with a gap, no 奖惩情况.
  const struct {
    const char* file;
    const char* name;
    const char* birth;
    bool gap;
    bool noRewards;
  } copies[] = {{"01.LRM", nullptr, nullptr, false, false},
                {"02.LRM", "李明", "1968-05", true, false},
                {"03.LRM", "", nullptr, false, true},
                {"04.LRM", "赵强", "85.03", false, false}};
  const auto withGap = [](std::string resume) {
    const std::string from = rp::Gbk("1995.03--2001.06"), to = rp::Gbk("1996.01--2001.06");
    const std::size_t at = resume.find(from);
    if (at != std::string::npos) resume.replace(at, from.size(), to);
    return resume;
  };
  for (const auto& copy : copies) {
    rp::TRmspbRecord changed = record;
    if (copy.name) changed.Name = rp::Gbk(copy.name);
    if (copy.birth) changed.Csny = rp::Gbk(copy.birth);
    if (copy.gap) changed.GZJL = withGap(changed.GZJL);
    if (copy.noRewards) changed.JCQK.clear();
    const QString path = round + QLatin1Char('/') + QString::fromUtf8(copy.file);
    rp::WriteLrmRecord(report::LocalPath(path), changed);
    QFile::copy(report::FromLocalPath(rp::PhotoFileNameFor(report::LocalPath(QFileInfo(args[2]).absoluteFilePath()))),
                report::FromLocalPath(rp::PhotoFileNameFor(report::LocalPath(path))));
  }
  emit form.findChild<ui::FolderPane*>()->checkRequested(round);
  ok &= Save(form, out, "check-panel.png");

  // A round: the folder's menu in the tree, then 导出 PDF running with its progress over the window.
  for (int i = 5; i <= 40; ++i) {
    rp::TRmspbRecord copy = record;
    copy.Name = rp::Gbk("人员") + std::to_string(i);
    rp::WriteLrmRecord(report::LocalPath(round + QStringLiteral("/%1.LRM").arg(i, 2, 10, QLatin1Char('0'))), copy);
  }
  auto* tree = form.findChild<QTreeView*>(QStringLiteral("JamShellTree1"));
  auto* model = form.findChild<QFileSystemModel*>(QStringLiteral("JamShellModel"));
  // The model lists folders in the background: the round's folder shows once its parents are read.
  for (QModelIndex up = model->index(round).parent(); up.isValid(); up = up.parent()) tree->expand(up);
  if (!QTest::qWaitFor([&] { return tree->visualRect(model->index(round)).isValid(); }, 5000)) {
    std::fprintf(stderr, "the round's folder did not show in the tree\n");
  }
  tree->setCurrentIndex(model->index(round));
  QTest::qWait(1000);  // the folders around it are still being listed
  tree->scrollTo(model->index(round), QAbstractItemView::PositionAtCenter);
  QTest::qWait(300);
  bool menuShot = false;
  QTimer menuPoll;
  PollWhileRunning(menuPoll, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) return false;
    menuShot = SaveScreenOver(form, out, "round-menu.png");
    menu->close();
    return true;
  });
  emit tree->customContextMenuRequested(tree->visualRect(model->index(round)).center());
  ok &= menuShot;

  const QString pdf = roundFolder.filePath(QStringLiteral("第一批.pdf"));
  bool progressShot = false;
  QTimer roundPoll;
  PollWhileRunning(roundPoll, [&] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      dialog->selectFile(pdf);
      static_cast<QDialog*>(dialog)->accept();
      return false;
    }
    auto* progress = form.findChild<QProgressDialog*>(QStringLiteral("RoundProgress"));
    if (!progressShot && progress && progress->isVisible() && progress->value() >= 8) {
      progressShot = SaveScreenOver(form, out, "round-progress.png");
    }
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      box->accept();
      return true;
    }
    return false;
  });
  form.findChild<QAction*>(QStringLiteral("actionExportRound"))->trigger();
  QApplication::processEvents();
  if (!progressShot) std::fprintf(stderr, "FAILED round-progress.png: the round's progress was not seen\n");
  ok &= progressShot && QFile::exists(pdf);

  // The resume marking a gap as it is typed, the hint shown over the line.
  if (auto* panel = form.findChild<QDockWidget*>(QStringLiteral("CheckPanel"))) panel->hide();
  tabs("bsSkinPageControl1")->setCurrentIndex(0);
  tabs("bsSkinPageControlEdit")->setCurrentIndex(0);
  auto* resume = form.findChild<QPlainTextEdit*>(QStringLiteral("cxRichEditGZJL"));
  resume->setFocus();
  resume->setPlainText(report::FromGbk(withGap(record.GZJL)));
  QApplication::processEvents();
  const QTextCursor gapLine(resume->document()->findBlockByNumber(2));
  const QPoint over = resume->cursorRect(gapLine).center() + QPoint(60, 0);
  QHelpEvent help(QEvent::ToolTip, over, resume->viewport()->mapToGlobal(over));
  QApplication::sendEvent(resume->viewport(), &help);
  QTest::qWait(600);
  ok &= SaveScreenOver(form, out, "resume-gap.png");
  QToolTip::hideText();
  form.Document().SetRecordModified(false);
  form.Document().SetPhotoModified(false);
  return ok ? 0 : 1;
}
