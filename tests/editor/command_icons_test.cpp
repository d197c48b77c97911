// Commands are recognisable: every command button of the main window and the preview window
// shows an icon of its own, a command has the same icon in both windows, hints show on hover
// also while the window is not the active one, the family-row buttons look like the others, and
// the lists of the editors show their entries whole.

#include <QAbstractItemView>
#include <QAction>
#include <QCursor>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>

#include <set>

#include "core/io/rosterpad_error.h"
#include "editor/command_icons.h"
#include "editor/mainwindow/editors.h"
#include "editor/preview/preview_window.h"
#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

// Draws the icon at 24 by 24 and converts it to ARGB32, so that every icon's pixel buffer has the
// same size and layout and two pictures can be compared byte for byte or with QImage equality.
QImage IconImage(const QIcon& icon) { return icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32); }

class CommandIconsTest : public MainFormTest {
 protected:
  // Records a non-fatal failure and returns null when no button has that object name, so callers
  // assert on the result before using it.
  QAbstractButton* Button(const char* name) {
    auto* button = form->findChild<QAbstractButton*>(QString::fromLatin1(name));
    EXPECT_NE(button, nullptr) << name;
    return button;
  }
};

TEST_F(CommandIconsTest, EveryCommandHasAnIconOfItsOwnAndTheSameInThePreviewWindow) {
  const char* const commands[] = {"bsSkinButtonOpen", "bsSkinButtonSave", "bsSkinButtonNew",
                                  "bsSkinSpeedButtonDoubleRMB", "bsSkinSpeedButtonPrintReport",
                                  "bsSkinSpeedButtonPageWhole", "bsSkinSpeedButtonPageWidth",
                                  "bsSkinSpeedButtonDefault", "bsSkinButtonEditReport", "bsSkinButton1",
                                  "bsSkinButton3"};
  // Holds the raw pixel bytes of each button's icon; if two of the eleven commands shared a
  // picture, the set would hold ten entries and the count check below would fail.
  std::set<QByteArray> pictures;
  for (const char* name : commands) {
    QAbstractButton* button = Button(name);
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->icon().isNull()) << name;
    const QImage image = IconImage(button->icon());
    pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    // A button passes with either a tooltip or a text of its own.
    EXPECT_FALSE(button->toolTip().isEmpty() && button->text().isEmpty()) << name << " says what it does";
  }
  EXPECT_EQ(pictures.size(), std::size(commands)) << "no two commands share a picture";

  // A preview built from empty pages, used only to read the icons of its actions.
  ui::TPreviewWindow preview(report::PreparedPages{}, report::ZoomMode::WholePage, *dialogs, form.get());
  const std::pair<const char*, const char*> same[] = {
      {"bsSkinSpeedButtonPrintReport", "PrintButton"},
      {"bsSkinSpeedButtonPageWhole", "WholePageButton"},
      {"bsSkinSpeedButtonPageWidth", "PageWidthButton"},
      {"bsSkinSpeedButtonDefault", "ActualSizeButton"},
  };
  for (const auto& [main, inPreview] : same) {
    auto* action = preview.findChild<QAction*>(QString::fromLatin1(inPreview));
    ASSERT_NE(action, nullptr) << inPreview;
    EXPECT_EQ(IconImage(action->icon()), IconImage(Button(main)->icon())) << main << " and " << inPreview;
  }
  // An unknown command name throws instead of giving an empty icon.
  EXPECT_THROW(ui::CommandIcon(QStringLiteral("no-such-command")), rp::RosterpadError);
}

TEST_F(CommandIconsTest, AHintShowsOnHoverWhileAnotherWindowIsActive) {
  // Another window is made active first, so the hover below happens while the main window is
  // inactive.
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  ASSERT_FALSE(form->isActiveWindow());

  QAbstractButton* open = Button("bsSkinButtonOpen");
  const QPoint centre = open->rect().center();
  QTest::mouseMove(open, centre);
  // Besides moving the cursor, a move event with no button held is sent straight to the button, as
  // a plain hover without a click.
  QMouseEvent move(QEvent::MouseMove, QPointF(centre), open->mapToGlobal(QPointF(centre)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(open, &move);
  // Waits up to 5000 ms for the hint, then checks that it shows the button's own tooltip.
  EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000)) << "no hint without a click";
  EXPECT_EQ(QToolTip::text(), open->toolTip());
  // Hides the hint so that it does not stay on screen after the test.
  QToolTip::hideText();
}

TEST_F(CommandIconsTest, FamilyRowButtonsUseTheFontAndColoursOfTheOtherButtons) {
  QAbstractButton* save = Button("bsSkinButtonSave");
  // The up, down, clean and insert buttons are checked against the save button's font, its button
  // text colour and its button colour.
  for (const char* name : {"bsSkinButtonUP", "bsSkinButtonDown", "bsSkinButtonClean", "bsSkinButtonInsert"}) {
    QAbstractButton* row = Button(name);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->font(), save->font()) << name;
    EXPECT_EQ(row->palette().color(QPalette::ButtonText), save->palette().color(QPalette::ButtonText)) << name;
    EXPECT_EQ(row->palette().color(QPalette::Button), save->palette().color(QPalette::Button)) << name;
  }
}

TEST_F(CommandIconsTest, ListsOpenAsWideAsTheirLongestEntryWithRowsTheirTextFits) {
  const QList<ui::TComboEdit*> combos = form->findChildren<ui::TComboEdit*>();
  ASSERT_FALSE(combos.isEmpty());
  for (ui::TComboEdit* combo : combos) {
    // A combo with no entries has nothing to measure.
    if (combo->count() == 0) continue;
    // The combo's tab is brought forward and events are processed before the popup opens, so the
    // list is laid out on screen when its rows are measured.
    ShowTabOf(combo);
    QApplication::processEvents();
    combo->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = combo->view();
    const QFontMetrics metrics(list->font());
    for (int i = 0; i < combo->count(); ++i) {
      const QRect row = list->visualRect(list->model()->index(i, 0));
      if (!row.isValid()) continue;  // scrolled out of the list
      // Each visible entry must fit the viewport's width in the list's font, and its row must be
      // at least one font height tall.
      EXPECT_GE(list->viewport()->width(), metrics.horizontalAdvance(combo->itemText(i)))
          << combo->objectName().toStdString() << ": " << combo->itemText(i).toStdString();
      EXPECT_GE(row.height(), metrics.height()) << combo->objectName().toStdString();
    }
    // Closes the popup before the next combo opens its own.
    combo->hidePopup();
  }
}

}  // namespace
}  // namespace gui_test
