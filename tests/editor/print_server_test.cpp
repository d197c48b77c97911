// Printing through a real print server: the main window's print commands send the front and back
// previews and both sides of the full sample form to a PDF queue of a private cupsd, chosen by
// name; the PDFs that arrive have the pages printed, on A4, with the person's name (the spouse's on
// the back) in their text, and every job carries the name the window gave it.

#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTabWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "editor/preview/preview_window.h"
#include "support/main_form_fixture.h"
#include "support/pdf_checks.h"
#include "support/private_print_server.h"

namespace gui_test {
namespace {

using namespace std::chrono_literals;

// Print dialogs that choose the server's queue by name and record the job names offered.
class QueueDialogs : public ScriptedDialogs {
 public:
  explicit QueueDialogs(const QString& queue) : queue_(queue) {}
  QStringList jobNames;
  bool SetUpPrinter(QWidget*, QPrinter& printer, int) override {
    jobNames << printer.docName();
    printer.setPrinterName(queue_);
    // Qt keeps a PDF file as the output when it does not know the printer; these jobs must go to
    // the server.
    EXPECT_EQ(printer.outputFormat(), QPrinter::NativeFormat) << U8(printer.docName());
    EXPECT_EQ(printer.printerName(), queue_);
    return printer.outputFormat() == QPrinter::NativeFormat;
  }

 private:
  QString queue_;
};

// What `pdfinfo` says of one PDF: its page count and the size of every page in points.
struct PdfPages {
  int count = -1;
  QList<QSizeF> sizes;
};

PdfPages ReadPdfPages(const QString& path) {
  const testsupport::ProgramOutput info = testsupport::RunProgram("pdfinfo", {"-f", "1", "-l", "999", Local(path)});
  PdfPages pages;
  const QString text = QString::fromUtf8(info.out);
  const auto count =
      QRegularExpression(QStringLiteral("^Pages: +(\\d+)$"), QRegularExpression::MultilineOption).match(text);
  if (count.hasMatch()) pages.count = count.captured(1).toInt();
  const QRegularExpression size(QStringLiteral("^Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"),
                                QRegularExpression::MultilineOption);
  for (auto match = size.globalMatch(text); match.hasNext();) {
    const auto m = match.next();
    pages.sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
  }
  return pages;
}

bool IsA4Portrait(const QSizeF& points) {
  return std::abs(points.width() - 595.28) < 1.5 && std::abs(points.height() - 841.89) < 1.5;
}

class PrintServerTest : public MainFormTest {
 protected:
  void SetUp() override {
    server = std::make_unique<testsupport::PrivatePrintServer>(QStringLiteral("rosterpad_test"));
    if (!server->SkipReason().isEmpty()) GTEST_SKIP() << "no private print server: " << U8(server->SkipReason());
    // Before anything in this process asks CUPS: libcups reads the server once.
    qputenv("CUPS_SERVER", server->Socket().toLocal8Bit());
    MainFormTest::SetUp();
    auto printing = std::make_unique<QueueDialogs>(server->Queue());
    queueDialogs = printing.get();
    form->SetDialogs(std::move(printing));
  }
  void TearDown() override {
    ui::TPreviewWindow::SetModalRunnerForTesting(nullptr);
    MainFormTest::TearDown();
    server.reset();  // stops the daemon, also after a failed check
  }

  // Prints the preview on main tab `tab` with the print-current-page command.
  void PrintPreviewTab(int tab) {
    Find<QTabWidget>("bsSkinPageControl1")->setCurrentIndex(tab);
    QApplication::processEvents();
    Click(Find<QWidget>("bsSkinSpeedButtonPrintReport"));
  }

  // Prints both sides through the print command of the both-sides preview window.
  void PrintBothSides() {
    ui::TPreviewWindow::SetModalRunnerForTesting([](ui::TPreviewWindow& window) { EXPECT_TRUE(window.Print()); });
    Click(Find<QWidget>("bsSkinSpeedButtonDoubleRMB"));
  }

  std::unique_ptr<testsupport::PrivatePrintServer> server;
  QueueDialogs* queueDialogs = nullptr;
};

TEST_F(PrintServerTest, PreviewsAndBothSidesArriveAsPdfsNamedForThePerson) {
  ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(server->Queue()))
      << "Qt's print support does not list the queue of the private server (is Qt's CUPS print plugin, "
         "libcupsprintersupport.so, installed?)";
  CopyFixture("full_sample.pic", QStringLiteral("sample.pic"));
  form->OpenDocument(CopyFixture("full_sample.LRM", QStringLiteral("sample.LRM")));

  const struct {
    int tab;  // main tab of the preview printed, 0 for both sides
    const char* jobName;
    int pages;
    std::vector<const char*> texts;  // in the text layer: the person on the front, the spouse on the back
  } kJobs[] = {
      {1, "王建国 任免审批表 正面", 1, {"王建国"}},
      {2, "王建国 任免审批表 背面", 1, {"李秀英"}},
      {0, "王建国 任免审批表 正反面", 2, {"王建国", "李秀英"}},
  };
  for (const auto& job : kJobs) {
    if (job.tab > 0) {
      PrintPreviewTab(job.tab);
    } else {
      PrintBothSides();
    }
  }
  ASSERT_EQ(queueDialogs->jobNames.size(), std::size(kJobs)) << "every command asks for a printer";
  EXPECT_TRUE(queueDialogs->errors.isEmpty()) << U8(queueDialogs->errors.join(QLatin1Char('\n')));

  ASSERT_TRUE(server->WaitUntilIdle(300s)) << U8(server->Diagnostics());
  const QList<int> ids = server->EndedJobs();
  ASSERT_EQ(ids.size(), std::size(kJobs)) << U8(server->Diagnostics());
  const QMap<int, QString> printedNames = server->PrintedJobNames();
  const QStringList files = server->OutputFiles();
  EXPECT_EQ(files.size(), std::size(kJobs)) << U8(files.join(QLatin1Char('\n')));
  for (size_t i = 0; i < std::size(kJobs); ++i) {
    const QString jobName = QString::fromUtf8(kJobs[i].jobName);
    SCOPED_TRACE(kJobs[i].jobName);
    EXPECT_EQ(U8(printedNames.value(ids[i])), kJobs[i].jobName) << "the job's name as the server has it";
    // cups-pdf names the file after the job: spaces become '_', the job id follows.
    const QString file =
        QString(jobName).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral("-job_%1.pdf").arg(ids[i]);
    const auto found =
        std::find_if(files.begin(), files.end(), [&](const QString& f) { return f.endsWith(QLatin1Char('/') + file); });
    ASSERT_NE(found, files.end()) << "no " << U8(file) << " among\n" << U8(files.join(QLatin1Char('\n')));
    const PdfPages pages = ReadPdfPages(*found);
    EXPECT_EQ(pages.count, kJobs[i].pages);
    ASSERT_EQ(pages.sizes.size(), kJobs[i].pages);
    for (const QSizeF& size : pages.sizes)
      EXPECT_TRUE(IsA4Portrait(size)) << size.width() << " x " << size.height() << " pt";
    const std::string text = testsupport::PdfToText(Local(*found));
    for (const char* expected : kJobs[i].texts)
      EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  }
}

}  // namespace
}  // namespace gui_test
