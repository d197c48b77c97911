// Recovery after a crash: a form with unsaved changes is kept in the recovery folder while the
// clerk works (a text still being typed included); when the process that kept it has ended, the
// next window offers it back, 恢复 restoring every field and 丢弃 throwing it away; a save or
// leaving the form normally takes the kept state away.

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include <QLabel>
#include <QSysInfo>
#include <QUrl>

#include "form/form_recovery.h"
#include "support/main_form_fixture.h"
#include "support/planted_processes.h"

namespace gui_test {
namespace {

// A file of the test's making.
void Plant(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

class RecoveryTest : public MainFormTest {
 protected:
  static QString Folder() { return report::FormRecovery::DefaultFolder(); }
  static QStringList Kept() { return QDir(Folder()).entryList({QStringLiteral("*.ini")}, QDir::Files); }
  // Lets the window's timers run until it has kept a form (at most ten seconds).
  static bool WaitUntilKept() {
    for (int i = 0; i < 200 && Kept().isEmpty(); ++i) {
      QApplication::processEvents();
      QThread::msleep(50);
    }
    return !Kept().isEmpty();
  }
  // Makes the kept forms look as if the process that kept them had ended, as after a crash.
  static void EndTheKeepingProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);  // its id names no process now
    for (const QString& name : Kept()) {
      const QString path = Folder() + QLatin1Char('/') + name;
      QByteArray text = ReadBytes(path);
      text.replace("pid=" + QByteArray::number(qint64(getpid())), "pid=" + QByteArray::number(qint64(child)));
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(text);
    }
  }
  // A new window, as at the program's next start, answering the recovery question with `recover`.
  void StartAgain(bool recover) {
    auto scripted = std::make_unique<ScriptedDialogs>();
    scripted->yesNo = {recover};
    dialogs = scripted.get();
    form = std::make_unique<ui::TMainForm>(report::ProgramPaths::ForFolder(BuildDir()), std::move(scripted));
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QApplication::processEvents();
  }
  void SetUp() override {
    MainFormTest::SetUp();
    for (const QString& name : Kept()) report::FormRecovery::Discard(name.chopped(4), Folder());
  }
};

TEST_F(RecoveryTest, AFormKeptByAProcessThatEndedIsRestoredWithEveryField) {
  const QString path = CopyFixture("full_sample.LRM", QStringLiteral("恢复.LRM"));
  form->OpenDocument(path);
  EXPECT_TRUE(Kept().isEmpty()) << "nothing kept without changes";
  Focus(Find<QLineEdit>("cxTextEditName"));
  Find<QLineEdit>("cxTextEditName")->selectAll();
  TypeText(QApplication::focusWidget(), QStringLiteral("未保存的名字"));  // the cursor stays in the field
  ASSERT_TRUE(WaitUntilKept());
  EXPECT_TRUE(report::FormRecovery::LeftBehind().empty()) << "a window still at work is not offered";
  const rp::TRmspbRecord expected = [&] {
    rp::TRmspbRecord record = ReadRecord(path);
    record.Name = rp::Gbk("未保存的名字");
    return record;
  }();

  form.reset();  // torn down without closing, as by a crash
  EndTheKeepingProcess();
  StartAgain(true);
  ASSERT_TRUE(dialogs->yesNo.empty()) << "not offered";
  EXPECT_TRUE(dialogs->questions.last().contains(QStringLiteral("未保存的名字"))) << U8(dialogs->questions.last());
  EXPECT_EQ(form->Document().Record(), expected);
  EXPECT_EQ(Find<QLineEdit>("cxTextEditName")->text(), QStringLiteral("未保存的名字"));
  EXPECT_EQ(form->Document().FileName(), path);
  EXPECT_TRUE(form->Document().IsRecordModified()) << "still to be saved";
  EXPECT_EQ(ReadRecord(path).Name, rp::Gbk("王建国")) << "the file is untouched until saved";

  Click(Find<QPushButton>("bsSkinButtonSave"));
  EXPECT_EQ(ReadRecord(path), expected);
  EXPECT_TRUE(Kept().isEmpty()) << "a save takes the kept state away";
}

TEST_F(RecoveryTest, DiscardingThrowsTheKeptFormAwayAndLeavingAFormTakesItsStateAway) {
  Click(Find<QPushButton>("bsSkinButtonNew"));
  Focus(Find<QLineEdit>("cxTextEditName"));
  TypeText(QApplication::focusWidget(), QStringLiteral("新人"));
  ASSERT_TRUE(WaitUntilKept());
  dialogs->saveAnswers = {ui::SaveAnswer::Discard};
  Click(Find<QPushButton>("bsSkinButtonNew"));
  EXPECT_TRUE(Kept().isEmpty()) << "the form was left, its changes given up";

  Focus(Find<QLineEdit>("cxTextEditName"));
  TypeText(QApplication::focusWidget(), QStringLiteral("又一人"));
  ASSERT_TRUE(WaitUntilKept());
  form.reset();
  EndTheKeepingProcess();
  StartAgain(false);
  ASSERT_TRUE(dialogs->yesNo.empty()) << "not offered";
  EXPECT_TRUE(Kept().isEmpty());
  EXPECT_TRUE(form->Document().Record().Name.empty());
  EXPECT_FALSE(form->Document().IsModified());
}

TEST_F(RecoveryTest, ADamagedKeptFormIsOnlyThrownAwayAndAFailureToKeepStaysInTheStatusLine) {
  const QString path = CopyFixture("full_sample.LRM", QStringLiteral("坏.LRM"));
  ASSERT_TRUE(QDir().mkpath(Folder()));
  Plant(Folder() + QStringLiteral("/damaged.LRM"), QByteArray());  // an empty record
  Plant(Folder() + QStringLiteral("/damaged.ini"),
                      "path=" + QUrl::toPercentEncoding(path) + "\nsaved=2026-12-01T09:00:00\nmachine=" +
                          QSysInfo::machineHostName().toUtf8() + "\npid=" +
                          QByteArray::number(qint64(test_support::EndedProcessId())) + "\nphoto=0\n");
  const QByteArray before = ReadBytes(path);
  form.reset();
  StartAgain(true);
  EXPECT_EQ(dialogs->yesNo.size(), 1u) << "not offered for restoring";
  dialogs->yesNo.clear();
  ASSERT_EQ(dialogs->errors.size(), 1);
  EXPECT_TRUE(dialogs->errors[0].contains(QStringLiteral("已损坏")) && dialogs->errors[0].contains(path))
      << U8(dialogs->errors[0]);
  EXPECT_TRUE(Kept().isEmpty()) << "thrown away";
  EXPECT_FALSE(form->Document().IsModified());
  EXPECT_EQ(ReadBytes(path), before);

  // A file where the recovery folder should be: the status line says so until it is gone.
  ASSERT_TRUE(QDir(Folder()).removeRecursively());
  Plant(Folder(), QByteArray("in the way"));
  QLabel* status = Find<QLabel>("DocumentStatus");
  const auto waitForStatus = [status](bool told) {
    for (int i = 0; i < 200 && status->text().contains(QStringLiteral("无法保存恢复文件")) != told; ++i) {
      QApplication::processEvents();
      QThread::msleep(50);
    }
    return status->text().contains(QStringLiteral("无法保存恢复文件")) == told;
  };
  Focus(Find<QLineEdit>("cxTextEditName"));
  TypeText(QApplication::focusWidget(), QStringLiteral("新人"));
  EXPECT_TRUE(waitForStatus(true)) << U8(status->text());
  EXPECT_TRUE(dialogs->errors.size() == 1) << "told in the status line, not by a box at every try";
  ASSERT_TRUE(QFile::remove(Folder()));
  TypeText(QApplication::focusWidget(), QStringLiteral("甲"));
  EXPECT_TRUE(waitForStatus(false)) << U8(status->text());
  EXPECT_FALSE(Kept().isEmpty());
}

}  // namespace
}  // namespace gui_test
