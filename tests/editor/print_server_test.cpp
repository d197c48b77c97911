// Printing through a real print server: the main window's print commands send the front and back
// previews and both sides of the full sample form to a PDF queue of a private cupsd, chosen by
// name; the PDFs that arrive have the pages printed, on A4, with the person's name (the spouse's on
// the back) in their text, and every job carries the name the window gave it.

#include <QPrinterInfo>
#include <QTabWidget>
#include <algorithm>
#include <vector>

#include "support/print_server_fixture.h"

namespace gui_test {
namespace {

using namespace std::chrono_literals;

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
