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

#include "form/form_recovery.h"
#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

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

}  // namespace
}  // namespace gui_test
