// Printing a round of forms through a real print server: the forms of a folder chosen in the tree
// go out after one print dialog as one job per form, both sides each, named for each person, in
// the tree's order; a form that cannot be filled is not printed at all and is named at the end.

#include <QAction>
#include <QDir>
#include <QFileSystemModel>
#include <QPrinterInfo>
#include <QTreeView>

#include "support/print_server_fixture.h"

namespace gui_test {
namespace {

using namespace std::chrono_literals;

TEST_F(PrintServerTest, ARoundOfFormsArrivesAsOneJobPerFormAndAFormThatCannotBeFilledIsSkipped) {
  ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(server->Queue()));
  const QString round = dir.filePath(QStringLiteral("round"));
  ASSERT_TRUE(QDir().mkpath(round));
  const char* names[] = {"甲一", "乙二", "丙三", "丁四", "戊五"};
  rp::TRmspbRecord record = ReadRecord(FixturePath("full_sample.LRM"));
  for (int i = 0; i < 5; ++i) {
    record.Name = rp::Gbk(names[i]);
    rp::WriteLrmRecord(Local(round + QStringLiteral("/0%1.LRM").arg(i + 1)), record);
  }
  record.Name = rp::Gbk("己六");
  record.Csny = rp::Gbk("不详");  // the fill refuses it: this form is not printed at all
  rp::WriteLrmRecord(Local(round + QStringLiteral("/06.LRM")), record);

  RunFolderCommand(round, "actionPrintRound");

  EXPECT_EQ(queueDialogs->jobNames.size(), 1) << "one print dialog for the round";
  ASSERT_EQ(queueDialogs->errors.size(), 1);
  const QString message = queueDialogs->errors.first();
  EXPECT_TRUE(message.contains(QStringLiteral("已打印 5 份"))) << U8(message);
  EXPECT_TRUE(message.contains(QStringLiteral("06.LRM"))) << U8(message);

  ASSERT_TRUE(server->WaitUntilIdle(300s)) << U8(server->Diagnostics());
  const QList<int> ids = server->EndedJobs();
  ASSERT_EQ(ids.size(), 5) << U8(server->Diagnostics());
  const QMap<int, QString> printedNames = server->PrintedJobNames();
  QStringList expectedNames, gotNames;
  for (int i = 0; i < 5; ++i) {
    expectedNames << QString::fromUtf8(names[i]) + QStringLiteral(" 任免审批表 正反面");
    gotNames << printedNames.value(ids[i]);
  }
  EXPECT_EQ(gotNames, expectedNames) << "one job per form, in the tree's order, named for the person";
  int pages = 0;
  for (const QString& file : server->OutputFiles()) pages += ReadPdfPages(file).count;
  EXPECT_EQ(pages, 10) << "both sides of each";
}

}  // namespace
}  // namespace gui_test
