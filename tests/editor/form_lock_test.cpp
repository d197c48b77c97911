// One form, one writer: the lock file beside an open form, a second window told who holds the form
// and given it read-only, and a lock left by a process that is gone taken over or not.

#include <sys/wait.h>
#include <unistd.h>

#include <QPushButton>
#include <QSysInfo>

#include "core/io/atomic_file_writer.h"
#include "form/form_lock.h"
#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

class FormLockTest : public MainFormTest {
 protected:
  // Copies the full sample under a non-Latin file name and opens it in the fixture's window, so
  // that window holds the form's lock before any second window tries to open it.
  QString OpenCopy() {
    const QString path = CopyFixture("full_sample.LRM", QStringLiteral("锁.LRM"));
    form->OpenDocument(path);
    return path;
  }
  // A second window of the same program, with dialogs of its own.
  std::unique_ptr<ui::TMainForm> SecondWindow(ScriptedDialogs*& secondDialogs) {
    // The raw pointer is taken before the dialogs are moved into the new window, which owns them;
    // it stays valid only as long as the returned window lives.
    auto scripted = std::make_unique<ScriptedDialogs>();
    secondDialogs = scripted.get();
    return std::make_unique<ui::TMainForm>(report::ProgramPaths::ForFolder(BuildDir()), std::move(scripted));
  }
  // Changes the record's name and marks the record modified, so that a later save has an edit to
  // write.
  static void Rename(ui::TMainForm& window, const char* name) {
    rp::TRmspbRecord record = window.Document().Record();
    record.Name = rp::Gbk(name);
    window.Document().SetRecord(record);
    window.Document().SetRecordModified(true);
  }
  // Finds the button by its object name, clicks it and processes events so the work the click
  // starts has run before the test checks; a missing name leaves a null pointer here.
  static void Press(ui::TMainForm& window, const char* button) {
    window.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    QApplication::processEvents();
  }
};

TEST_F(FormLockTest, ASecondWindowIsToldWhoHoldsTheFormAndCannotSaveOverIt) {
  const QString path = OpenCopy();
  const QString lockFile = report::FormLock::LockFileFor(path);
  ASSERT_TRUE(QFile::exists(lockFile));
  // The lock file records the process that holds the form, as `pid=` followed by this test's own
  // process id.
  EXPECT_TRUE(ReadBytes(lockFile).contains("pid=" + QByteArray::number(qint64(getpid()))));
  const QByteArray before = ReadBytes(path);

  ScriptedDialogs* second = nullptr;
  std::unique_ptr<ui::TMainForm> other = SecondWindow(second);
  other->OpenDocument(path);
  // Opening a held form gives exactly one information message: it opens read-only and names the
  // host that holds the lock.
  ASSERT_EQ(second->infos.size(), 1);
  EXPECT_TRUE(second->infos[0].contains(QStringLiteral("以只读方式打开"))) << U8(second->infos[0]);
  EXPECT_TRUE(second->infos[0].contains(QSysInfo::machineHostName())) << "names the machine";

  Rename(*other, "第二个窗口");
  Press(*other, "bsSkinButtonSave");
  ASSERT_EQ(second->errors.size(), 1);
  EXPECT_TRUE(second->errors[0].contains(QStringLiteral("另存为"))) << U8(second->errors[0]);
  // The refused save writes nothing, so the held file keeps the bytes it had before the second
  // window opened it.
  EXPECT_EQ(ReadBytes(path), before) << "the held form is not written";

  const QString copy = dir.filePath(QStringLiteral("副本.LRM"));
  // The scripted save dialog answers with a new path, so Save As writes the edited record there.
  second->filesToSave = {copy};
  Press(*other, "bsSkinButtonSaveAs");
  EXPECT_EQ(ReadRecord(copy).Name, rp::Gbk("第二个窗口"));
  EXPECT_TRUE(QFile::exists(report::FormLock::LockFileFor(copy))) << "the copy is the second window's now";
  EXPECT_TRUE(QFile::exists(lockFile)) << "the first window still holds its form";

  // The modified flag is cleared before each window is destroyed, so closing asks no save question
  // the scripted dialogs have no answer for.
  form->Document().SetRecordModified(false);
  form.reset();
  EXPECT_FALSE(QFile::exists(lockFile)) << "closing the window gives the form up";
  other->Document().SetRecordModified(false);
  other.reset();
  EXPECT_FALSE(QFile::exists(report::FormLock::LockFileFor(copy)));
}

TEST_F(FormLockTest, ALockWhoseProcessIsGoneMayBeTakenOver) {
  const pid_t child = fork();
  // The child exits at once; reaping it with `waitpid` leaves a process id on this machine that
  // belongs to no running process.
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  waitpid(child, nullptr, 0);  // its id now names no process
  for (const bool takeOver : {true, false}) {
    SCOPED_TRACE(takeOver);
    const QString path = CopyFixture("full_sample.LRM", QStringLiteral("崩溃.LRM"));
    const QString lockFile = report::FormLock::LockFileFor(path);
    // A lock naming this host and the dead child's pid; `token=left` marks the content so the test
    // can tell afterwards whether the lock file was rewritten.
    rp::WriteFileAtomically(Local(lockFile), QStringLiteral("user=别人\nmachine=%1\npid=%2\nsince=2026-12-01T09:00:00\ntoken=left\n")
                                                 .arg(QSysInfo::machineHostName())
                                                 .arg(child)
                                                 .toUtf8()
                                                 .toStdString());
    // One scripted yes/no answer; it must be consumed by the open, which shows the take-over
    // question was asked.
    dialogs->yesNo = {takeOver};
    form->OpenDocument(path);
    ASSERT_TRUE(dialogs->yesNo.empty()) << "not asked";
    EXPECT_TRUE(dialogs->questions.last().contains(QStringLiteral("已经结束"))) << U8(dialogs->questions.last());
    // Taking over rewrites the lock, so `token=left` is gone; declining keeps the lock as it was
    // and opens the form read-only with one information message.
    EXPECT_EQ(ReadBytes(lockFile).contains("token=left"), !takeOver);
    EXPECT_EQ(dialogs->infos.size(), takeOver ? 0 : 1) << "read-only is said";
    // Cleared so the next round counts its own messages from zero.
    dialogs->infos.clear();
  }
}

TEST_F(FormLockTest, AnotherMachinesLockIsNamedWithItsTimeAndMayBeTakenOver) {
  for (const bool takeOver : {true, false}) {
    SCOPED_TRACE(takeOver);
    const QString path = CopyFixture("full_sample.LRM", QStringLiteral("别处.LRM"));
    const QString lockFile = report::FormLock::LockFileFor(path);
    rp::WriteFileAtomically(Local(lockFile), QByteArray("user=李四\nmachine=财务科电脑\npid=4242\nsince=2026-10-01T08:00:00\ntoken=left\n")
                                                 .toStdString());
    dialogs->yesNo = {takeOver};
    form->OpenDocument(path);
    ASSERT_TRUE(dialogs->yesNo.empty()) << "not asked";
    // The question names the user and the machine from the lock, and shows its `since` time as
    // date and minutes.
    EXPECT_TRUE(dialogs->questions.last().contains(QStringLiteral("李四（财务科电脑）自 2026-10-01 08:00 起")))
        << U8(dialogs->questions.last());
    EXPECT_EQ(form->Document().IsReadOnly(), !takeOver);
    EXPECT_EQ(ReadBytes(lockFile).contains("token=left"), !takeOver);
    EXPECT_EQ(dialogs->infos.size(), takeOver ? 0 : 1) << "read-only is said";
    dialogs->infos.clear();
  }
}

}  // namespace
}  // namespace gui_test
