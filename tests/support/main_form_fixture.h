#pragma once
// Shared set-up of the main-window tests: a TMainForm on the offscreen platform whose modal
// dialogs answer from a script, and a temporary folder for documents.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <deque>
#include <memory>
#include <string>

#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "editor/dialogs.h"
#include "editor/mainwindow/main_form.h"
#include "editor/round_summary.h"
#include "support/qt_file_paths.h"

namespace gui_test {

// Answers the dialogs from queues and records what was asked. A dialog without a scripted answer
// fails the test and is answered No / cancelled.
class ScriptedDialogs : public ui::Dialogs {
 public:
  std::deque<bool> yesNo;
  // Answers to the question before leaving a form with unsaved changes.
  std::deque<ui::SaveAnswer> saveAnswers;
  // Answers to the question before overwriting a file someone else changed.
  std::deque<ui::ChangedFileAnswer> changedFileAnswers;
  std::deque<QString> filesToOpen, filesToSave, picturesToOpen, picturesToSave;
  // Print dialogs: a PDF file to print to, or an empty string to cancel.
  std::deque<QString> printTargets;
  int printDialogs = 0;
  QStringList questions, errors, infos;

  bool AskYesNo(QWidget*, const QString& caption, const QString& text) override {
    questions << caption + QStringLiteral("|") + text;
    return Take(yesNo, "question: " + text.toStdString(), false);
  }
  // Recorded in `questions` as its text alone; unscripted, it fails the test and answers Cancel.
  ui::SaveAnswer AskSaveChanges(QWidget*, const QString& text) override {
    questions << text;
    return Take(saveAnswers, "save question: " + text.toStdString(), ui::SaveAnswer::Cancel);
  }
  // Recorded in `questions` as its text alone; unscripted, it fails the test and answers Cancel.
  ui::ChangedFileAnswer AskChangedFile(QWidget*, const QString& text) override {
    questions << text;
    return Take(changedFileAnswers, "changed-file question: " + text.toStdString(), ui::ChangedFileAnswer::Cancel);
  }
  QString ChooseFileToOpen(QWidget*, const QString&) override { return Take(filesToOpen, "open dialog"); }
  QString ChooseFileToSave(QWidget*) override { return Take(filesToSave, "save dialog"); }
  QString ChoosePictureToOpen(QWidget*) override { return Take(picturesToOpen, "open-picture dialog"); }
  QString ChoosePictureToSave(QWidget*) override { return Take(picturesToSave, "save-picture dialog"); }
  bool SetUpPrinter(QWidget*, QPrinter& printer, int) override {
    ++printDialogs;
    const QString target = Take(printTargets, "print dialog");
    if (target.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target);
    return true;
  }
  void ShowError(QWidget*, const QString& text) override { errors << text; }
  void ShowInfo(QWidget*, const QString& text) override { infos << text; }
  // Recorded, then shown through ShowInfo / ShowError as a dialog set without its own box does.
  std::vector<ui::RoundSummary> summaries;
  void ShowRoundSummary(QWidget* parent, const ui::RoundSummary& summary) override {
    summaries.push_back(summary);
    ui::Dialogs::ShowRoundSummary(parent, summary);
  }

 protected:
  // The next answer of `queue`; when none is scripted, the test fails naming `what` and
  // `unscripted` is the answer.
  template <typename T>
  static T Take(std::deque<T>& queue, const std::string& what, T unscripted = T()) {
    if (queue.empty()) {
      ADD_FAILURE() << "unexpected " << what;
      return unscripted;
    }
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
  }
};

inline QString BuildDir() { return QStringLiteral(ROSTERPAD_BUILD_DIR); }
inline QString FixturePath(const char* name) {
  return QStringLiteral(ROSTERPAD_FIXTURES_DIR "/") + QString::fromUtf8(name);
}

using testsupport::ReadBytes;

// Types `text` into `widget` as key presses carrying the characters (QTest::keyClicks takes ASCII only).
inline void TypeText(QWidget* widget, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
    const QString character = text.mid(i, pair ? 2 : 1);
    if (pair) ++i;
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
    QCoreApplication::sendEvent(widget, &release);
  }
}

using testsupport::Local;

// The record stored in the file at `path`.
inline rp::TRmspbRecord ReadRecord(const QString& path) { return rp::ReadLrmFile(Local(path)); }

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    CreateForm(report::ProgramPaths::ForFolder(BuildDir()));
  }

  void TearDown() override {
    if (form) {
      // Leave without the closing question.
      form->Document().SetRecordModified(false);
      form->Document().SetPhotoModified(false);
      form.reset();
    }
  }

  void CreateForm(const report::ProgramPaths& paths) {
    auto scripted = std::make_unique<ScriptedDialogs>();
    dialogs = scripted.get();
    form = std::make_unique<ui::TMainForm>(paths, std::move(scripted));
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  // Gives the window `replacement` as its dialogs, which `dialogs` then points to; returns them.
  template <typename D>
  D* UseDialogs(std::unique_ptr<D> replacement) {
    D* given = replacement.get();
    dialogs = given;
    form->SetDialogs(std::move(replacement));
    return given;
  }

  // A copy of a fixture in the temporary folder, under `name`.
  QString CopyFixture(const char* fixture, const QString& name) {
    const QString target = dir.filePath(name);
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(FixturePath(fixture), target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
  }

  // Writes `record` as an .LRM file in the temporary folder.
  QString WriteDocument(const QString& name, const rp::TRmspbRecord& record) {
    const QString path = dir.filePath(name);
    rp::WriteLrmRecord(Local(path), record);
    return path;
  }

  // Selects `folder` in the folder tree and runs the tree's command `action` (its objectName) on
  // it, as its context menu does; returns when the command has ended.
  void RunFolderCommand(const QString& folder, const char* action) {
    const QModelIndex index = Find<QFileSystemModel>("JamShellModel")->index(folder);
    ASSERT_TRUE(index.isValid()) << folder.toStdString();
    Find<QTreeView>("JamShellTree1")->setCurrentIndex(index);
    Find<QAction>(action)->trigger();
    QApplication::processEvents();
  }

  void Focus(QWidget* widget) {
    ShowTabOf(widget);
    widget->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QWidget* now = QApplication::focusWidget();
    ASSERT_TRUE(now && (now == widget || widget->isAncestorOf(now)))
        << "focus did not move to " << widget->objectName().toStdString();
  }

  // Brings the inner tab that holds `widget` to the front.
  void ShowTabOf(QWidget* widget) {
    auto* tabs = Find<QTabWidget>("bsSkinPageControlEdit");
    for (int i = 0; i < tabs->count(); ++i) {
      if (tabs->widget(i)->isAncestorOf(widget)) tabs->setCurrentIndex(i);
    }
  }

  void TypeInto(QWidget* widget, const QString& text) {
    Focus(widget);
    TypeText(QApplication::focusWidget(), text);
  }

  void Click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
  }

  // The window's widget whose objectName is `name`.
  template <typename W>
  W* Find(const char* name) {
    W* widget = form->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  QTemporaryDir dir;
  std::unique_ptr<ui::TMainForm> form;
  ScriptedDialogs* dialogs = nullptr;
};

inline std::string U8(const QString& text) { return text.toUtf8().toStdString(); }
inline QString Q(const std::string& gbk) { return QString::fromUtf8(rp::Utf8(gbk)); }

}  // namespace gui_test
