#pragma once
// A private print server for the window tests that print: a cupsd of the test's own with a cups-pdf
// queue, print dialogs that choose that queue by name, and what pdfinfo says of the PDFs that
// arrive. A test process can use one server only (libcups reads the server once).

#include <QPrinter>
#include <QRegularExpression>

#include <chrono>
#include <cmath>
#include <memory>

#include "editor/preview/preview_window.h"
#include "support/main_form_fixture.h"
#include "support/pdf_checks.h"
#include "support/private_print_server.h"

namespace gui_test {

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

inline PdfPages ReadPdfPages(const QString& path) {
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

inline bool IsA4Portrait(const QSizeF& points) {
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
    queueDialogs = UseDialogs(std::make_unique<QueueDialogs>(server->Queue()));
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

}  // namespace gui_test
