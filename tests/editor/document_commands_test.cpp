// The document commands: New, Open, open from the folder tree, Save and its checks, the save
// question, closing, the photo and its sidecar, and the keyboard shortcuts.

#include <sys/stat.h>

#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

#include <functional>

#include "core/io/atomic_file_writer.h"
#include "core/lrm_form_check.h"
#include "editor/mainwindow/editors.h"
#include "editor/mainwindow/family_grid.h"
#include "editor/mainwindow/folder_pane.h"
#include "editor/mainwindow/photo_box.h"
#include "report/model/local_path.h"
#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

// The question asked before leaving the form of `name` with unsaved changes.
QString SaveQuestion(const char* name) { return QStringLiteral("是否保存对“%1”的修改？").arg(QString::fromUtf8(name)); }

// DocumentCommandsTest builds on MainFormTest, which supplies form, dir, dialogs and the helpers
// used here. Each test drives the real main form. It sets the answers that dialogs will give
// before the action that asks. Afterwards it checks what dialogs recorded in questions, errors and
// infos.
class DocumentCommandsTest : public MainFormTest {
 protected:
  // OpenCopy copies the full sample into the test folder under the given name and opens it there,
  // so every test changes a disposable file. The returned path is what Document().FileName()
  // should report afterwards.
  QString OpenCopy(const QString& name = QStringLiteral("sample.LRM")) {
    const QString path = CopyFixture("full_sample.LRM", name);
    form->OpenDocument(path);
    return path;
  }
  // EditName selects the whole name field before typing, so the typed text replaces the content.
  // It leaves the focus inside the editor, which lets tests check that a save or close picks up an
  // edit the document has not yet received.
  void EditName(const QString& text) {
    Focus(Find<QLineEdit>("cxTextEditName"));
    Find<QLineEdit>("cxTextEditName")->selectAll();
    TypeText(QApplication::focusWidget(), text);
  }
  // LeaveEditor only moves the focus to the New button without clicking it. Leaving the field
  // hands its text to the document, which is why tests call it when IsRecordModified must already
  // be true before a question is expected.
  void LeaveEditor() { Focus(Find<QPushButton>("bsSkinButtonNew")); }
};

// The photo name follows the form name with .LRM swapped for .pic, and the label shows the name
// without its extension. No .pic exists beside the copy, so the box shows NonPhoto.Jpg from the
// build directory.
TEST_F(DocumentCommandsTest, OpenShowsTheDocumentAndClearsTheFlags) {
  const QString path = OpenCopy(QStringLiteral("王建国.LRM"));
  EXPECT_EQ(form->Document().FileName(), path);
  EXPECT_EQ(form->Document().PhotoFileName(), dir.filePath(QStringLiteral("王建国.pic")));
  EXPECT_EQ(Find<QLabel>("cxLabelName")->text(), QStringLiteral("王建国"));
  EXPECT_EQ(Find<QLineEdit>("cxTextEditName")->text(), QStringLiteral("王建国"));
  EXPECT_EQ(Find<ui::TFamilyGrid>("AdvStringGrid1")->Cells(2, 12), QStringLiteral("王志强"));
  EXPECT_FALSE(form->Document().IsRecordModified());
  EXPECT_FALSE(form->Document().IsPhotoModified());
  EXPECT_EQ(Find<ui::TPhotoBox>("AdvPicture1")->Bytes(), ReadBytes(BuildDir() + QStringLiteral("/NonPhoto.Jpg")))
      << "without a sidecar the default photo shows";
}

TEST_F(DocumentCommandsTest, SaveMovesTheFocusFirstAndSavesTheTextStillInTheEditor) {
  const QString path = OpenCopy();
  EditName(QStringLiteral("李四"));
  ASSERT_EQ(QApplication::focusWidget(), Find<QLineEdit>("cxTextEditName"));
  ASSERT_FALSE(form->Document().IsRecordModified());
  Click(Find<QPushButton>("bsSkinButtonSave"));
  EXPECT_EQ(ReadRecord(path).Name, rp::Gbk("李四"));
  EXPECT_FALSE(form->Document().IsRecordModified());
  // A document that already has a file name is saved without any question.
  EXPECT_TRUE(dialogs->questions.isEmpty());
}

// A save that leaves the focus where it is (as a shortcut may) takes what the field or the family
// cell being edited shows.
TEST_F(DocumentCommandsTest, SaveTakesTheEditStillOpenWhereTheCursorIs) {
  const QString path = OpenCopy();
  EditName(QStringLiteral("韩七"));
  Find<QPushButton>("bsSkinButtonSave")->click();
  ASSERT_EQ(QApplication::focusWidget(), Find<QLineEdit>("cxTextEditName"));
  EXPECT_EQ(ReadRecord(path).Name, rp::Gbk("韩七"));

  auto* grid = Find<ui::TFamilyGrid>("AdvStringGrid1");
  Focus(grid);
  grid->setCurrentCell(1, 2);  // the name of family row 2
  // F2 opens the cell editor; processEvents lets that editor be created and take the focus before
  // it is looked up.
  QTest::keyClick(grid, Qt::Key_F2);
  QApplication::processEvents();
  QWidget* cellEditor = QApplication::focusWidget();
  // The focused widget must be the in-cell editor, a child of the grid, or the typed text would
  // not be the pending cell edit this save is meant to take.
  ASSERT_TRUE(cellEditor && grid->isAncestorOf(cellEditor));
  qobject_cast<QLineEdit*>(cellEditor)->selectAll();
  TypeText(cellEditor, QStringLiteral("韩八"));
  Find<QPushButton>("bsSkinButtonSave")->click();
  EXPECT_EQ(ReadRecord(path).CYXM[1], rp::Gbk("韩八"));
  EXPECT_EQ(grid->Cells(2, 2), QStringLiteral("韩八"));
  // After saving both the field edit and the cell edit, no change of any kind is left pending.
  EXPECT_FALSE(form->Document().IsModified());
}

// Each shortcut is sent to the focused editor, not to the window, so the shortcuts must work while
// a field has the keyboard.
TEST_F(DocumentCommandsTest, ShortcutsActAsTheButtonsFocusMoveIncluded) {
  const QString path = OpenCopy();
  EditName(QStringLiteral("赵六"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(ReadRecord(path).Name, rp::Gbk("赵六")) << "Ctrl+S";
  // The keyboard stays where the clerk was typing: what is typed next goes on in the same editor.
  EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>("cxTextEditName"));
  // Because Ctrl+S kept the focus and the cursor at the end, the typed character is appended to
  // the saved name rather than replacing it.
  TypeText(QApplication::focusWidget(), QStringLiteral("乙"));
  EXPECT_EQ(Find<QLineEdit>("cxTextEditName")->text(), QStringLiteral("赵六乙"));
  // The name is set back and saved again, so the file holds the name the reopen at the end
  // expects.
  EditName(QStringLiteral("赵六"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();

  EditName(QStringLiteral("钱七"));
  // The single Discard answer is used by the question Ctrl+N raises. That question names the text
  // still in the editor, so New takes the pending edit before asking.
  dialogs->saveAnswers = {ui::SaveAnswer::Discard};
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(dialogs->questions, QStringList{SaveQuestion("钱七")}) << "Ctrl+N asks like New";
  // The XB combo shows its new-record default and the document has no file name, so New really
  // replaced the form.
  EXPECT_EQ(Find<ui::TComboEdit>("cxComboBoxXB")->currentText(), QStringLiteral("男"));
  EXPECT_TRUE(form->Document().FileName().isEmpty());

  // filesToOpen answers the open dialog. The reopened file holds the name from the second Ctrl+S,
  // not the discarded one.
  dialogs->filesToOpen = {path};
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(form->Document().FileName(), path) << "Ctrl+O opens through the open dialog";
  EXPECT_EQ(Find<QLineEdit>("cxTextEditName")->text(), QStringLiteral("赵六"));
}

TEST_F(DocumentCommandsTest, SaveWithoutChangesWritesNothingAndAsksNothing) {
  Click(Find<QPushButton>("bsSkinButtonSave"));  // right after start-up, no file name
  const QString path = OpenCopy();
  const QByteArray before = ReadBytes(path);
  // A save replaces the file (a new inode) or rewrites it (a new modification time); a read-only
  // file would not stop either when the tests run as root.
  struct stat old {}, now {};
  // Matching inode and nanosecond modification time before and after show the file was neither
  // replaced nor rewritten. A byte comparison alone could not show this, because rewriting the
  // same record gives the same bytes.
  ASSERT_EQ(stat(QFile::encodeName(path).constData(), &old), 0);
  Click(Find<QPushButton>("bsSkinButtonSave"));
  ASSERT_EQ(stat(QFile::encodeName(path).constData(), &now), 0);
  EXPECT_EQ(now.st_ino, old.st_ino) << "the file was replaced";
  EXPECT_EQ(now.st_mtim.tv_sec, old.st_mtim.tv_sec) << "the file was written";
  EXPECT_EQ(now.st_mtim.tv_nsec, old.st_mtim.tv_nsec) << "the file was written";
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_TRUE(dialogs->errors.isEmpty());
  // An opened document already has a photo name, but with no photo change no sidecar file is
  // created.
  EXPECT_FALSE(QFile::exists(form->Document().PhotoFileName())) << "no photo change, no sidecar";
}

TEST_F(DocumentCommandsTest, OpeningASecondFileAsksAndYesSavesTheFirstUnderItsOwnName) {
  const QString first = OpenCopy(QStringLiteral("first.LRM"));
  const QString second = CopyFixture("full_sample.LRM", QStringLiteral("second.LRM"));
  EditName(QStringLiteral("孙八"));
  LeaveEditor();
  // Save answers the question about the first form, so it is written under its own name before the
  // second file is loaded. The second file stays the untouched fixture.
  dialogs->saveAnswers = {ui::SaveAnswer::Save};
  dialogs->filesToOpen = {second};
  Click(Find<QPushButton>("bsSkinButtonOpen"));
  EXPECT_EQ(dialogs->questions, QStringList{SaveQuestion("孙八")});
  EXPECT_EQ(ReadRecord(first).Name, rp::Gbk("孙八"));
  EXPECT_EQ(ReadRecord(second).Name, rp::Gbk("王建国"));
  EXPECT_EQ(form->Document().FileName(), second);
  EXPECT_EQ(Find<QLineEdit>("cxTextEditName")->text(), QStringLiteral("王建国"));
  EXPECT_FALSE(form->Document().IsRecordModified());
}

TEST_F(DocumentCommandsTest, ANewFormWithChangesIsAskedAboutBeforeNewOrOpenReplacesIt) {
  // Right after start-up the empty form has no changes, so New replaces it silently.
  Click(Find<QPushButton>("bsSkinButtonNew"));  // nothing changed yet: no question
  EXPECT_TRUE(dialogs->questions.isEmpty());
  EditName(QStringLiteral("周九"));
  LeaveEditor();
  ASSERT_TRUE(form->Document().IsRecordModified());
  dialogs->saveAnswers = {ui::SaveAnswer::Discard};
  // The question for an unnamed form still carries the name typed into it. Discard leaves the
  // fresh form with nothing pending.
  Click(Find<QPushButton>("bsSkinButtonNew"));
  EXPECT_EQ(dialogs->questions, QStringList{SaveQuestion("周九")}) << "New asks";
  EXPECT_FALSE(form->Document().IsModified()) << "the form given up leaves no changes behind";
  dialogs->questions.clear();

  // A new form was once replaced by Open without a question; now it is asked about like any other.
  EditName(QStringLiteral("周十"));
  LeaveEditor();
  const QString path = CopyFixture("full_sample.LRM", QStringLiteral("other.LRM"));
  dialogs->saveAnswers = {ui::SaveAnswer::Discard};
  dialogs->filesToOpen = {path};
  Click(Find<QPushButton>("bsSkinButtonOpen"));
  // An unnamed form with changes gets the same save question before Open replaces it, and Discard
  // lets the chosen file open.
  EXPECT_EQ(dialogs->questions, QStringList{SaveQuestion("周十")}) << "Open of an unnamed document asks";
  EXPECT_EQ(form->Document().FileName(), path);
}

TEST_F(DocumentCommandsTest, NewKeepsTheLabelFlagsAndAppointmentMattersAndEmptiesThePicture) {
  // New keeps the label taken from the last file name and the TBR field. It resets the record to
  // NewRecordDefaults, empties the picture, and returns from a preview tab to the edit tab.
  OpenCopy(QStringLiteral("kept.LRM"));
  Find<QLineEdit>("cxTextEditTBR")->setText(QStringLiteral("填表者"));
  Find<QTabWidget>("bsSkinPageControl1")->setCurrentIndex(2);  // a preview tab
  Click(Find<QPushButton>("bsSkinButtonNew"));
  EXPECT_EQ(Find<QLabel>("cxLabelName")->text(), QStringLiteral("kept"));
  EXPECT_TRUE(Find<ui::TPhotoBox>("AdvPicture1")->IsEmpty());
  EXPECT_EQ(Find<QLineEdit>("cxTextEditTBR")->text(), QStringLiteral("填表者"));
  EXPECT_TRUE(Find<QLineEdit>("cxTextEditName")->text().isEmpty());
  EXPECT_EQ(Find<ui::TComboEdit>("cxComboBoxMZ")->currentText(), QStringLiteral("汉族"));
  EXPECT_EQ(form->Document().Record(), rp::NewRecordDefaults());
  EXPECT_EQ(Find<QTabWidget>("bsSkinPageControl1")->currentWidget(), Find<QWidget>("bsSkinTabSheetEdit"));
  EXPECT_EQ(form->Document().View(), report::ViewMode::Edit);
  // isVisibleTo(form) checks visibility relative to the form, so the result does not depend on
  // whether the top-level window is shown.
  EXPECT_FALSE(Find<QToolButton>("bsSkinSpeedButtonPrintReport")->isVisibleTo(form.get()));
}

TEST_F(DocumentCommandsTest, NewThenSaveAsksForANameAndAppendsTheExtension) {
  const QString opened = OpenCopy(QStringLiteral("opened.LRM"));
  const QByteArray before = ReadBytes(opened);
  Click(Find<QPushButton>("bsSkinButtonNew"));
  EditName(QStringLiteral("吴十"));
  // The chosen name ends in .txt, yet the document becomes chosen + ".LRM". The extension is
  // appended rather than substituted, and the photo name is built the same way with .pic.
  const QString chosen = dir.filePath(QStringLiteral("吴十.txt"));
  dialogs->filesToSave = {chosen};
  Click(Find<QPushButton>("bsSkinButtonSave"));
  EXPECT_EQ(form->Document().FileName(), chosen + QStringLiteral(".LRM"));
  EXPECT_EQ(form->Document().PhotoFileName(), chosen + QStringLiteral(".pic"));
  EXPECT_EQ(ReadRecord(chosen + QStringLiteral(".LRM")).Name, rp::Gbk("吴十"));
  // Saving the new form must not write into the file that was open before New.
  EXPECT_EQ(ReadBytes(opened), before) << "the file opened before New is not touched";
}

TEST_F(DocumentCommandsTest, SavingUnderANameThatGainsTheExtensionAsksBeforeReplacing) {
  const QString existing = CopyFixture("full_sample.LRM", QStringLiteral("taken.LRM"));
  const QByteArray before = ReadBytes(existing);
  Click(Find<QPushButton>("bsSkinButtonNew"));
  EditName(QStringLiteral("郑一"));
  // The dialog returns "taken" with no extension. With .LRM appended it names an existing file, so
  // a yes/no question is asked, and the false answer refuses the replacement.
  dialogs->filesToSave = {dir.filePath(QStringLiteral("taken"))};
  dialogs->yesNo = {false};
  Click(Find<QPushButton>("bsSkinButtonSave"));
  EXPECT_EQ(ReadBytes(existing), before);
  EXPECT_TRUE(form->Document().FileName().isEmpty());
  // After the refusal the form stays unnamed and unsaved, and taken.LRM keeps its bytes.
  EXPECT_TRUE(form->Document().IsRecordModified()) << "nothing written, the changes are still pending";
}

TEST_F(DocumentCommandsTest, CancellingTheSaveDialogWritesNothing) {
  Click(Find<QPushButton>("bsSkinButtonNew"));
  EditName(QStringLiteral("王二"));
  // An empty name from the save dialog is treated as cancel.
  dialogs->filesToSave = {QString()};
  Click(Find<QPushButton>("bsSkinButtonSave"));
  EXPECT_TRUE(form->Document().FileName().isEmpty());
  EXPECT_TRUE(form->Document().IsRecordModified());
  // No file of any kind appears in the test folder, so a cancelled save leaves no partial or
  // temporary file either.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(DocumentCommandsTest, ClosingAsksOnlyWithChangesAndNoDiscards) {
  // Right after start-up there is nothing to save, so close goes through without a question.
  form->close();
  EXPECT_TRUE(dialogs->questions.isEmpty()) << "right after start-up closing asks nothing";
  EXPECT_FALSE(form->isVisible());

  form->show();
  // The window is shown again and activated because close hid it, and the focus and typing helpers
  // need an active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  const QString path = OpenCopy();
  const QByteArray before = ReadBytes(path);
  // The edit is still in the field, so close itself must take it. Otherwise there would be no
  // change and no question.
  EditName(QStringLiteral("冯三"));  // still in the editor when the window closes
  dialogs->saveAnswers = {ui::SaveAnswer::Discard};
  form->close();
  EXPECT_EQ(dialogs->questions, QStringList{SaveQuestion("冯三")});
  EXPECT_FALSE(form->isVisible());
  // Discard closes the window and leaves the file on disk exactly as opened.
  EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(DocumentCommandsTest, ClosingWithYesSavesAndAFailedSaveKeepsTheWindowOpen) {
  const QString path = OpenCopy();
  EditName(QStringLiteral("陈四"));
  LeaveEditor();
  // The atomic write is made to fail at its rename step, so the target file is never replaced. It
  // is reset right after close so the later writes in this test succeed.
  rp::SetAtomicWriteFailureForTesting(rp::AtomicWriteStage::Rename);
  dialogs->saveAnswers = {ui::SaveAnswer::Save};
  form->close();
  rp::SetAtomicWriteFailureForTesting(rp::AtomicWriteStage::None);
  // A save that fails while closing cancels the close. One error is shown, and the change stays
  // pending for another try.
  EXPECT_TRUE(form->isVisible()) << "the save failed: the window stays";
  ASSERT_EQ(dialogs->errors.size(), 1);
  EXPECT_TRUE(form->Document().IsRecordModified());
  EXPECT_EQ(ReadRecord(path).Name, rp::Gbk("王建国")) << "the old file is intact";

  // With writing restored, the same answer now saves and the window closes.
  dialogs->saveAnswers = {ui::SaveAnswer::Save};
  form->close();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(ReadRecord(path).Name, rp::Gbk("陈四"));
}

TEST_F(DocumentCommandsTest, AnUnreadableFileIsReportedAndTheOpenDocumentStays) {
  const QString path = OpenCopy(QStringLiteral("open.LRM"));
  EditName(QStringLiteral("褚五"));
  LeaveEditor();
  dialogs->saveAnswers = {ui::SaveAnswer::Discard};
  const QString missing = dir.filePath(QStringLiteral("missing.LRM"));
  dialogs->filesToOpen = {missing};
  // Opening a missing file fails. The error starts with the fixed text and carries the full path
  // of the missing file.
  Click(Find<QPushButton>("bsSkinButtonOpen"));
  ASSERT_EQ(dialogs->errors.size(), 1);
  EXPECT_TRUE(dialogs->errors[0].startsWith(QStringLiteral("无法打开文件"))) << U8(dialogs->errors[0]);
  EXPECT_TRUE(dialogs->errors[0].contains(missing));
  // The failed open leaves everything of the shown document in place: file name, photo name,
  // label, the edited name, its pending flag and the displayed photo.
  EXPECT_EQ(form->Document().FileName(), path);
  EXPECT_EQ(form->Document().PhotoFileName(), dir.filePath(QStringLiteral("open.pic")));
  EXPECT_EQ(Find<QLabel>("cxLabelName")->text(), QStringLiteral("open"));
  EXPECT_EQ(Find<QLineEdit>("cxTextEditName")->text(), QStringLiteral("褚五"));
  EXPECT_TRUE(form->Document().IsRecordModified());
  EXPECT_FALSE(Find<ui::TPhotoBox>("AdvPicture1")->IsEmpty());
}

TEST_F(DocumentCommandsTest, SeparatorCharactersAreReplacedByFullWidthFormsAndTheUserIsTold) {
  const QString path = OpenCopy();
  // Quote, hash and at-sign typed into fields are replaced by their full-width forms on save. A
  // single info message lists every affected field by its label.
  EditName(QStringLiteral("王\"一"));
  Find<QLineEdit>("cxTextEditQRZXX")->setFocus();
  Find<QLineEdit>("cxTextEditQRZXX")->selectAll();
  TypeText(QApplication::focusWidget(), QStringLiteral("北大#数学@系"));
  // SetCells(2, 3) fills the name of family row 3, which the message calls 家庭成员第3行的姓名 and the
  // record stores at CYXM[2], so record entries count from zero.
  Find<ui::TFamilyGrid>("AdvStringGrid1")->SetCells(2, 3, QStringLiteral("A@B"));
  LeaveEditor();
  Click(Find<QPushButton>("bsSkinButtonSave"));
  ASSERT_TRUE(dialogs->errors.isEmpty()) << U8(dialogs->errors.join(QStringLiteral("\n")));
  ASSERT_EQ(dialogs->infos.size(), 1);
  for (const char* field : {"姓名", "全日制学历的学校及专业", "家庭成员第3行的姓名"}) {
    EXPECT_TRUE(dialogs->infos[0].contains(QString::fromUtf8(field))) << field;
  }
  const rp::TRmspbRecord saved = ReadRecord(path);
  EXPECT_EQ(saved.Name, rp::Gbk("王＂一"));
  EXPECT_EQ(saved.QRZXX, rp::Gbk("北大＃数学＠系"));
  EXPECT_EQ(saved.CYXM[2], rp::Gbk("A＠B"));
  // The replacement keeps the character count, so the family entries after the changed one stay in
  // their slots.
  EXPECT_EQ(saved.CYXM[3], rp::Gbk("王大山")) << "the entries after it stay in place";
  // The editors show the replaced text after the save, so the form matches the file and nothing
  // stays modified.
  EXPECT_EQ(Find<QLineEdit>("cxTextEditName")->text(), QStringLiteral("王＂一"));
  EXPECT_EQ(Find<ui::TFamilyGrid>("AdvStringGrid1")->Cells(2, 3), QStringLiteral("A＠B"));
  EXPECT_FALSE(form->Document().IsRecordModified());
}

TEST_F(DocumentCommandsTest, CharactersTheFileCannotHoldStopTheSave) {
  const QString path = OpenCopy();
  const QByteArray before = ReadBytes(path);
  // A character outside the file's encoding cannot be stored. The save is stopped with one error
  // naming the field and the character itself.
  EditName(QStringLiteral("王\U0001F600"));
  Find<ui::TFamilyGrid>("AdvStringGrid1")->SetCells(5, 2, QString::fromUtf8(rp::Utf8("\x81\x40")));  // second byte '@'
  LeaveEditor();
  Click(Find<QPushButton>("bsSkinButtonSave"));
  ASSERT_EQ(dialogs->errors.size(), 1);
  EXPECT_TRUE(dialogs->errors[0].contains(QStringLiteral("姓名"))) << U8(dialogs->errors[0]);
  EXPECT_TRUE(dialogs->errors[0].contains(QStringLiteral("\U0001F600")));
  EXPECT_TRUE(dialogs->errors[0].contains(QStringLiteral("家庭成员第2行的工作单位及职务")));
  EXPECT_EQ(ReadBytes(path), before) << "nothing written";
  EXPECT_TRUE(form->Document().IsRecordModified());
  // Nothing is written, the change stays pending, and the editor keeps the text as typed so the
  // user can correct it.
  EXPECT_EQ(Find<QLineEdit>("cxTextEditName")->text(), QStringLiteral("王\U0001F600")) << "the editor keeps the text";
}

TEST_F(DocumentCommandsTest, APhotoOnlySaveWritesOnlyTheSidecarByteForByte) {
  const QString path = OpenCopy();
  const QByteArray lrm = ReadBytes(path);
  const QString photo = FixturePath("photo_sample.jpg");
  // picturesToOpen answers the picture dialog. Emitting LoadRequested directly runs the load
  // without going through the photo box's own controls.
  dialogs->picturesToOpen = {photo};
  emit Find<ui::TPhotoBox>("AdvPicture1")->LoadRequested();
  EXPECT_TRUE(form->Document().IsPhotoModified());
  // A new photo marks only the photo change; the record stays unmodified.
  EXPECT_FALSE(form->Document().IsRecordModified());
  struct stat old {}, now {};
  ASSERT_EQ(stat(QFile::encodeName(path).constData(), &old), 0);
  Click(Find<QPushButton>("bsSkinButtonSave"));
  ASSERT_EQ(stat(QFile::encodeName(path).constData(), &now), 0);
  EXPECT_TRUE(dialogs->errors.isEmpty()) << U8(dialogs->errors.join(QStringLiteral("\n")));
  // The sidecar receives the chosen picture byte for byte. The stat comparison shows the form file
  // was neither replaced nor rewritten.
  EXPECT_EQ(ReadBytes(form->Document().PhotoFileName()), ReadBytes(photo));
  EXPECT_EQ(now.st_ino, old.st_ino) << "the form was replaced";
  EXPECT_EQ(now.st_mtim.tv_sec, old.st_mtim.tv_sec) << "the form was written";
  EXPECT_EQ(now.st_mtim.tv_nsec, old.st_mtim.tv_nsec) << "the form was written";
  EXPECT_EQ(ReadBytes(path), lrm);
  EXPECT_FALSE(form->Document().IsPhotoModified());

  // Opened again, the sidecar shows; "save photo as" writes the same bytes.
  form->OpenDocument(path);
  EXPECT_EQ(Find<ui::TPhotoBox>("AdvPicture1")->Bytes(), ReadBytes(photo));
  const QString copy = dir.filePath(QStringLiteral("copy.jpg"));
  dialogs->picturesToSave = {copy};
  // picturesToSave answers the save dialog, and the photo is written out as the same bytes that
  // were loaded.
  emit Find<ui::TPhotoBox>("AdvPicture1")->SaveRequested();
  EXPECT_EQ(ReadBytes(copy), ReadBytes(photo));
}

TEST_F(DocumentCommandsTest, APhotoOfAnUnnamedDocumentCannotBeSavedAndStaysPending) {
  Click(Find<QPushButton>("bsSkinButtonNew"));
  dialogs->picturesToOpen = {FixturePath("photo_sample.jpg")};
  emit Find<ui::TPhotoBox>("AdvPicture1")->LoadRequested();
  // An unnamed document has no file name to derive a sidecar name from. The save reports one error
  // and the photo change stays pending.
  Click(Find<QPushButton>("bsSkinButtonSave"));
  EXPECT_EQ(dialogs->errors.size(), 1);
  EXPECT_TRUE(form->Document().IsPhotoModified());
}

TEST_F(DocumentCommandsTest, AnUnreadablePictureIsReportedByNameLeavesThePictureEmptyAndMarksTheChange) {
  OpenCopy();
  // A JSON file is offered as a picture. The error names only the file name, the box ends up
  // empty, and the photo counts as changed.
  dialogs->picturesToOpen = {FixturePath("full_sample.json")};
  emit Find<ui::TPhotoBox>("AdvPicture1")->LoadRequested();
  EXPECT_TRUE(Find<ui::TPhotoBox>("AdvPicture1")->IsEmpty());
  EXPECT_TRUE(form->Document().IsPhotoModified());
  EXPECT_EQ(dialogs->errors, QStringList{QStringLiteral("照片文件“full_sample.json”已损坏或不是图片，按无照片显示。")});
}

// 另存照片 without a photo of the form's own (none, or the NonPhoto placeholder) writes nothing and
// says so; the save dialog is not shown.
TEST_F(DocumentCommandsTest, SavingThePhotoOfAFormWithoutOneWritesNothing) {
  // Each case prepares a form that has no photo of its own. Both run in one test, so infos is
  // cleared per case before the save is requested.
  const struct {
    const char* what;
    std::function<void()> prepare;
  } cases[] = {
      {"the placeholder", [this] { OpenCopy(); }},
      {"a new form", [this] { Click(Find<QPushButton>("bsSkinButtonNew")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    dialogs->infos.clear();
    emit Find<ui::TPhotoBox>("AdvPicture1")->SaveRequested();
    EXPECT_EQ(dialogs->infos, QStringList{QStringLiteral("此表格没有照片，未保存。")});
    EXPECT_TRUE(dialogs->errors.isEmpty());
    // No image file of any of the three extensions is written for either case.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.jpg"), QStringLiteral("*.png"), QStringLiteral("*.bmp")}, QDir::Files).isEmpty());
  }
}

// What is not a form is refused by name before anything changes, from the open dialog and the
// folder tree alike, and nothing is asked about the form shown; a damaged form opens on Yes only.
TEST_F(DocumentCommandsTest, OpeningWhatIsNotAFormWarnsFirst) {
  const QString path = OpenCopy(QStringLiteral("shown.LRM"));
  EditName(QStringLiteral("蒋六"));
  LeaveEditor();
  const QString photo = dir.filePath(QStringLiteral("照片.LRM"));
  // A JPEG copied under an .LRM name stands in the way of a form. The expected refusal embeds the
  // reason the checker itself gives, so the test follows its wording.
  ASSERT_TRUE(QFile::copy(FixturePath("photo_sample.jpg"), photo));
  const std::string photoBytes = ReadBytes(photo).toStdString();
  const QString reason = QString::fromUtf8(rp::CheckLrmBytes(photoBytes).reason);
  ASSERT_FALSE(reason.isEmpty());
  const QString refusal = QStringLiteral("“照片.LRM”不是任免审批表文件（%1）").arg(reason);
  // Each entry opens a file one way: through the open dialog, or through the folder pane's
  // openRequested signal as a double click in the tree would.
  const std::function<void(const QString&)> ways[] = {
      [this](const QString& file) {
        dialogs->filesToOpen = {file};
        Click(Find<QPushButton>("bsSkinButtonOpen"));
      },
      [this](const QString& file) {
        emit Find<ui::FolderPane>("bsSkinExPanel1")->openRequested(file);
        QApplication::processEvents();
      },
  };
  for (const auto& open : ways) {
    dialogs->errors.clear();
    open(photo);
    EXPECT_EQ(dialogs->errors, QStringList{refusal});
    // No save question is asked although the shown form has a pending edit, because the file is
    // refused before anything about the current form is decided.
    EXPECT_TRUE(dialogs->questions.isEmpty()) << U8(dialogs->questions.join(QLatin1Char('\n')));
    EXPECT_EQ(form->Document().FileName(), path);
    EXPECT_EQ(Find<QLineEdit>("cxTextEditName")->text(), QStringLiteral("蒋六"));
    EXPECT_TRUE(form->Document().IsRecordModified());
  }

  // A form cut short: first the warning, then the question about the changes of the form shown.
  const QByteArray whole = ReadBytes(FixturePath("full_sample.LRM"));
  const QString cut = dir.filePath(QStringLiteral("cut.LRM"));
  QFile file(cut);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(whole.left(whole.size() / 2));
  file.close();
  // Half of a valid form must be classed as Damaged rather than refused, so it gets the confirm
  // question instead of the error.
  const rp::LrmFormCheck check = rp::CheckLrmBytes(whole.left(whole.size() / 2).toStdString());
  ASSERT_EQ(check.kind, rp::LrmFileKind::Damaged);
  const QString warning =
      QStringLiteral("打开确认|文件不完整，可能已损坏：%1，仍要打开吗？").arg(QString::fromUtf8(check.reason));
  dialogs->errors.clear();
  // No to the warning leaves the shown form and its pending edit as they were.
  dialogs->yesNo = {false};
  dialogs->filesToOpen = {cut};
  Click(Find<QPushButton>("bsSkinButtonOpen"));
  EXPECT_EQ(dialogs->questions, QStringList{warning});
  EXPECT_EQ(form->Document().FileName(), path);
  EXPECT_TRUE(form->Document().IsRecordModified());
  dialogs->questions.clear();
  dialogs->yesNo = {true};
  dialogs->saveAnswers = {ui::SaveAnswer::Discard};
  dialogs->filesToOpen = {cut};
  Click(Find<QPushButton>("bsSkinButtonOpen"));
  // Yes to the warning comes first. Only then is the save question about the shown form asked, and
  // Discard lets the cut file open without any error.
  EXPECT_EQ(dialogs->questions, (QStringList{warning, SaveQuestion("蒋六")}));
  EXPECT_EQ(form->Document().FileName(), cut);
  EXPECT_TRUE(dialogs->errors.isEmpty()) << U8(dialogs->errors.join(QLatin1Char('\n')));
}

TEST_F(DocumentCommandsTest, LrmFilesInAnyLetterCaseOpenFromTheTree) {
  for (const char* name : {"a.lrm", "b.Lrm", "c.LRM", "d.txt"}) {
    CopyFixture("full_sample.LRM", QString::fromUtf8(name));
  }
  // A folder named like a form shows in the tree but must not open.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("e.LRM")));
  // What a save killed half-way leaves beside a form.
  const std::string lrm = report::LocalPath(dir.filePath(QStringLiteral("c.LRM")));
  // The temporary name a write would use beside c.LRM is filled with a few bytes, standing for a
  // file an interrupted save leaves behind. The tree must hide it.
  rp::WriteFileAtomically(rp::AtomicTemporaryFileName(lrm, 999999, 0), "half");
  QTreeView* tree = Find<QTreeView>("JamShellTree1");
  QFileSystemModel* model = Find<QFileSystemModel>("JamShellModel");
  const QModelIndex root = model->index(dir.path());
  tree->setRootIndex(root);
  // QTRY_COMPARE retries because the file system model fills its rows asynchronously.
  QTRY_COMPARE(model->rowCount(root), 4);  // three documents and the folder; d.txt and the leftover are hidden

  struct TreeCase {
    const char* name;
    bool opens;
  };
  const TreeCase cases[] = {{"a.lrm", true}, {"b.Lrm", true}, {"c.LRM", true}, {"e.LRM", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form->Document().SetFileName(QString());
    const QModelIndex item = model->index(dir.filePath(QString::fromUtf8(c.name)));
    ASSERT_TRUE(item.isValid());
    tree->setCurrentIndex(item);
    const QRect rect = tree->visualRect(item);
    // A double click as the window system delivers it: press, release, then the double click.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QApplication::processEvents();
    // The three form names open whatever their letter case, the folder leaves the name empty, and
    // no case reports an error.
    EXPECT_EQ(form->Document().FileName(), c.opens ? dir.filePath(QString::fromUtf8(c.name)) : QString());
    EXPECT_TRUE(dialogs->errors.isEmpty());
  }
}

TEST_F(DocumentCommandsTest, SaveAsWritesTheFormAndItsPhotoUnderTheNewNameAndTheWindowFollows) {
  const QString path = OpenCopy(QStringLiteral("原表.LRM"));
  // A sidecar is copied beside the form and the form reopened, so the document starts with a photo
  // loaded.
  QFile::copy(FixturePath("photo_sample.jpg"), dir.filePath(QStringLiteral("原表.pic")));
  form->OpenDocument(path);
  const QByteArray before = ReadBytes(path);
  auto* status = Find<QLabel>("DocumentStatus");
  // The status label shows the file path in native separators.
  EXPECT_EQ(status->text(), QDir::toNativeSeparators(path));
  EditName(QStringLiteral("另一人"));  // still in the editor: the pending edit is taken
  const QString chosen = dir.filePath(QStringLiteral("新表.LRM"));
  dialogs->filesToSave = {chosen};
  // Ctrl+Shift+S is sent to the window while the name is still being edited, so Save As must take
  // the pending edit too.
  QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  QApplication::processEvents();
  ASSERT_TRUE(dialogs->errors.isEmpty()) << U8(dialogs->errors.join(QLatin1Char('\n')));
  EXPECT_EQ(ReadRecord(chosen).Name, rp::Gbk("另一人"));
  // Save As writes the photo to the sidecar of the new name and leaves the original form
  // unchanged. The window then follows the new file in its name, label and status.
  EXPECT_EQ(ReadBytes(dir.filePath(QStringLiteral("新表.pic"))), ReadBytes(FixturePath("photo_sample.jpg")));
  EXPECT_EQ(ReadBytes(path), before) << "the form saved from is left as it was";
  EXPECT_EQ(form->Document().FileName(), chosen);
  EXPECT_FALSE(form->Document().IsModified());
  EXPECT_EQ(Find<QLabel>("cxLabelName")->text(), QStringLiteral("新表"));
  EXPECT_EQ(status->text(), QDir::toNativeSeparators(chosen));
  EditName(QStringLiteral("再改"));
  LeaveEditor();
  // A later change appends the modified marker to the status text.
  EXPECT_EQ(status->text(), QDir::toNativeSeparators(chosen) + QStringLiteral("    已修改"));

  // A form without a photo gets no photo file; a write that fails leaves the document as it was.
  dialogs->saveAnswers = {ui::SaveAnswer::Discard};
  Click(Find<QPushButton>("bsSkinButtonNew"));
  EditName(QStringLiteral("无照片"));
  LeaveEditor();
  const QString locked = dir.filePath(QStringLiteral("只读.LRM"));
  QFile::copy(path, locked);
  // The target is made read-only for its owner, so Save As onto it fails with one error. The
  // document stays unnamed with its change pending.
  QFile::setPermissions(locked, QFile::ReadOwner);
  dialogs->filesToSave = {locked};
  Click(Find<QPushButton>("bsSkinButtonSaveAs"));
  EXPECT_EQ(dialogs->errors.size(), 1);
  EXPECT_TRUE(form->Document().FileName().isEmpty());
  EXPECT_TRUE(form->Document().IsRecordModified());
  const QString fresh = dir.filePath(QStringLiteral("无照片.LRM"));
  dialogs->filesToSave = {fresh};
  Click(Find<QPushButton>("bsSkinButtonSaveAs"));
  EXPECT_EQ(ReadRecord(fresh).Name, rp::Gbk("无照片"));
  // A second Save As to a fresh name succeeds. A form without a photo gets no .pic.
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("无照片.pic"))));
}

TEST_F(DocumentCommandsTest, AFileChangedByAnotherProgramIsNotOverwrittenWithoutAsking) {
  struct Case {
    ui::ChangedFileAnswer answer;
    const char* onDisk;  // the name the file holds afterwards
    bool savedElsewhere;
  };
  // Each case sets the answer to the changed-file question, the name the file should hold
  // afterwards, and whether a copy is saved under another name.
  const Case cases[] = {
      {ui::ChangedFileAnswer::Cancel, "别人", false},
      {ui::ChangedFileAnswer::Overwrite, "我的", false},
      {ui::ChangedFileAnswer::SaveAs, "别人", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    const QString path = OpenCopy();
    EditName(QStringLiteral("我的"));
    rp::TRmspbRecord theirs = ReadRecord(path);
    theirs.Name = rp::Gbk("别人");
    // The file is rewritten behind the form's back after it was opened, so the next save finds it
    // changed on disk.
    rp::WriteLrmRecord(Local(path), theirs);  // another program saves the same form meanwhile
    const QString elsewhere = dir.filePath(QStringLiteral("另存.LRM"));
    // The other name is removed first, so its existence afterwards reflects only this case.
    QFile::remove(elsewhere);
    dialogs->changedFileAnswers = {c.answer};
    if (c.savedElsewhere) dialogs->filesToSave = {elsewhere};
    Click(Find<QPushButton>("bsSkinButtonSave"));
    // The queued answer was used, which proves the question was asked.
    ASSERT_TRUE(dialogs->changedFileAnswers.empty()) << "not asked";
    EXPECT_EQ(ReadRecord(path).Name, rp::Gbk(c.onDisk));
    EXPECT_EQ(QFile::exists(elsewhere), c.savedElsewhere);
    if (c.savedElsewhere) {
      EXPECT_EQ(ReadRecord(elsewhere).Name, rp::Gbk("我的"));
    }
    // Only Cancel leaves the change pending. Overwrite writes the file, and SaveAs writes the form
    // under the other name and leaves the original with the other program's content.
    EXPECT_EQ(form->Document().IsRecordModified(), c.answer == ui::ChangedFileAnswer::Cancel);
    // The flag is cleared so the next case starts from a form without pending changes.
    form->Document().SetRecordModified(false);
  }
  // A file saved here is not taken for one changed elsewhere at the next save.
  const QString path = OpenCopy();
  EditName(QStringLiteral("一"));
  Click(Find<QPushButton>("bsSkinButtonSave"));
  EditName(QStringLiteral("二"));
  Click(Find<QPushButton>("bsSkinButtonSave"));
  EXPECT_EQ(ReadRecord(path).Name, rp::Gbk("二"));
}

// Four bytes are cut from the end of the file name, whatever the extension. "ab" has fewer bytes,
// so it gives an empty label.
TEST_F(DocumentCommandsTest, TheLabelShowsTheNameWithoutItsLastFourBytes) {
  const struct {
    const char* path;
    const char* label;
  } cases[] = {
      {"/x/王建国.LRM", "王建国"}, {"/x/abc.lrm", "abc"}, {"/x/.LRM", ""}, {"/x/ab", ""},
      {"/x/名单", ""},             {"/x/名单表", "名"},  {"/x/a.b.txt", "a.b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ui::FileNameLabelText(QString::fromUtf8(c.path)), QString::fromUtf8(c.label)) << c.path;
  }
}

}  // namespace
}  // namespace gui_test
