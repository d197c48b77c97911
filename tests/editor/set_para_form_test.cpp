// The report parameter editor: line breaks made CR LF, the rewrite on 保存 and on closing, the
// values checked before saving, 取消 / Esc / 恢复默认, a missing file, a file that cannot be
// written, and the settings read afresh after the editor closes (a typo told once, in Chinese).

#include <QDir>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "core/io/atomic_file_writer.h"
#include "editor/mainwindow/set_para_form.h"
#include "support/main_form_fixture.h"

namespace {

using gui_test::ReadBytes;
using gui_test::ScriptedDialogs;

// Replaces the whole file with the given bytes, truncating anything longer that was there. The
// ASSERT only returns from this helper, so a failed open records a fatal failure but the calling
// test goes on with the file unchanged.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// The editor's controls, by their objectName.
QPushButton* Button(const ui::TSetParaForm& form) {
  // The save button is found under the name bsSkinButtonOpen; WindowAsDesigned checks that its
  // caption is 保存. findChild gives nullptr when no child has the name, and every caller
  // dereferences the result directly.
  return form.findChild<QPushButton*>(QStringLiteral("bsSkinButtonOpen"));
}
QPlainTextEdit* Memo(const ui::TSetParaForm& form) {
  return form.findChild<QPlainTextEdit*>(QStringLiteral("cxMemoPara"));
}

// Each of LF, CR and CR LF counts as one break and becomes CR LF. CR LF is taken as a pair before
// a lone CR, so "a\r\r\nb" holds two breaks. "\n\r" is also two breaks, not one. A break at the
// very end is kept as a break.
TEST(SetParaFormLineBreaks, EveryBreakBecomesCrLf) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"", ""},
      {"a", "a"},
      {"a\r\nb", "a\r\nb"},
      {"a\nb\rc\r\nd", "a\r\nb\r\nc\r\nd"},
      {"a\r\r\nb\n\rc", "a\r\n\r\nb\r\n\r\nc"},
      {"last\n", "last\r\n"},
      {"last\r", "last\r\n"},
      {"\n\n", "\r\n\r\n"},
  };
  // Streaming the input names the failing case.
  for (const Case& c : cases) EXPECT_EQ(ui::NormaliseLineBreaks(c.in), c.out) << c.in;
}

// Each test gets its own temporary folder. SetUp only builds the path to Zolv.ini and never
// creates the file, so tests that need content write it first, and the missing-file test depends
// on its absence.
class SetParaFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("Zolv.ini"));
  }
  // The injected write failure is shared state. Resetting it to None keeps a test that sets the
  // Rename stage from making every later save fail.
  void TearDown() override { rp::SetAtomicWriteFailureForTesting(rp::AtomicWriteStage::None); }

  // Opens the editor on the file and returns it shown.
  std::unique_ptr<ui::TSetParaForm> Open() {
    // The editor reports errors and asks questions through the scripted dialogs, so they are
    // recorded instead of shown. show() is needed because the tests judge saving and refusing by
    // isVisible().
    auto form = std::make_unique<ui::TSetParaForm>(path, dialogs);
    form->show();
    return form;
  }

  QTemporaryDir dir;
  QString path;
  ScriptedDialogs dialogs;
};

TEST_F(SetParaFormTest, WindowAsDesigned) {
  auto form = Open();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("设置报表参数"));
  EXPECT_EQ(Button(*form)->text(), QStringLiteral("保存"));
  EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->text(), QStringLiteral("取消"));
  EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("ButtonDefaults"))->text(), QStringLiteral("恢复默认"));
  EXPECT_EQ(Memo(*form)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(Memo(*form)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  Memo(*form)->clear();
}

// A save with no typing still rewrites the file. For example, "[A4页边距]\r左=26" comes back with one
// CR LF in the middle and nothing at the end, because a last line that had no break gets none. An
// empty file stays empty.
TEST_F(SetParaFormTest, CloseWithoutTypingRewritesWithCrLfAndKeepsTheLastBreakAsItWas) {
  // GBK text: "[A4页边距]" / "左=26"
  const QByteArray section = QByteArray::fromStdString(rp::Gbk("[A4页边距]"));
  const QByteArray left = QByteArray::fromStdString(rp::Gbk("左=26"));
  struct Case {
    QByteArray in, out;
  };
  const Case cases[] = {
      {section + "\n" + left + "\n", section + "\r\n" + left + "\r\n"},
      {section + "\r" + left, section + "\r\n" + left},
      {section + "\r\n\r\n" + left + "\r\n", section + "\r\n\r\n" + left + "\r\n"},
      {QByteArray(), QByteArray()},
  };
  for (const Case& c : cases) {
    WriteBytes(path, c.in);
    auto form = Open();
    // The memo shows the GBK bytes decoded. The empty case has no line to find.
    EXPECT_TRUE(Memo(*form)->toPlainText().contains(QStringLiteral("左=26")) || c.in.isEmpty());
    Button(*form)->click();  // "保存"
    // A save that succeeds also closes the window.
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(ReadBytes(path), c.out);
  }
  // None of the four cases raises an error box.
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

// The file starts as "a\n", but only the typed text matters: a typed LF is written as CR LF and
// encoded as GBK. Both the button and close() save, and each pass reopens the editor because the
// previous pass closed it.
TEST_F(SetParaFormTest, TypedTextIsWrittenWithCrLfWhicheverWayTheWindowCloses) {
  WriteBytes(path, "a\n");
  for (const bool byButton : {true, false}) {
    auto form = Open();
    Memo(*form)->setPlainText(QStringLiteral("[B5页边距]\n右=20"));
    if (byButton) {
      Button(*form)->click();
    } else {
      form->close();
    }
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(ReadBytes(path), QByteArray::fromStdString(rp::Gbk("[B5页边距]\r\n右=20")));
  }
}

// Opening reports the missing file once, naming its path, and starts with an empty memo. "x" has
// no break, so closing writes exactly that one byte and creates the file.
TEST_F(SetParaFormTest, MissingFileIsReportedAndClosingCreatesIt) {
  auto form = Open();
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors.front().contains(path)) << gui_test::U8(dialogs.errors.front());
  EXPECT_TRUE(Memo(*form)->toPlainText().isEmpty());
  Memo(*form)->setPlainText(QStringLiteral("x"));
  form->close();
  EXPECT_EQ(ReadBytes(path), QByteArray("x"));
}

TEST_F(SetParaFormTest, UnwritableFileKeepsTheWindowOpenWithTheText) {
  WriteBytes(path, "old\r\n");
  auto form = Open();
  Memo(*form)->setPlainText(QStringLiteral("new"));
  // The failure is injected after opening, so reading the file is unaffected and only the save's
  // rename step fails.
  rp::SetAtomicWriteFailureForTesting(rp::AtomicWriteStage::Rename);

  form->close();
  EXPECT_TRUE(form->isVisible());
  // The first failed save reports the path once, keeps the typed text and asks nothing.
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors.front().contains(path));
  EXPECT_EQ(Memo(*form)->toPlainText(), QStringLiteral("new"));
  EXPECT_TRUE(dialogs.questions.isEmpty());

  // A second failure offers to close without saving; No keeps the window.
  dialogs.yesNo = {false, true};
  Button(*form)->click();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(dialogs.questions.size(), 1);
  Button(*form)->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(ReadBytes(path), QByteArray("old\r\n"));
}

// The emoji has no GBK encoding. The whole save is refused before anything is written, and the
// error names that character.
TEST_F(SetParaFormTest, CharactersGbkCannotHoldAreNamedAndNothingIsWritten) {
  WriteBytes(path, "old\r\n");
  auto form = Open();
  Memo(*form)->setPlainText(QStringLiteral("[A4简历]\nLine1=24,11 😀"));
  form->close();
  EXPECT_TRUE(form->isVisible());
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors.front().contains(QStringLiteral("😀"))) << dialogs.errors.front().toStdString();
  EXPECT_EQ(ReadBytes(path), QByteArray("old\r\n"));
  // With the emoji removed the same text saves and the window closes.
  Memo(*form)->setPlainText(QStringLiteral("[A4简历]\nLine1=24,11"));
  form->close();
  EXPECT_FALSE(form->isVisible());
}

// Lines are counted from 1 in the marks and the message. 左=45 is out of range because the bound in
// the message is 36 = 210 − 174, the A4 width less the table width. Line1=24,80 is refused for its
// second number, the font size, which must be 4 to 72.
TEST_F(SetParaFormTest, AValueThatWouldBreakThePageIsMarkedWithItsReasonAndNothingIsWritten) {
  const QByteArray old = QByteArray::fromStdString(rp::Gbk("[A4页边距]\r\n左=26\r\n右=18\r\n"));
  WriteBytes(path, old);
  auto form = Open();
  Memo(*form)->setPlainText(QStringLiteral("[A4页边距]\n左=45\n右=18\n[A4简历]\nLine1=24,80\n"));
  Button(*form)->click();
  EXPECT_TRUE(form->isVisible()) << "the window stays open with the text";
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_EQ(form->MarkedLines(), (QList<int>{2, 5}));
  EXPECT_EQ(form->ProblemText(),
            QStringLiteral("第 2 行 [A4页边距] 左=45：应在 0—36 毫米之间（A4 纸宽 210 毫米，表格宽 174 毫米）\n"
                           "第 5 行 [A4简历] Line1=24,80：字号应在 4—72 磅之间"));
  EXPECT_EQ(Memo(*form)->textCursor().blockNumber(), 1) << "the cursor is put on the first wrong line";
  form->close();
  EXPECT_TRUE(form->isVisible()) << "closing the window checks as 保存 does";
  // Problems are shown inside the form, not through the error box.
  EXPECT_TRUE(dialogs.errors.isEmpty());

  // Full-width digits and commas are taken and written as ASCII.
  Memo(*form)->setPlainText(QStringLiteral("[A4页边距]\n左=３０\n[A4简历]\nLine1=２４，１１"));
  Button(*form)->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(ReadBytes(path), QByteArray::fromStdString(rp::Gbk("[A4页边距]\r\n左=30\r\n[A4简历]\r\nLine1=24,11")));
}

// Both ways reject the dialog and leave the file untouched. The Esc key is sent to the memo and
// still reaches the dialog.
TEST_F(SetParaFormTest, CancelAndEscLeaveTheFileAndDefaultsComeBackOnlyWhenSaved) {
  const QByteArray old = QByteArray::fromStdString(rp::Gbk("[A4页边距]\r\n左=30\r\n"));
  WriteBytes(path, old);
  for (const bool byEsc : {false, true}) {
    auto form = Open();
    Memo(*form)->setPlainText(QStringLiteral("[A4页边距]\n左=20"));
    if (byEsc) {
      QTest::keyClick(Memo(*form), Qt::Key_Escape);
    } else {
      form->findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->click();
    }
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(ReadBytes(path), old) << (byEsc ? "Esc" : "取消");
  }
  auto form = Open();
  // 恢复默认 only replaces the memo text with the shipped defaults. The file changes on 保存, and it
  // then equals resources/Zolv.ini byte for byte.
  form->findChild<QPushButton*>(QStringLiteral("ButtonDefaults"))->click();
  EXPECT_EQ(ReadBytes(path), old) << "not written before 保存";
  EXPECT_TRUE(Memo(*form)->toPlainText().contains(QStringLiteral("左=26\n右=18")));
  Button(*form)->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(ReadBytes(path), gui_test::ReadBytes(QStringLiteral(ROSTERPAD_SOURCE_DIR "/resources/Zolv.ini")));
}

// Through the main window: the command reads the settings afresh after the editor has closed.
class ParameterCommandTest : public gui_test::MainFormTest {
 protected:
  // MainFormTest::SetUp is not called here. Instead a program folder is built from copies of
  // DevLocal.ini, NonPhoto.Jpg, Zolv.ini and every .fr3 in Data, and the main form is created on
  // that folder, so tests can change its Zolv.ini without touching the build folder.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    program.reset(new QTemporaryDir());
    const QString root = program->path();
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("Data")));
    for (const char* name : {"DevLocal.ini", "NonPhoto.Jpg", "Zolv.ini"}) {
      ASSERT_TRUE(QFile::copy(gui_test::BuildDir() + QLatin1Char('/') + QLatin1String(name),
                              root + QLatin1Char('/') + QLatin1String(name)));
    }
    const QString data = gui_test::BuildDir() + QStringLiteral("/Data");
    for (const QString& name : QDir(data).entryList({QStringLiteral("*.fr3")})) {
      ASSERT_TRUE(QFile::copy(data + QLatin1Char('/') + name, root + QStringLiteral("/Data/") + name));
    }
    CreateForm(report::ProgramPaths::ForFolder(root));
  }
  // Held by the fixture so that the folder outlives every form the test creates on it.
  std::unique_ptr<QTemporaryDir> program;
};

// "Line2=27,10pt" cannot be read as two integers. The other keys are still read (26 and 18), and
// this key alone falls back to its default of 10. The error names the file, the line and the
// default used.
TEST_F(ParameterCommandTest, ATypoInTheFileKeepsItsDefaultAndIsToldOncePerChangeOfTheFile) {
  const QString zolv = program->path() + QStringLiteral("/Zolv.ini");
  QByteArray bytes = gui_test::ReadBytes(zolv);
  ASSERT_TRUE(bytes.contains("Line2=27,10\r\n"));
  bytes.replace("Line2=27,10\r\n", "Line2=27,10pt\r\n");
  WriteBytes(zolv, bytes);
  CreateForm(report::ProgramPaths::ForFolder(program->path()));
  EXPECT_DOUBLE_EQ(form->Document().Layout().FLeftMarginA4, 26);
  EXPECT_DOUBLE_EQ(form->Document().Layout().FRightMarginA4, 18);
  EXPECT_EQ(form->Document().Layout().FResumeSizeA4.Entry(26), 10) << "the key's default";
  ASSERT_EQ(dialogs->errors.size(), 1);
  const QString message = dialogs->errors[0];
  EXPECT_TRUE(message.contains(zolv)) << gui_test::U8(message);
  EXPECT_TRUE(message.contains(QStringLiteral("第 3 行 [A4简历] Line2=27,10pt：应为两个整数“行数,字号”，例如 27,10；已改用默认值 27,10")))
      << gui_test::U8(message);

  // Starting again on the same bytes raises no error. Changing the bytes raises the error once
  // more.
  CreateForm(report::ProgramPaths::ForFolder(program->path()));  // the next start: not again
  EXPECT_TRUE(dialogs->errors.isEmpty()) << gui_test::U8(dialogs->errors.join(QLatin1Char('\n')));

  bytes.replace("Line2=27,10pt\r\n", "Line2=27,10ptx\r\n");  // the file changed: told again
  WriteBytes(zolv, bytes);
  CreateForm(report::ProgramPaths::ForFolder(program->path()));
  EXPECT_EQ(dialogs->errors.size(), 1);
}

// Showing tab 1 fills the front report so that its margin can be checked before and after. Click
// blocks in the editor's modal loop, so the zero-delay timer runs inside that loop. It first tries
// 45, which is refused and leaves the window open, then 30, which saves and closes and lets Click
// return.
TEST_F(ParameterCommandTest, TheEditorRefusesAMarginOffThePageAndThePreviewFollowsASavedValue) {
  form->OpenDocument(CopyFixture("full_sample.LRM", QStringLiteral("sample.LRM")));
  Find<QTabWidget>("bsSkinPageControl1")->setCurrentIndex(1);
  QApplication::processEvents();
  ASSERT_DOUBLE_EQ(form->Document().Filled(report::ViewMode::Front).Page(1).LeftMargin, 26);
  QString refused;
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<ui::TSetParaForm*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    QString text = Memo(*editor)->toPlainText();
    text.replace(QStringLiteral("左=26"), QStringLiteral("左=45"));
    Memo(*editor)->setPlainText(text);
    Button(*editor)->click();
    refused = editor->ProblemText();
    EXPECT_TRUE(editor->isVisible());
    text.replace(QStringLiteral("左=45"), QStringLiteral("左=30"));
    Memo(*editor)->setPlainText(text);
    Button(*editor)->click();
  });
  Click(Find<QPushButton>("bsSkinButton1"));
  EXPECT_TRUE(refused.contains(QStringLiteral("[A4页边距] 左=45：应在 0—36 毫米之间（A4 纸宽 210 毫米，表格宽 174 毫米）")))
      << gui_test::U8(refused);
  // After the editor closes the layout is read again and the front report is refilled at once with
  // the new margin.
  EXPECT_DOUBLE_EQ(form->Document().Layout().FLeftMarginA4, 30);
  EXPECT_DOUBLE_EQ(form->Document().Filled(report::ViewMode::Front).Page(1).LeftMargin, 30) << "the preview is filled again at once";
}

// The left margin typed in the editor is in effect as soon as Click returns. The equal margin,
// left untouched, keeps its value from the file, and the new line is written with CR LF.
TEST_F(ParameterCommandTest, ValuesTypedAreReadWhenTheEditorCloses) {
  ASSERT_DOUBLE_EQ(form->Document().Layout().FLeftMarginA4, 26);
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<ui::TSetParaForm*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    seen = true;
    QString text = Memo(*editor)->toPlainText();
    text.replace(QStringLiteral("左=26"), QStringLiteral("左=30"));
    Memo(*editor)->setPlainText(text);
    Button(*editor)->click();
  });
  Click(Find<QPushButton>("bsSkinButton1"));
  // seen shows the timer found the modal editor; without it the later checks would prove nothing.
  EXPECT_TRUE(seen);
  EXPECT_DOUBLE_EQ(form->Document().Layout().FLeftMarginA4, 30);
  EXPECT_DOUBLE_EQ(form->Document().Layout().FEqualMarginA4, 24);
  EXPECT_TRUE(ReadBytes(program->path() + QStringLiteral("/Zolv.ini")).contains(QByteArray::fromStdString(rp::Gbk("左=30\r\n"))));
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

}  // namespace
