// The report parameter editor: line breaks made CR LF, the rewrite on every close, a missing file,
// a file that cannot be written, and the settings read afresh after the editor closes.

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "core/io/atomic_file_writer.h"
#include "editor/mainwindow/set_para_form.h"
#include "support/main_form_fixture.h"

namespace {

using gui_test::ReadBytes;
using gui_test::ScriptedDialogs;

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// The editor's controls, by their objectName.
QPushButton* Button(const ui::TSetParaForm& form) {
  return form.findChild<QPushButton*>(QStringLiteral("bsSkinButtonOpen"));
}
QPlainTextEdit* Memo(const ui::TSetParaForm& form) {
  return form.findChild<QPlainTextEdit*>(QStringLiteral("cxMemoPara"));
}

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
  for (const Case& c : cases) EXPECT_EQ(ui::NormaliseLineBreaks(c.in), c.out) << c.in;
}

class SetParaFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("Zolv.ini"));
  }
  void TearDown() override { rp::SetAtomicWriteFailureForTesting(rp::AtomicWriteStage::None); }

  // Opens the editor on the file and returns it shown.
  std::unique_ptr<ui::TSetParaForm> Open() {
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
  EXPECT_EQ(Button(*form)->text(), QStringLiteral("结束"));
  EXPECT_EQ(Memo(*form)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(Memo(*form)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  Memo(*form)->clear();
}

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
    EXPECT_TRUE(Memo(*form)->toPlainText().contains(QStringLiteral("左=26")) || c.in.isEmpty());
    Button(*form)->click();  // "结束"
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(ReadBytes(path), c.out);
  }
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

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
  rp::SetAtomicWriteFailureForTesting(rp::AtomicWriteStage::Rename);

  form->close();
  EXPECT_TRUE(form->isVisible());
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

TEST_F(SetParaFormTest, CharactersGbkCannotHoldAreNamedAndNothingIsWritten) {
  WriteBytes(path, "old\r\n");
  auto form = Open();
  Memo(*form)->setPlainText(QStringLiteral("[A4简历]\nLine1=24,11 😀"));
  form->close();
  EXPECT_TRUE(form->isVisible());
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors.front().contains(QStringLiteral("😀"))) << dialogs.errors.front().toStdString();
  EXPECT_EQ(ReadBytes(path), QByteArray("old\r\n"));
  Memo(*form)->setPlainText(QStringLiteral("[A4简历]\nLine1=24,11"));
  form->close();
  EXPECT_FALSE(form->isVisible());
}

// Through the main window: the command reads the settings afresh after the editor has closed.
class ParameterCommandTest : public gui_test::MainFormTest {
 protected:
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
  std::unique_ptr<QTemporaryDir> program;
};

TEST_F(ParameterCommandTest, ValuesTypedAreReadWhenTheEditorCloses) {
  ASSERT_DOUBLE_EQ(form->Layout.FLeftMarginA4, 26);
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
  EXPECT_TRUE(seen);
  EXPECT_DOUBLE_EQ(form->Layout.FLeftMarginA4, 30);
  EXPECT_DOUBLE_EQ(form->Layout.FEqualMarginA4, 24);
  EXPECT_TRUE(ReadBytes(program->path() + QStringLiteral("/Zolv.ini")).contains(QByteArray::fromStdString(rp::Gbk("左=30\r\n"))));
  EXPECT_TRUE(dialogs->errors.isEmpty());
}

}  // namespace
