// Leaving a form with unsaved changes: every way out (open dialog, folder tree, New, 退出, closing
// the window) asks 保存 / 不保存 / 取消 first, names the form in the question, stops when the save
// does not complete, and a save leaves nothing that asks again.

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include "core/io/atomic_file_writer.h"
#include "editor/mainwindow/editors.h"
#include "editor/mainwindow/folder_pane.h"
#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

QString SaveQuestion(const QString& name) { return QStringLiteral("是否保存对“%1”的修改？").arg(name); }

// One way of leaving the form; `left` says whether the form was left.
struct LeavePath {
  const char* what;
  std::function<void(class LeavingFormTest&)> leave;
};

class LeavingFormTest : public MainFormTest {
 public:
  // A copy of the sample beside the form's file, for the paths that open one.
  QString other;

  void OpenWithDialog() {
    dialogs->filesToOpen = {other};
    Click(Find<QPushButton>("bsSkinButtonOpen"));
  }
  void OpenFromTree() {
    emit Find<ui::FolderPane>("bsSkinExPanel1")->openRequested(other);
    QApplication::processEvents();
  }
  void ClickNew() { Click(Find<QPushButton>("bsSkinButtonNew")); }
  void ClickExit() { Click(Find<QPushButton>("bsSkinButton3")); }
  void CloseWindow() { form->close(); }

 protected:
  // A window as after start-up (the one of SetUp the first time).
  void FreshForm() {
    if (used_) {
      form->Document().SetRecordModified(false);
      form->Document().SetPhotoModified(false);
      form.reset();
      CreateForm(report::ProgramPaths::ForFolder(BuildDir()));
    }
    used_ = true;
    other = CopyFixture("full_sample.LRM", QStringLiteral("other.LRM"));
  }
  // A fresh window with a copy of the sample open under `name`.
  QString OpenCopy(const QString& name) {
    FreshForm();
    const QString path = CopyFixture("full_sample.LRM", name);
    form->OpenDocument(path);
    return path;
  }
  // The same with 姓名 edited to `newName`, the cursor still in it.
  QString OpenAndEdit(const QString& name, const QString& newName) {
    const QString path = OpenCopy(name);
    EditName(newName);
    return path;
  }
  void EditName(const QString& text) {
    auto* name = Find<QLineEdit>("cxTextEditName");
    Focus(name);
    name->selectAll();
    if (text.isEmpty()) QTest::keyClick(name, Qt::Key_Delete);
    TypeText(QApplication::focusWidget(), text);
  }
  // Whether the form at `path` is still the one shown, in the open window, with its edit pending.
  bool Stayed(const QString& path, const QString& editedName) {
    return form->isVisible() && form->Document().FileName() == path && form->Document().IsRecordModified() &&
           Find<QLineEdit>("cxTextEditName")->text() == editedName;
  }

 private:
  bool used_ = false;
};

const LeavePath kLeavePaths[] = {
    {"open dialog", [](LeavingFormTest& t) { t.OpenWithDialog(); }},
    {"folder tree", [](LeavingFormTest& t) { t.OpenFromTree(); }},
    {"新建", [](LeavingFormTest& t) { t.ClickNew(); }},
    {"退出", [](LeavingFormTest& t) { t.ClickExit(); }},
    {"closing the window", [](LeavingFormTest& t) { t.CloseWindow(); }},
};

TEST_F(LeavingFormTest, EveryWayOutAsksAndFollowsTheAnswer) {
  const struct {
    ui::SaveAnswer answer;
    bool leaves;
    bool writes;
  } answers[] = {
      {ui::SaveAnswer::Save, true, true},
      {ui::SaveAnswer::Discard, true, false},
      {ui::SaveAnswer::Cancel, false, false},
  };
  int round = 0;
  for (const auto& path : kLeavePaths) {
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(path.what) + " answered " + std::to_string(static_cast<int>(a.answer)));
      const QString file = OpenAndEdit(QStringLiteral("form%1.LRM").arg(++round), QStringLiteral("新名"));
      const QByteArray before = ReadBytes(file);
      dialogs->saveAnswers = {a.answer};
      path.leave(*this);
      EXPECT_EQ(dialogs->questions, QStringList{SaveQuestion(QStringLiteral("新名"))});
      EXPECT_TRUE(dialogs->saveAnswers.empty());
      EXPECT_TRUE(dialogs->errors.isEmpty()) << U8(dialogs->errors.join(QLatin1Char('\n')));
      if (a.writes) {
        EXPECT_EQ(ReadRecord(file).Name, rp::Gbk("新名"));
      } else {
        EXPECT_EQ(ReadBytes(file), before);
      }
      EXPECT_EQ(Stayed(file, QStringLiteral("新名")), !a.leaves);
      if (a.leaves) {
        EXPECT_FALSE(form->Document().FileName() == file && form->isVisible());
      }
    }
  }
}

TEST_F(LeavingFormTest, TheQuestionNamesThePersonElseTheFileElseANewForm) {
  // The person's name.
  OpenAndEdit(QStringLiteral("王.LRM"), QStringLiteral("李明"));
  dialogs->saveAnswers = {ui::SaveAnswer::Cancel};
  CloseWindow();
  EXPECT_EQ(dialogs->questions, QStringList{SaveQuestion(QStringLiteral("李明"))});

  // 姓名 emptied: the file's name.
  OpenAndEdit(QStringLiteral("档案甲.LRM"), QString());
  dialogs->saveAnswers = {ui::SaveAnswer::Cancel};
  CloseWindow();
  EXPECT_EQ(dialogs->questions, QStringList{SaveQuestion(QStringLiteral("档案甲.LRM"))});

  // A form never saved, without a name.
  OpenAndEdit(QStringLiteral("x.LRM"), QString());
  dialogs->saveAnswers = {ui::SaveAnswer::Discard};
  ClickNew();
  dialogs->questions.clear();
  auto* birth = Find<QLineEdit>("cxTextEditCsny");
  TypeInto(birth, QStringLiteral("1980.01"));
  dialogs->saveAnswers = {ui::SaveAnswer::Cancel};
  CloseWindow();
  EXPECT_EQ(dialogs->questions, QStringList{SaveQuestion(QStringLiteral("新表格"))});
  EXPECT_TRUE(form->isVisible());
}

TEST_F(LeavingFormTest, ASaveThatDoesNotCompleteStopsTheLeaving) {
  // A new form whose save dialog is cancelled, and a named form whose write fails.
  CopyFixture("full_sample.LRM", QStringLiteral("form.LRM"));
  for (const auto& path : kLeavePaths) {
    SCOPED_TRACE(path.what);
    FreshForm();
    ClickNew();  // nothing changed yet: no question
    EditName(QStringLiteral("新人"));
    dialogs->saveAnswers = {ui::SaveAnswer::Save};
    dialogs->filesToSave = {QString()};
    path.leave(*this);
    EXPECT_TRUE(dialogs->filesToSave.empty()) << "the save asked for a name";
    EXPECT_TRUE(Stayed(QString(), QStringLiteral("新人")));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.LRM")}, QDir::Files).size(), 2) << "nothing written";
  }
  for (const auto& path : kLeavePaths) {
    SCOPED_TRACE(path.what);
    const QString file = OpenAndEdit(QStringLiteral("form.LRM"), QStringLiteral("新名"));
    const QByteArray before = ReadBytes(file);
    dialogs->saveAnswers = {ui::SaveAnswer::Save};
    rp::SetAtomicWriteFailureForTesting(rp::AtomicWriteStage::Rename);
    path.leave(*this);
    rp::SetAtomicWriteFailureForTesting(rp::AtomicWriteStage::None);
    EXPECT_EQ(dialogs->errors.size(), 1);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_TRUE(Stayed(file, QStringLiteral("新名")));
  }
}

TEST_F(LeavingFormTest, AfterASaveLeavingTheEditedFieldAsksNothingButALaterEditDoes) {
  const struct {
    const char* editor;
    QString typed;
  } cases[] = {
      {"cxTextEditName", QStringLiteral("甲")},
      {"cxComboBoxMZ", QStringLiteral("乙")},
      {"cxRichEditGZJL", QStringLiteral("丙")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.editor);
    const QString file = OpenCopy(QStringLiteral("form.LRM"));
    QWidget* editor = Find<QWidget>(c.editor);
    TypeInto(editor, c.typed);
    ASSERT_FALSE(form->Document().IsRecordModified()) << "the cursor is still in the field";
    Find<QPushButton>("bsSkinButtonSave")->click();  // as a shortcut may: the focus stays
    EXPECT_NE(ReadBytes(file), ReadBytes(FixturePath("full_sample.LRM"))) << "the edit was saved";
    EXPECT_FALSE(form->Document().IsModified());
    Focus(Find<QPushButton>("bsSkinButtonNew"));  // the field edited before the save is left
    EXPECT_FALSE(form->Document().IsModified());
    CloseWindow();
    EXPECT_TRUE(dialogs->questions.isEmpty()) << U8(dialogs->questions.join(QLatin1Char('\n')));
    EXPECT_FALSE(form->isVisible());

    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TypeInto(editor, c.typed);
    Focus(Find<QPushButton>("bsSkinButtonNew"));
    EXPECT_TRUE(form->Document().IsRecordModified()) << "a later edit still counts";
  }
}

}  // namespace
}  // namespace gui_test
