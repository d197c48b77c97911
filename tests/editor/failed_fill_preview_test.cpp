// Nothing stale reaches paper: after a failed fill the preview shows no page but the message,
// printing the current page is disabled, and the message names the field and how it is written.

#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

#include "editor/preview/preview_control.h"
#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

class FailedFillPreviewTest : public MainFormTest {
 protected:
  QTabWidget* Tabs() { return form->findChild<QTabWidget*>(QStringLiteral("bsSkinPageControl1")); }
  ui::TPreviewControl* FrontPreview() { return form->findChild<ui::TPreviewControl*>(QStringLiteral("frxPreviewZM")); }
  QToolButton* PrintPage() { return form->findChild<QToolButton*>(QStringLiteral("bsSkinSpeedButtonPrintReport")); }
  void ShowTab(int index) {
    Tabs()->setCurrentIndex(index);
    QApplication::processEvents();
  }
  void SetBirth(const QString& text) {
    ShowTab(0);
    auto* birth = form->findChild<QLineEdit*>(QStringLiteral("cxTextEditCsny"));
    ASSERT_NE(birth, nullptr);
    Focus(birth);
    birth->selectAll();
    TypeText(birth, text);
  }
};

TEST_F(FailedFillPreviewTest, APreviewWhoseFillFailedShowsTheMessageAndCannotBePrinted) {
  CopyFixture("render_sample.pic", QStringLiteral("sample.pic"));
  form->OpenDocument(CopyFixture("render_sample.LRM", QStringLiteral("sample.LRM")));
  ShowTab(1);
  ASSERT_GT(FrontPreview()->PageCount(), 0);
  EXPECT_TRUE(PrintPage()->isEnabled());

  SetBirth(QStringLiteral("1968年5月"));
  ShowTab(1);
  // In the clerk's words only: the field, the text and the form it should take.
  const QString message = QStringLiteral("出生年月：'1968年5月' 不是 年.月，例如 1985.03");
  ASSERT_EQ(dialogs->errors, QStringList{message});
  EXPECT_EQ(FrontPreview()->PageCount(), 0) << "the pages of the fill before are gone";
  EXPECT_EQ(FrontPreview()->Failure(), message);
  EXPECT_FALSE(PrintPage()->isEnabled());
  QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(dialogs->printDialogs, 0) << "nothing is offered for printing";

  // Another preview that fills well can be printed; coming back, the failed one still cannot.
  dialogs->errors.clear();
  ShowTab(2);
  EXPECT_TRUE(dialogs->errors.isEmpty()) << U8(dialogs->errors.join(QLatin1Char('\n')));
  EXPECT_TRUE(PrintPage()->isEnabled());
  ShowTab(1);
  EXPECT_FALSE(PrintPage()->isEnabled());

  // Corrected, the fill succeeds and the pages and the command come back.
  dialogs->errors.clear();
  SetBirth(QStringLiteral("1968.05"));
  ShowTab(1);
  EXPECT_TRUE(dialogs->errors.isEmpty()) << U8(dialogs->errors.join(QLatin1Char('\n')));
  EXPECT_GT(FrontPreview()->PageCount(), 0);
  EXPECT_TRUE(FrontPreview()->Failure().isEmpty());
  EXPECT_TRUE(PrintPage()->isEnabled());
}

}  // namespace
}  // namespace gui_test
