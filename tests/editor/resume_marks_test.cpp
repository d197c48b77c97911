// The live check of the resume: typing an entry that leaves a gap after the one before it, or
// overlaps it, marks that line with the hint as its tooltip; mending the dates takes the mark
// away; the text typed is kept as typed.

#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QToolTip>

#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

class ResumeMarksTest : public MainFormTest {
 protected:
  QPlainTextEdit* Resume() { return Find<QPlainTextEdit>("cxRichEditGZJL"); }

  // The marked lines (1-based), each with its tooltip: "line|tooltip".
  QStringList Marks() {
    QStringList marks;
    for (const QTextEdit::ExtraSelection& s : Resume()->extraSelections()) {
      marks << QStringLiteral("%1|%2").arg(s.cursor.block().blockNumber() + 1).arg(s.format.toolTip());
    }
    return marks;
  }

  // The tooltip the resume shows over 1-based `line`.
  QString ToolTipOver(int line) {
    QPlainTextEdit* resume = Resume();
    const QTextBlock block = resume->document()->findBlockByNumber(line - 1);
    QTextCursor cursor(block);
    const QPoint at = resume->cursorRect(cursor).center() + QPoint(4, 0);
    QHelpEvent help(QEvent::ToolTip, at, resume->viewport()->mapToGlobal(at));
    QApplication::sendEvent(resume->viewport(), &help);
    const QString shown = QToolTip::text();
    QToolTip::hideText();
    return shown;
  }
};

TEST_F(ResumeMarksTest, AGapOrAnOverlapMarksItsLineWhileTyping) {
  QPlainTextEdit* resume = Resume();
  ShowTabOf(resume);
  Focus(resume);
  TypeText(resume, QStringLiteral("1988.09--1992.01  某大学学习"));
  QTest::keyClick(resume, Qt::Key_Return);
  TypeText(resume, QStringLiteral("1992.08--"));
  EXPECT_EQ(Marks(), QStringList{QStringLiteral(
                         "2|简历第 2 行：第 1 行止于 1992.01，本行起于 1992.08，中间空断 6 个月（1992.02--1992.07）")})
      << U8(Marks().join(QLatin1Char('\n')));
  EXPECT_EQ(ToolTipOver(2), QStringLiteral("简历第 2 行：第 1 行止于 1992.01，本行起于 1992.08，中间空断 6 个月（1992.02--1992.07）"));

  // An overlap on the next line: the third entry starts before the second ended.
  TypeText(resume, QStringLiteral("2005.03  某厂"));
  QTest::keyClick(resume, Qt::Key_Return);
  TypeText(resume, QStringLiteral("2004.01--  某局"));
  EXPECT_EQ(Marks(),
            (QStringList{QStringLiteral("2|简历第 2 行：第 1 行止于 1992.01，本行起于 1992.08，中间空断 6 个月（1992.02--1992.07）"),
                         QStringLiteral("3|简历第 3 行：第 2 行止于 2005.03，本行起于 2004.01，重叠 14 个月；本行应起于 2005.03")}))
      << U8(Marks().join(QLatin1Char('\n')));

  // Mending the dates takes the marks away; the text stays as typed.
  QTextCursor cursor(resume->document()->findBlockByNumber(0));
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(QStringLiteral("1988.09--1992.07  某大学学习"));
  cursor = QTextCursor(resume->document()->findBlockByNumber(2));
  cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 7);
  cursor.insertText(QStringLiteral("2005.03"));
  EXPECT_EQ(Marks(), QStringList()) << U8(Marks().join(QLatin1Char('\n')));
  EXPECT_EQ(resume->toPlainText(),
            QStringLiteral("1988.09--1992.07  某大学学习\n1992.08--2005.03  某厂\n2005.03--  某局"));
}

}  // namespace
}  // namespace gui_test
