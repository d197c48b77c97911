// Print jobs carry the person's name and what is printed, for both print commands; the print
// dialog offers a PDF file of that name in the user's home folder.

#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTabWidget>
#include <QTimer>

#include "core/io/gbk.h"
#include "editor/preview/preview_window.h"
#include "form/print_job_name.h"
#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

// Scripted dialogs that also record the name of every print job offered, and cancel it.
class JobNameDialogs : public ScriptedDialogs {
 public:
  // Each printer offered is recorded by its document name, in the order of the calls.
  QStringList jobNames;
  // Returning false cancels the job, so the tests see the names and nothing is printed.
  bool SetUpPrinter(QWidget*, QPrinter& printer, int) override {
    jobNames << printer.docName();
    return false;
  }
};

class PrintJobNamesTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    jobs = UseDialogs(std::make_unique<JobNameDialogs>());
  }
  void TearDown() override {
    // Clears the runner that a test may install, so a direct Print hook does not carry into later
    // tests.
    ui::TPreviewWindow::SetModalRunnerForTesting(nullptr);
    MainFormTest::TearDown();
  }
  JobNameDialogs* jobs = nullptr;
};

// The name is trimmed at its ends but keeps an inner space (" 周 一诺 " gives "周 一诺 任免审批表 正面"); an
// empty name leaves the form part with no leading space.
TEST(PrintJobName, NamesThePersonAndWhatIsPrinted) {
  const struct {
    const char* name;
    report::ViewMode view;
    const char* expected;
  } kCases[] = {
      {"陈思远", report::ViewMode::Front, "陈思远 任免审批表 正面"},
      {"陈思远", report::ViewMode::Back, "陈思远 任免审批表 背面"},
      {"陈思远", report::ViewMode::Register, "陈思远 登记表"},
      {"陈思远", report::ViewMode::Edit, "陈思远 任免审批表 正反面"},
      {" 周 一诺 ", report::ViewMode::Front, "周 一诺 任免审批表 正面"},
      {"", report::ViewMode::Back, "任免审批表 背面"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(report::PrintJobName(rp::Gbk(c.name), c.view), QString::fromUtf8(c.expected)) << c.expected;
  }
}

TEST_F(PrintJobNamesTest, BothPrintCommandsNameTheirJobs) {
  CopyFixture("render_sample.pic", QStringLiteral("sample.pic"));
  form->OpenDocument(CopyFixture("render_sample.LRM", QStringLiteral("sample.LRM")));
  auto* tabs = form->findChild<QTabWidget*>(QStringLiteral("bsSkinPageControl1"));
  // Tabs 1, 2 and 3 with the report print button give the front, back and register jobs, in that
  // order.
  for (int tab : {1, 2, 3}) {
    tabs->setCurrentIndex(tab);
    QApplication::processEvents();
    Click(form->findChild<QWidget*>(QStringLiteral("bsSkinSpeedButtonPrintReport")));
  }
  // The preview's modal run is replaced by a direct Print, so the both-sides command reaches the
  // printer dialog without blocking and adds the fourth name.
  ui::TPreviewWindow::SetModalRunnerForTesting([](ui::TPreviewWindow& window) { window.Print(); });
  Click(form->findChild<QWidget*>(QStringLiteral("bsSkinSpeedButtonDoubleRMB")));
  EXPECT_EQ(jobs->jobNames, (QStringList{QStringLiteral("陈思远 任免审批表 正面"), QStringLiteral("陈思远 任免审批表 背面"),
                                         QStringLiteral("陈思远 登记表"), QStringLiteral("陈思远 任免审批表 正反面")}));
  EXPECT_TRUE(jobs->errors.isEmpty()) << U8(jobs->errors.join(QLatin1Char('\n')));
}

TEST(PrintDialog, OffersAPdfFileNamedAfterTheJobInTheHomeFolder) {
  ui::QtDialogs dialogs(QDir::temp().filePath(QStringLiteral("rosterpad-print-dialog-test.ini")));
  QPrinter printer;
  printer.setDocName(QStringLiteral("陈思远 任免审批表 正面"));
  QString offered;
  // SetUpPrinter blocks in the modal print dialog, so this timer, ticking every 20 ms inside that
  // dialog's event loop, reads the offered file name and rejects the dialog.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    // Until the print dialog is the active modal widget, the tick does nothing.
    if (!dialog) return;
    if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) offered = file->text();
    dialog->reject();
  });
  poll.start(20);
  // The rejected dialog makes SetUpPrinter return false.
  EXPECT_FALSE(dialogs.SetUpPrinter(nullptr, printer, 2));
  // The offer is the job name plus ".pdf" in the home folder.
  EXPECT_EQ(offered, QDir::home().filePath(QStringLiteral("陈思远 任免审批表 正面.pdf")));
}

}  // namespace
}  // namespace gui_test
