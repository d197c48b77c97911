// Cancelling a round of forms being printed through a real print server (a test program of its
// own: a process can use one private print server only).

#include <QAction>
#include <QDir>
#include <QFileSystemModel>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeView>

#include "support/print_server_fixture.h"

namespace gui_test {
namespace {

using namespace std::chrono_literals;

// 取消 during the round stops it between two forms: the forms sent are whole jobs of both sides
// each, the others are not sent, and the message says how many were printed and that it was cancelled.
TEST_F(PrintServerTest, ACancelledRoundStopsBetweenFormsAndEveryJobSentIsWhole) {
  ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(server->Queue()));
  const QString round = dir.filePath(QStringLiteral("round"));
  ASSERT_TRUE(QDir().mkpath(round));
  rp::TRmspbRecord record = ReadRecord(FixturePath("full_sample.LRM"));
  for (int i = 0; i < 10; ++i) {
    record.Name = rp::Gbk("人") + std::to_string(i);
    rp::WriteLrmRecord(Local(round + QStringLiteral("/%1.LRM").arg(i, 2, 10, QLatin1Char('0'))), record);
  }
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    auto* progress = form->findChild<QProgressDialog*>(QStringLiteral("RoundProgress"));
    if (progress && progress->value() >= 2) progress->cancel();
  });
  cancel.start(0);
  RunFolderCommand(round, "actionPrintRound");
  cancel.stop();

  ASSERT_EQ(queueDialogs->infos.size(), 1) << U8(queueDialogs->errors.join(QLatin1Char('\n')));
  const QString message = queueDialogs->infos.first();
  const QRegularExpressionMatch printed = QRegularExpression(QStringLiteral("已打印 (\\d+) 份")).match(message);
  ASSERT_TRUE(printed.hasMatch()) << U8(message);
  const int sent = printed.captured(1).toInt();
  EXPECT_GE(sent, 2);
  EXPECT_LT(sent, 10) << U8(message);
  EXPECT_TRUE(message.contains(QStringLiteral("已取消"))) << U8(message);

  ASSERT_TRUE(server->WaitUntilIdle(300s)) << U8(server->Diagnostics());
  EXPECT_EQ(server->EndedJobs().size(), sent) << U8(server->Diagnostics());
  int pages = 0;
  for (const QString& file : server->OutputFiles()) pages += ReadPdfPages(file).count;
  EXPECT_EQ(pages, 2 * sent) << "every job sent holds both sides";
}

}  // namespace
}  // namespace gui_test
