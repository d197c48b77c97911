// Exporting a round of forms from the folder tree: every form of the folder in one PDF, both sides
// each, a bookmark per person opening their front page, the folder's name as the title; a form
// that cannot be filled is left out whole and named; a cancelled export leaves no file.

#include <QAction>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTimer>
#include <QTreeView>

#include "support/export_dialogs.h"
#include "support/pdf_checks.h"

namespace gui_test {
namespace {

class ExportRoundTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    exportDialogs = UseDialogs(std::make_unique<ExportDialogs>());
    round = dir.filePath(QStringLiteral("round"));
    ASSERT_TRUE(QDir().mkpath(round + QStringLiteral("/sub")));
    rp::TRmspbRecord record = ReadRecord(FixturePath("full_sample.LRM"));
    const std::pair<const char*, const char*> forms[] = {{"a.LRM", "甲一"}, {"b.LRM", "乙二"}, {"sub/c.LRM", "丙三"}};
    for (const auto& [file, name] : forms) {
      record.Name = rp::Gbk(name);
      rp::WriteLrmRecord(Local(round + QLatin1Char('/') + QString::fromUtf8(file)), record);
    }
    record.Csny = rp::Gbk("不详");  // the fill refuses it
    rp::WriteLrmRecord(Local(round + QStringLiteral("/bad.LRM")), record);
  }
  void ExportTheFolder() {
    RunFolderCommand(round, "actionExportRound");
  }

  // Points `round` at a folder of `count` copies of the full sample, each with a name of its own.
  void MakeRoundOf(int count) {
    round = dir.filePath(QStringLiteral("many"));
    ASSERT_TRUE(QDir().mkpath(round));
    rp::TRmspbRecord record = ReadRecord(FixturePath("full_sample.LRM"));
    for (int i = 0; i < count; ++i) {
      record.Name = rp::Gbk("人") + std::to_string(i);
      rp::WriteLrmRecord(Local(round + QStringLiteral("/%1.LRM").arg(i, 3, 10, QLatin1Char('0'))), record);
    }
  }

  QString round;
  ExportDialogs* exportDialogs = nullptr;
};

TEST_F(ExportRoundTest, TheFormsOfAFolderGoIntoOnePdfWithABookmarkPerPerson) {
  const QString out = dir.filePath(QStringLiteral("all.pdf"));
  exportDialogs->exportFiles = {{out, QString()}};
  ExportTheFolder();
  EXPECT_EQ(exportDialogs->exportOffers, QStringList{QStringLiteral("导出 PDF|round.pdf")});
  ASSERT_EQ(dialogs->errors.size(), 1) << "the form left out is named";
  EXPECT_TRUE(dialogs->errors[0].contains(QStringLiteral("已把 3 份表格（6 页）"))) << U8(dialogs->errors[0]);
  EXPECT_TRUE(dialogs->errors[0].contains(QStringLiteral("bad.LRM"))) << U8(dialogs->errors[0]);
  // In the summary box: the counts on top, the form left out on a line of its own in the list;
  // the round went through for the others, so it is shown as partly done, not failed.
  ASSERT_EQ(dialogs->summaries.size(), 1u);
  const ui::RoundSummary& summary = dialogs->summaries[0];
  EXPECT_EQ(summary.Result, ui::RoundSummary::Outcome::Partly);
  EXPECT_EQ(summary.Title, QStringLiteral("导出 PDF"));
  ASSERT_EQ(summary.Lines.size(), 1);
  EXPECT_TRUE(summary.Lines[0].startsWith(QStringLiteral("bad.LRM："))) << U8(summary.Lines[0]);
  EXPECT_FALSE(summary.Headline.contains(QStringLiteral("bad.LRM"))) << U8(summary.Headline);

  EXPECT_EQ(testsupport::QpdfProblems(Local(out)), "");
  const std::string json =
      testsupport::RunProgram("qpdf", {"--json", "--json-key=outlines", Local(out)}).out;
  for (const char* bookmark : {"甲一（a.LRM）", "乙二（b.LRM）", "丙三（sub/c.LRM）"}) {
    EXPECT_NE(json.find(bookmark), std::string::npos) << bookmark << " in\n" << json;
  }
  const std::string text = testsupport::PdfToText(Local(out));
  EXPECT_EQ(text.find("不详"), std::string::npos) << "nothing of the form that could not be filled";
}

TEST_F(ExportRoundTest, ACancelledExportLeavesNoFile) {
  const QString out = dir.filePath(QStringLiteral("cancelled.pdf"));
  exportDialogs->exportFiles = {{out, QString()}};
  MakeRoundOf(40);  // enough that the round is still running when the cancel is taken
  // Cancelled once the first form is in the file.
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    auto* progress = form->findChild<QProgressDialog*>(QStringLiteral("RoundProgress"));
    if (progress && progress->value() >= 1) progress->cancel();
  });
  cancel.start(0);
  ExportTheFolder();
  EXPECT_FALSE(QFile::exists(out));
  EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files | QDir::Hidden).isEmpty())
      << "no temporary file left either";
}

// 逐份导出 PDF: a PDF per form in the folder chosen, in the forms' sub-folders; an existing PDF is
// left as it was and named, as is the form that cannot be filled.
TEST_F(ExportRoundTest, EachFormGoesIntoAPdfOfItsOwnAndNoExistingPdfIsReplaced) {
  const QString out = dir.filePath(QStringLiteral("pdfs"));
  ASSERT_TRUE(QDir().mkpath(out));
  {
    QFile old(out + QStringLiteral("/b.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier export");
  }
  exportDialogs->folders = {out};
  RunFolderCommand(round, "actionExportEach");

  ASSERT_EQ(dialogs->errors.size(), 1);
  const QString message = dialogs->errors[0];
  EXPECT_TRUE(message.contains(QStringLiteral("已把 2 份表格逐份写入"))) << U8(message);
  EXPECT_TRUE(message.contains(QStringLiteral("b.LRM：已有"))) << U8(message);
  EXPECT_TRUE(message.contains(QStringLiteral("bad.LRM"))) << U8(message);
  EXPECT_EQ(ReadBytes(out + QStringLiteral("/b.pdf")), QByteArray("an earlier export"));
  EXPECT_FALSE(QFile::exists(out + QStringLiteral("/bad.pdf")));
  const std::pair<const char*, const char*> written[] = {{"/a.pdf", "甲一"}, {"/sub/c.pdf", "丙三"}};
  for (const auto& [file, name] : written) {
    const std::string path = Local(out + QString::fromUtf8(file));
    EXPECT_EQ(testsupport::QpdfProblems(path), "") << file;
    const std::string text = testsupport::PdfToText(path);
    EXPECT_NE(text.find(name), std::string::npos) << file;
    EXPECT_NE(text.find("年度考核均为称职"), std::string::npos) << file << ": the back page too";
  }
}

// Closing the window during a round cancels the round; the window closes once it has stopped.
TEST_F(ExportRoundTest, ClosingTheWindowDuringAnExportCancelsItAndThenCloses) {
  const QString out = dir.filePath(QStringLiteral("closed.pdf"));
  exportDialogs->exportFiles = {{out, QString()}};
  MakeRoundOf(40);
  bool closedDuringRound = true;
  QTimer closing;
  QObject::connect(&closing, &QTimer::timeout, [&] {
    auto* progress = form->findChild<QProgressDialog*>(QStringLiteral("RoundProgress"));
    if (!progress || progress->value() < 1) return;
    closedDuringRound = form->close();
    closing.stop();
  });
  closing.start(0);
  ExportTheFolder();
  EXPECT_FALSE(closedDuringRound) << "the window may not go while the round's thread runs";
  EXPECT_FALSE(QFile::exists(out));
  QApplication::processEvents();
  EXPECT_FALSE(form->isVisible()) << "closed once the round stopped";
}

// The round runs off the window's thread and its progress dialog holds no modality: a key typed
// into the window while 500 forms are being exported reaches the form's editor at once.
TEST_F(ExportRoundTest, TheWindowTakesInputWhileARoundIsExported) {
  constexpr int kForms = 500;
  MakeRoundOf(kForms);
  const QString out = dir.filePath(QStringLiteral("big.pdf"));
  exportDialogs->exportFiles = {{out, QString()}};
  auto* name = Find<QLineEdit>("cxTextEditName");
  name->setFocus();
  int typedAt = -1;  // forms exported when the key had reached the editor
  QTimer typing;
  QObject::connect(&typing, &QTimer::timeout, [&] {
    auto* progress = form->findChild<QProgressDialog*>(QStringLiteral("RoundProgress"));
    if (!progress || progress->value() < 1 || typedAt >= 0) return;
    QTest::keyClick(form->windowHandle(), Qt::Key_Q);
    if (name->text().contains(QLatin1Char('q'))) typedAt = progress->value();
    typing.stop();
  });
  typing.start(0);
  ExportTheFolder();
  EXPECT_TRUE(name->text().contains(QLatin1Char('q'))) << "the key typed during the export was not taken";
  EXPECT_GE(typedAt, 1);
  EXPECT_LT(typedAt, kForms - 1) << "the key was taken only when the export was ending";
  ASSERT_EQ(dialogs->infos.size(), 1);
  EXPECT_TRUE(dialogs->infos[0].contains(QStringLiteral("已把 500 份表格（1000 页）"))) << U8(dialogs->infos[0]);
  ASSERT_EQ(dialogs->summaries.size(), 1u);
  EXPECT_EQ(dialogs->summaries[0].Result, ui::RoundSummary::Outcome::Done);
}

}  // namespace
}  // namespace gui_test
