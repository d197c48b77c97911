// The template designer on its own: selecting, dragging, keys, handles, the property panel, the
// commands of the menus, undo and redo, opening and saving template files, and the close question.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <deque>
#include <functional>

#include "core/day_number.h"
#include "editor/designer/designer_canvas.h"
#include "editor/designer/designer_defaults.h"
#include "editor/designer/designer_document.h"
#include "editor/designer/designer_object_list.h"
#include "editor/designer/designer_property_panel.h"
#include "editor/designer/designer_window.h"
#include "form/fill/fill_dispatch.h"
#include "form/template_loading.h"
#include "report/fr3/template_reader.h"
#include "report/model/band.h"
#include "report/model/line_view.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/report_page.h"
#include "report/model/rich_view.h"
#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

using report::MmToPx;
using report::PxToMm;

// Positions live in pixel fields and are read back in millimetres, so one thousandth of a
// millimetre takes up the rounding of the two conversions without hiding a wrong step, which is at
// least a tenth of a millimetre in these tests.
constexpr double kMmTolerance = 1e-3;

// Tests that write to a template first copy this file into the temporary folder, so the copy in
// the build folder is never written.
QString FrontTemplate() { return BuildDir() + QStringLiteral("/Data/RMSPBA_A4.fr3"); }

// Each test holds its own report, scripted dialogs and designer window. The window edits `report`
// in place, so a test reads the result of a drag, key or panel change straight off the report's
// objects.
class DesignerTest : public ::testing::Test {
 protected:
  // The save tests write into `dir`, so without a valid temporary folder none of them can run.
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  void TearDown() override {
    // Marking the undo stack clean means that destroying a window after edits does not reach the
    // close question, for which no answer is queued.
    if (window) window->Document().UndoStack().setClean();  // leave without the close question
    // The window refers to `report` and `dialogs`, so it is destroyed here, while both still
    // exist.
    window.reset();
  }

  // Opens a designer on `source` at 100 % with the grid on.
  void Open(report::Report source) {
    // The report is stored before the window is built, because the window is given a reference to
    // this member and not to the argument.
    report = std::move(source);
    window = std::make_unique<ui::TDesignerWindow>(report, dialogs);
    window->resize(1300, 900);
    window->show();
    // Key clicks and focus changes in the keyboard tests reach the window only once it is active,
    // so the test stops here if activation never happens.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // With the zoom fixed, the pixel distances computed from PixelsPerMm() match what the canvas
    // draws at the start of every test.
    canvas()->SetZoom(1.0);
    QApplication::processEvents();
  }
  void OpenFront() { Open(report::ReadTemplateFile(FrontTemplate())); }

  // The canvas, document and viewport all belong to the window, so they are valid only between
  // Open and the window's reset.
  ui::TDesignerCanvas* canvas() { return window->Canvas(); }
  ui::TDesignerDocument& document() { return window->Document(); }
  QWidget* viewport() { return canvas()->viewport(); }

  // EXPECT_NE names the missing object in the failure message instead of stopping the test.
  report::MemoView& Memo(const char* name) {
    report::ReportObject* o = report.FindObject(QString::fromLatin1(name));
    EXPECT_NE(o, nullptr) << name;
    return report::ObjectCast<report::MemoView>(*o);
  }
  // Converts a point in page millimetres into a viewport pixel through the canvas's mapping, so
  // zoom and scrolling are accounted for. toPoint() rounds to the nearest pixel.
  QPoint At(const QPointF& mm) { return canvas()->ToViewport(mm).toPoint(); }
  // Aims at the centre of the object's placed rectangle, away from the resize handles on its
  // edges, so a click there selects or moves the object and does not resize it.
  QPoint CentreOf(const report::ReportObject& o) { return At(canvas()->PlacedRect(&o).center()); }

  // The press, a move halfway, a move to the target and the release give the canvas a move event
  // between press and end, as a real drag would. Only the press and release carry the modifiers.
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mousePress(viewport(), Qt::LeftButton, modifiers, from);
    QTest::mouseMove(viewport(), (from + to) / 2);
    QTest::mouseMove(viewport(), to);
    QTest::mouseRelease(viewport(), Qt::LeftButton, modifiers, to);
    // Flushes queued events so the drag's effect on the report and the undo stack is visible to
    // the following checks.
    QApplication::processEvents();
  }
  void Trigger(const char* action) {
    QAction* a = window->Action(action);
    ASSERT_NE(a, nullptr) << action;
    // A command that is disabled fails the test here, instead of leaving the test to check a state
    // that nothing changed.
    ASSERT_TRUE(a->isEnabled()) << action;
    a->trigger();
    QApplication::processEvents();
  }
  // The undo action's text names the step on top of the stack, for example "撤销 移动" after a drag.
  QString UndoText() { return window->Action("actionUndo")->text(); }

  QTemporaryDir dir;
  report::Report report;
  ScriptedDialogs dialogs;
  std::unique_ptr<ui::TDesignerWindow> window;
};

TEST_F(DesignerTest, DraggingAMemoTenMillimetresMovesItsLeftEdgeAndUndoRedoFollow) {
  OpenFront();
  report::MemoView& memo = Memo("frxDBDatasetMainA0101");
  const double left = PxToMm(memo.Left), top = PxToMm(memo.Top);
  const QPoint from = CentreOf(memo);
  // ceil makes the drag at least 10 mm long. Grid snapping then brings the left edge back to
  // exactly 10 mm further, which the next check requires.
  Drag(from, from + QPoint(int(std::ceil(10 * canvas()->PixelsPerMm())), 0));

  EXPECT_NEAR(PxToMm(memo.Left), left + 10, kMmTolerance);
  EXPECT_NEAR(PxToMm(memo.Top), top, kMmTolerance);
  EXPECT_EQ(UndoText(), QStringLiteral("撤销 移动"));
  EXPECT_TRUE(document().IsModified());

  // Undoing the only step returns the stack to its clean index, so IsModified turns false again
  // and follows the undo stack rather than any separate flag.
  Trigger("actionUndo");
  EXPECT_NEAR(PxToMm(memo.Left), left, kMmTolerance);
  EXPECT_FALSE(document().IsModified());
  Trigger("actionRedo");
  EXPECT_NEAR(PxToMm(memo.Left), left + 10, kMmTolerance);
}

TEST_F(DesignerTest, DraggingWithoutTheGridMovesByWhatTheMouseMoved) {
  OpenFront();
  // With snapping off, a 30 px drag moves the memo by 30 / PixelsPerMm() millimetres, not rounded
  // to any grid.
  window->Action("actionSnapToGrid")->setChecked(false);
  report::MemoView& memo = Memo("frxDBDatasetMainA0101");
  const double left = PxToMm(memo.Left);
  const QPoint from = CentreOf(memo);
  Drag(from, from + QPoint(30, 0));
  EXPECT_NEAR(PxToMm(memo.Left), left + 30 / canvas()->PixelsPerMm(), kMmTolerance);
}

TEST_F(DesignerTest, ArrowKeysMoveTheSelectionByOneOrATenthOfAMillimetre) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    double dx, dy;
  } cases[] = {
      {Qt::Key_Right, Qt::NoModifier, 1, 0},     {Qt::Key_Left, Qt::NoModifier, -1, 0},
      {Qt::Key_Down, Qt::NoModifier, 0, 1},      {Qt::Key_Up, Qt::NoModifier, 0, -1},
      {Qt::Key_Right, Qt::ShiftModifier, 0.1, 0}, {Qt::Key_Up, Qt::ShiftModifier, 0, -0.1},
  };
  // The cases show that a plain arrow moves by 1 mm and Shift with an arrow by 0.1 mm.
  OpenFront();
  report::MemoView& a = Memo("frxDBDatasetMainA0101");
  report::MemoView& b = Memo("MemoCSNY");
  // Both memos are selected so that each key press is also checked to move the second one.
  document().SetSelection({&a, &b});
  canvas()->setFocus();
  for (const Case& c : cases) {
    // Positions are read again before each key, so each case checks only its own step, whatever
    // the earlier cases moved.
    const double ax = PxToMm(a.Left), ay = PxToMm(a.Top), bx = PxToMm(b.Left);
    QTest::keyClick(canvas(), c.key, c.modifiers);
    // Streaming the key code names the failing case in the message.
    EXPECT_NEAR(PxToMm(a.Left), ax + c.dx, kMmTolerance) << c.key;
    EXPECT_NEAR(PxToMm(a.Top), ay + c.dy, kMmTolerance) << c.key;
    EXPECT_NEAR(PxToMm(b.Left), bx + c.dx, kMmTolerance) << "the whole selection moves";
  }
}

TEST_F(DesignerTest, TheRightHandleResizesOnTheGrid) {
  OpenFront();
  report::MemoView& memo = Memo("frxDBDatasetMainA0101");
  document().SetSelection({&memo});
  // Lets the canvas take in the new selection and place its handles before the press lands on the
  // right handle.
  QApplication::processEvents();
  const QRectF rect = canvas()->PlacedRect(&memo);
  const double width = PxToMm(memo.Width), left = PxToMm(memo.Left);
  // The handle sits at the middle of the right edge of the placed rectangle.
  const QPoint handle = At(QPointF(rect.right(), rect.center().y()));
  // The drag is about 5.2 mm long. Snapping puts the right edge on the grid, so the width grows by
  // exactly 5 and the left edge stays where it was.
  Drag(handle, handle + QPoint(int(std::round(5.2 * canvas()->PixelsPerMm())), 0));
  EXPECT_NEAR(PxToMm(memo.Width), width + 5, kMmTolerance) << "the right edge lands on the grid";
  EXPECT_NEAR(PxToMm(memo.Left), left, kMmTolerance);
  EXPECT_EQ(UndoText(), QStringLiteral("撤销 调整大小"));
}

TEST_F(DesignerTest, ClickShiftClickAndRubberBandSelectAndTheObjectListFollows) {
  OpenFront();
  report::MemoView& name = Memo("frxDBDatasetMainA0101");
  report::MemoView& birth = Memo("MemoCSNY");
  // A plain click replaces the selection with the clicked object.
  QTest::mouseClick(viewport(), Qt::LeftButton, {}, CentreOf(name));
  EXPECT_EQ(document().Selection(), std::vector<report::ReportObject*>{&name});
  // Shift-click adds to the selection and keeps the order of the clicks, which the vector
  // comparison checks.
  QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ShiftModifier, CentreOf(birth));
  EXPECT_EQ(document().Selection(), (std::vector<report::ReportObject*>{&name, &birth}));
  ui::TDesignerObjectList* list = window->ObjectList();
  ASSERT_EQ(list->selectedItems().size(), 2);
  EXPECT_TRUE(list->ItemOf(&name)->isSelected());
  EXPECT_TRUE(list->ItemOf(&birth)->isSelected());
  // Shift-click on an object that is already selected removes it and leaves the other one.
  QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ShiftModifier, CentreOf(name));
  EXPECT_EQ(document().Selection(), std::vector<report::ReportObject*>{&birth}) << "Shift-click takes it out again";

  // A rubber band from the paper's corner to the middle of the name cell takes the title and the
  // first cells of the first row.
  const QRectF nameRect = canvas()->PlacedRect(&name);
  // The band ends at the centre of the name cell, so that cell lies only half inside it and is
  // still selected. An object only partly covered by the band is therefore taken.
  Drag(At(QPointF(2, 2)), At(nameRect.center()));
  const auto& selected = document().Selection();
  EXPECT_NE(std::find(selected.begin(), selected.end(), &name), selected.end());
  EXPECT_NE(std::find(selected.begin(), selected.end(), report.FindObject(QStringLiteral("Memo22"))), selected.end());
  EXPECT_EQ(std::find(selected.begin(), selected.end(), &birth), selected.end());
  // The object list mirrors the page: one selected row per selected object.
  EXPECT_EQ(list->selectedItems().size(), int(selected.size()));

  // Choosing a row of the list selects on the page.
  list->clearSelection();
  // Selecting a row in the list sets the document's selection, so the link works both ways.
  list->ItemOf(&birth)->setSelected(true);
  EXPECT_EQ(document().Selection(), std::vector<report::ReportObject*>{&birth});
}

TEST_F(DesignerTest, ADuplicateNameIsRefusedWithAMessage) {
  OpenFront();
  report::MemoView& memo = Memo("frxDBDatasetMainA0101");
  document().SetSelection({&memo});
  QLineEdit* name = window->PropertyPanel()->NameEdit();
  // "memoage" differs from the existing MemoAGE only in case, so name comparison ignores case. The
  // empty name is refused as well, and only a free name is taken.
  const struct {
    const char* typed;
    bool refused;
  } cases[] = {{"MemoCSNY", true}, {"memoage", true}, {"", true}, {"MemoFresh", false}};
  for (const auto& c : cases) {
    // Errors are cleared for each case, so the size of 1 counts that case's message alone.
    dialogs.errors.clear();
    const QString before = memo.Name;
    name->setText(QString::fromLatin1(c.typed));
    // The panel acts on editingFinished, not on each change of text, so the test sends the signal
    // itself after setText.
    emit name->editingFinished();
    if (c.refused) {
      EXPECT_EQ(memo.Name, before) << c.typed;
      ASSERT_EQ(dialogs.errors.size(), 1) << c.typed;
      EXPECT_EQ(name->text(), before) << "the field shows the old name again";
    } else {
      EXPECT_EQ(memo.Name, QString::fromLatin1(c.typed));
      EXPECT_TRUE(dialogs.errors.isEmpty());
      EXPECT_EQ(UndoText(), QStringLiteral("撤销 重命名为 MemoFresh"));
    }
  }
  // The last case is the accepted one and must leave no message.
  EXPECT_TRUE(dialogs.errors.isEmpty());
  dialogs.errors.clear();
  // The memo is now called MemoFresh, so typing MemoCSNY again is refused, and the exact wording
  // of the message is checked.
  name->setText(QStringLiteral("MemoCSNY"));
  emit name->editingFinished();
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_EQ(dialogs.errors.front(), QStringLiteral("名称“MemoCSNY”已被报表中的其他对象使用，请换一个名称。"));
}

TEST_F(DesignerTest, ThePropertyPanelSetsTextFontFrameAndGeometryUndoably) {
  OpenFront();
  report::MemoView& memo = Memo("MemoCSNY");
  // The copy taken before any edit is compared with the report after every step has been undone.
  const report::Report original = report;
  document().SetSelection({&memo});
  ui::TDesignerPropertyPanel* panel = window->PropertyPanel();

  panel->TextEdit()->setPlainText(QStringLiteral("第一行\n第二行"));
  panel->CommitText();
  // A line break typed as "\n" in the panel is stored in the memo as "\r\n".
  EXPECT_EQ(memo.Text, QStringLiteral("第一行\r\n第二行"));
  EXPECT_EQ(UndoText(), QStringLiteral("撤销 修改文本"));

  auto* size = panel->findChild<QDoubleSpinBox*>(QStringLiteral("DesignerFontSize"));
  // Each value set in the spin box must reach the font unchanged, 10.5 included.
  for (const double typed : {22.0, 10.5, 10.0}) {
    size->setValue(typed);
    EXPECT_DOUBLE_EQ(memo.Font.Size, typed) << "the size typed is the size kept";
  }
  // Clearing and setting the selection makes the panel load the memo again, so the size box shows
  // how a stored 10.0 is displayed: "10 磅".
  document().SetSelection({});
  document().SetSelection({&memo});
  EXPECT_EQ(size->text(), QStringLiteral("10 磅")) << "shown as typed, without trailing zeros";
  panel->findChild<QCheckBox*>(QStringLiteral("DesignerBold"))->setChecked(true);
  EXPECT_TRUE(memo.Font.Bold);
  panel->findChild<QCheckBox*>(QStringLiteral("DesignerFrameBottom"))->setChecked(true);
  EXPECT_EQ(memo.Border.Typ, report::Frame::All);
  panel->findChild<QDoubleSpinBox*>(QStringLiteral("DesignerFrameBottomWidth"))->setValue(2);
  EXPECT_DOUBLE_EQ(memo.Border.BottomLine.Width, 2);
  // The left field is in millimetres, and the memo stores pixels, so 50 comes back as 50 mm
  // through PxToMm.
  panel->LeftEdit()->setValue(50);
  EXPECT_NEAR(PxToMm(memo.Left), 50, kMmTolerance);

  while (document().UndoStack().canUndo()) document().UndoStack().undo();
  // The loop above undoes every step from the panel: the text, three font sizes, bold, frame,
  // frame width and left edge.
  EXPECT_TRUE(report == original) << "undo puts every property back";
}

TEST_F(DesignerTest, TheToolbarFitsA1366PixelScreenWhateverTheUndoStepIsCalled) {
  OpenFront();
  // 1366 is the screen width the toolbar must fit.
  window->resize(1366, 740);
  QApplication::processEvents();
  document().SetSelection({&Memo("MemoCSNY")});
  window->PropertyPanel()->TextEdit()->setPlainText(QStringLiteral("一段很长很长的文本"));
  window->PropertyPanel()->CommitText();
  // A long text edit followed by inserting a memo leaves a named step, so the undo action's text
  // is longer than its bare label.
  Trigger("actionInsertMemo");
  QApplication::processEvents();
  EXPECT_NE(UndoText(), QStringLiteral("撤销")) << "the menu names the step";
  auto* bar = window->findChild<QToolBar*>(QStringLiteral("DesignerToolBar"));
  ASSERT_NE(bar, nullptr);
  for (const char* name : {"actionUndo", "actionRedo"}) {
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(window->Action(name)));
    ASSERT_NE(button, nullptr) << name;
    // The undo and redo toolbar buttons keep a two-character label whatever the step is called, so
    // the toolbar's width does not depend on step names.
    EXPECT_EQ(button->text().size(), 2) << name << ": a fixed label, " << button->text().toStdString();
  }
  EXPECT_LE(bar->sizeHint().width(), 1366) << "every command shows without the overflow arrow";
  // qt_toolbar_ext_button is the object name of the toolbar's extension button. It stays hidden
  // only when every action fits on the bar.
  auto* overflow = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
  ASSERT_NE(overflow, nullptr);
  EXPECT_FALSE(overflow->isVisible());
}

TEST_F(DesignerTest, APictureIsLoadedThroughTheDialogAndAFileThatIsNoImageIsRefused) {
  OpenFront();
  auto& picture = report::ObjectCast<report::PictureView>(*report.FindObject(QStringLiteral("Picture1")));
  document().SetSelection({&picture});
  ui::TDesignerPropertyPanel* panel = window->PropertyPanel();
  auto* load = panel->findChild<QPushButton*>(QStringLiteral("DesignerLoadPicture"));

  // Each click of the load button takes the next path from the picturesToOpen queue.
  dialogs.picturesToOpen.push_back(FixturePath("full_sample.LRM"));
  load->click();
  // The record file is no image: it gives one error, no image data and no undo step, so the
  // document stays unmodified.
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(picture.ImageData.isEmpty());
  EXPECT_FALSE(document().IsModified());

  // A real image is stored as its file's bytes unchanged, and a decoded Image is kept next to
  // them.
  dialogs.picturesToOpen.push_back(FixturePath("photo_sample.jpg"));
  load->click();
  EXPECT_EQ(picture.ImageData, ReadBytes(FixturePath("photo_sample.jpg")));
  EXPECT_FALSE(picture.Image.isNull());
  EXPECT_EQ(UndoText(), QStringLiteral("撤销 载入图片"));
  // The current values are saved so that toggling can be checked both ways and undone afterwards.
  const bool center = picture.Center, keep = picture.KeepAspectRatio;
  panel->findChild<QCheckBox*>(QStringLiteral("DesignerCenter"))->setChecked(!center);
  panel->findChild<QCheckBox*>(QStringLiteral("DesignerKeepAspect"))->setChecked(!keep);
  EXPECT_EQ(picture.Center, !center);
  EXPECT_EQ(picture.KeepAspectRatio, !keep);

  // Two undos take back the two checkbox changes, one step each, and leave the picture loaded. The
  // third undo removes the image data and the decoded image together.
  Trigger("actionUndo");
  Trigger("actionUndo");
  EXPECT_EQ(picture.Center, center);
  EXPECT_EQ(picture.KeepAspectRatio, keep);
  EXPECT_FALSE(picture.ImageData.isEmpty());
  Trigger("actionUndo");
  EXPECT_TRUE(picture.ImageData.isEmpty());
  EXPECT_TRUE(picture.Image.isNull());
}

TEST_F(DesignerTest, RichTextTakesItsDefaultFontAndIndentsForEveryParagraph) {
  OpenFront();
  auto& rich = report::ObjectCast<report::RichView>(*report.FindObject(QStringLiteral("Rich1")));
  document().SetSelection({&rich});
  ui::TDesignerPropertyPanel* panel = window->PropertyPanel();
  // Each line of the panel text becomes one paragraph: three lines give three paragraphs.
  panel->TextEdit()->setPlainText(QStringLiteral("一\n二\n三"));
  panel->CommitText();
  ASSERT_EQ(rich.Paragraphs.size(), 3u);
  EXPECT_EQ(rich.Paragraphs[2].Text, QStringLiteral("三"));

  auto* fontName = panel->findChild<QComboBox*>(QStringLiteral("DesignerFontName"));
  fontName->setEditText(QStringLiteral("黑体"));
  // The font name is committed when its line edit finishes editing, so the signal is sent after
  // setEditText.
  emit fontName->lineEdit()->editingFinished();
  // The indents are entered in millimetres. A negative first indent gives a hanging first line.
  panel->findChild<QDoubleSpinBox*>(QStringLiteral("DesignerFirstIndent"))->setValue(-5);
  panel->findChild<QDoubleSpinBox*>(QStringLiteral("DesignerLeftIndent"))->setValue(5);
  // Rich text stores indents in twips, at 1440 per inch and 25.4 mm per inch: 5 × 1440 / 25.4 =
  // 283.46, which rounds to 283.
  const int fiveMm = int(std::lround(5 * 1440 / 25.4));
  EXPECT_EQ(rich.DefaultChar.FontName, QStringLiteral("黑体"));
  EXPECT_EQ(rich.DefaultPara.LeftIndent, fiveMm);
  EXPECT_EQ(rich.DefaultPara.FirstIndent, -fiveMm);
  // The font and indents go to the defaults and to every paragraph that already exists, not only
  // to new text.
  for (const auto& paragraph : rich.Paragraphs) {
    EXPECT_EQ(paragraph.Char.FontName, QStringLiteral("黑体"));
    EXPECT_EQ(paragraph.Para.LeftIndent, fiveMm);
    EXPECT_EQ(paragraph.Para.FirstIndent, -fiveMm);
  }
}

TEST_F(DesignerTest, TextTypedInThePanelGoesToTheObjectItWasTypedFor) {
  OpenFront();
  report::MemoView& first = Memo("MemoCSNY");
  report::MemoView& second = Memo("MemoAGE");
  const QString secondText = second.Text;
  document().SetSelection({&first});
  QPlainTextEdit* text = window->PropertyPanel()->TextEdit();
  text->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(text->hasFocus());
  // The text is typed into the field without being committed.
  TypeText(text, QStringLiteral("键入"));
  // Clicking another object on the page ends the typing first.
  QTest::mouseClick(viewport(), Qt::LeftButton, {}, CentreOf(second));
  // Clicking the second memo commits the pending text to the first memo before the selection
  // changes. Otherwise the typed text would land on the new selection.
  EXPECT_EQ(first.Text, QStringLiteral("键入"));
  EXPECT_EQ(second.Text, secondText);
  EXPECT_EQ(document().Selection(), std::vector<report::ReportObject*>{&second});
  EXPECT_EQ(text->toPlainText(), secondText) << "the field shows the new selection";

  // Saving by its shortcut while typing saves what was typed.
  text->setFocus();
  // The field gets focus again, so Ctrl+S below comes from inside the field while text is pending.
  QApplication::processEvents();
  text->selectAll();
  TypeText(text, QStringLiteral("存"));
  const QString path = dir.filePath(QStringLiteral("typed.fr3"));
  dialogs.filesToSave.push_back(path);
  // The save shortcut commits the typed text first, then saves. The report has no file name yet,
  // so the path comes from the filesToSave queue.
  QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_EQ(report::ObjectCast<report::MemoView>(*report::ReadTemplateFile(path).FindObject(QStringLiteral("MemoAGE"))).Text,
            QStringLiteral("存"));
}

TEST_F(DesignerTest, ThePagePanelSetsPaperOrientationAndMargins) {
  Open(ui::NewReport());
  // Page 0 of a new report is the data page, so the printed page is Page(1).
  report::ReportPage& page = report.Page(1);
  // With nothing selected, the panel shows the page's settings.
  document().ClearSelection();
  ui::TDesignerPropertyPanel* panel = window->PropertyPanel();
  auto* paper = panel->findChild<QComboBox*>(QStringLiteral("DesignerPaper"));
  paper->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which QComboBox sends only on a user's choice, so the
  // test sends it to reach the panel's handler.
  emit paper->activated(1);
  EXPECT_EQ(page.PaperSize, 13);
  EXPECT_EQ(page.PaperWidth, 182);
  EXPECT_EQ(page.PaperHeight, 257);
  auto* orientation = panel->findChild<QComboBox*>(QStringLiteral("DesignerOrientation"));
  orientation->setCurrentIndex(1);
  emit orientation->activated(1);
  // Landscape swaps the stored width and height: 182 × 257 becomes 257 × 182.
  EXPECT_EQ(page.PageOrientation, report::Orientation::Landscape);
  EXPECT_EQ(page.PaperWidth, 257);
  EXPECT_EQ(page.PaperHeight, 182);
  panel->findChild<QDoubleSpinBox*>(QStringLiteral("DesignerMarginTop"))->setValue(25);
  EXPECT_EQ(page.TopMargin, 25);
  // Setting one margin leaves the other margins at the new report's 10 mm.
  EXPECT_EQ(page.LeftMargin, 10);
  // A single undo takes back only the top margin.
  Trigger("actionUndo");
  EXPECT_EQ(page.TopMargin, 10);
}

TEST_F(DesignerTest, NewObjectsTakeTheDesignerDefaultsAndNewReportsA4WithTenMillimetreMargins) {
  OpenFront();
  Trigger("actionNew");
  // A new report has two pages: a data page first, then the printed page.
  ASSERT_EQ(report.PageCount(), 2);
  EXPECT_EQ(report.Page(0).Kind(), report::ObjectKind::DataPage);
  const report::ReportPage& page = report.Page(1);
  EXPECT_EQ(page.PaperSize, 9);
  EXPECT_EQ(page.PaperWidth, 210);
  EXPECT_EQ(page.PaperHeight, 297);
  EXPECT_EQ(page.PageOrientation, report::Orientation::Portrait);
  for (double margin : {page.LeftMargin, page.RightMargin, page.TopMargin, page.BottomMargin}) EXPECT_EQ(margin, 10);

  // The click sets where the next insert goes, at (30.3, 40.4) mm on the paper.
  QTest::mouseClick(viewport(), Qt::LeftButton, {}, At(QPointF(30.3, 40.4)));
  Trigger("actionInsertMemo");
  auto* memo = dynamic_cast<report::MemoView*>(report.FindObject(QStringLiteral("Memo1")));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->Font.Name, QStringLiteral("Arial"));
  // 9.75 pt is 13 px at 96 pixels per inch: 13 × 72 / 96 = 9.75.
  EXPECT_DOUBLE_EQ(memo->Font.Size, 9.75) << "13 px";
  // The position is counted from the 10 mm margins and snapped: 30.3 − 10 = 20.3 becomes 20, and
  // 40.4 − 10 = 30.4 becomes 30.
  EXPECT_NEAR(PxToMm(memo->Left), 20, kMmTolerance) << "at the click, on the grid, counted from the margin";
  EXPECT_NEAR(PxToMm(memo->Top), 30, kMmTolerance);
  EXPECT_EQ(document().Selection(), std::vector<report::ReportObject*>{memo});
  EXPECT_EQ(UndoText(), QStringLiteral("撤销 插入文本"));

  for (const char* action : {"actionInsertPicture", "actionInsertRich", "actionInsertLine"}) Trigger(action);
  EXPECT_NE(dynamic_cast<report::PictureView*>(report.FindObject(QStringLiteral("Picture1"))), nullptr);
  auto* rich = dynamic_cast<report::RichView*>(report.FindObject(QStringLiteral("Rich1")));
  ASSERT_NE(rich, nullptr);
  EXPECT_EQ(rich->DefaultChar.FontName, QStringLiteral("Arial"));
  EXPECT_NE(dynamic_cast<report::LineView*>(report.FindObject(QStringLiteral("Line1"))), nullptr);

  // A new page takes the same paper and margins as the new report and becomes the current page.
  Trigger("actionInsertPage");
  ASSERT_EQ(report.PageCount(), 3);
  EXPECT_EQ(report.Page(2).PaperSize, 9);
  EXPECT_EQ(report.Page(2).LeftMargin, 10);
  EXPECT_EQ(document().CurrentPage(), &report.Page(2));
  // Undoing the insert removes the page and makes the page before it current again.
  Trigger("actionUndo");
  EXPECT_EQ(report.PageCount(), 2);
  EXPECT_EQ(document().CurrentPage(), &report.Page(1));
}

TEST_F(DesignerTest, CopyPasteDuplicateDeleteAndUndo) {
  OpenFront();
  const report::Report original = report;
  report::MemoView& memo = Memo("MemoCSNY");
  report::ReportObject* band = report.FindObject(QStringLiteral("PageHeader1"));
  const std::size_t children = band->Children.size();
  document().SetSelection({&memo});

  // The duplicate is appended to the same band as the original, so it becomes the band's last
  // child.
  Trigger("actionDuplicate");
  ASSERT_EQ(band->Children.size(), children + 1);
  report::ReportObject* copy = band->Children.back().get();
  // Names are compared in upper case because name clashes ignore case.
  EXPECT_NE(copy->Name.toUpper(), memo.Name.toUpper()) << "a copy takes a free name";
  EXPECT_FALSE(document().NameTaken(copy->Name, copy));
  // The copy sits 5 mm to the right of the original.
  EXPECT_NEAR(PxToMm(copy->Left - memo.Left), 5, kMmTolerance);
  EXPECT_EQ(report::ObjectCast<report::MemoView>(*copy).Font, memo.Font);
  EXPECT_EQ(document().Selection(), std::vector<report::ReportObject*>{copy});

  document().SetSelection({&memo});
  Trigger("actionCopy");
  Trigger("actionPaste");
  // Copy and paste add a second object, and paste is its own undo step.
  EXPECT_EQ(band->Children.size(), children + 2);
  EXPECT_EQ(UndoText(), QStringLiteral("撤销 粘贴"));

  document().SetSelection({&memo});
  Trigger("actionDelete");
  EXPECT_EQ(report.FindObject(QStringLiteral("MemoCSNY")), nullptr);
  EXPECT_TRUE(document().Selection().empty());

  while (document().UndoStack().canUndo()) document().UndoStack().undo();
  // After every step is undone, the whole report equals the copy taken at the start.
  EXPECT_TRUE(report == original);
  while (document().UndoStack().canRedo()) document().UndoStack().redo();
  EXPECT_EQ(report.FindObject(QStringLiteral("MemoCSNY")), nullptr);
  // Redoing everything adds two objects and deletes the original memo, so the band holds one child
  // more than at the start.
  EXPECT_EQ(band->Children.size(), children + 1);
}

TEST_F(DesignerTest, AlignAndOrderFollowTheFirstSelectedObject) {
  OpenFront();
  report::MemoView& a = Memo("frxDBDatasetMainA0101");
  report::MemoView& b = Memo("MemoCSNY");
  report::MemoView& c = Memo("MemoAGE");
  // `a` is selected first, so the other memos are aligned and sized to it.
  document().SetSelection({&a, &b, &c});
  const struct {
    const char* action;
    std::function<double(const report::ReportObject&)> edge;
  } cases[] = {
      {"actionAlignLeft", [](const report::ReportObject& o) { return o.Left; }},
      {"actionAlignRight", [](const report::ReportObject& o) { return o.Left + o.Width; }},
      {"actionAlignTop", [](const report::ReportObject& o) { return o.Top; }},
      {"actionAlignBottom", [](const report::ReportObject& o) { return o.Top + o.Height; }},
      {"actionSameWidth", [](const report::ReportObject& o) { return o.Width; }},
      {"actionSameHeight", [](const report::ReportObject& o) { return o.Height; }},
  };
  // The comparisons are made in raw pixel fields, so a tight 1e-6 tolerance is used here.
  for (const auto& c2 : cases) {
    Trigger(c2.action);
    EXPECT_NEAR(c2.edge(b), c2.edge(a), 1e-6) << c2.action;
    EXPECT_NEAR(c2.edge(c), c2.edge(a), 1e-6) << c2.action;
  }
  report::ReportObject* band = report.FindObject(QStringLiteral("PageHeader1"));
  document().SetSelection({&a});
  // Bringing to front makes the object the band's last child, and sending to back makes it the
  // first.
  Trigger("actionBringToFront");
  EXPECT_EQ(band->Children.back().get(), &a);
  Trigger("actionSendToBack");
  EXPECT_EQ(band->Children.front().get(), &a);
  // From the back, Bring Forward moves one place, to index 1. The undo below puts it back at index
  // 0.
  Trigger("actionBringForward");
  EXPECT_EQ(band->Children[1].get(), &a);
  Trigger("actionUndo");
  EXPECT_EQ(band->Children.front().get(), &a);
}

TEST_F(DesignerTest, SavingAndReadingBackGivesTheSameObjects) {
  OpenFront();
  report::MemoView& memo = Memo("MemoCSNY");
  document().SetSelection({&memo});
  window->PropertyPanel()->TextEdit()->setPlainText(QStringLiteral("样例\n两行"));
  window->PropertyPanel()->CommitText();
  // MoveSelection takes millimetres and moves the selected memo by 3 mm.
  canvas()->MoveSelection(3, 0);
  // The click sets the place for the memo and line inserted next, near the bottom of the page.
  QTest::mouseClick(viewport(), Qt::LeftButton, {}, At(QPointF(40, 280)));
  Trigger("actionInsertMemo");
  Trigger("actionInsertLine");

  // The path has no extension, to check that saving adds it.
  const QString path = dir.filePath(QStringLiteral("saved"));
  dialogs.filesToSave.push_back(path);
  Trigger("actionSave");
  EXPECT_FALSE(document().IsModified());
  // Saving takes the document back to unmodified and records the file name with ".fr3" added.
  EXPECT_EQ(document().FileName(), path + QStringLiteral(".fr3")) << "the template extension is added";
  EXPECT_TRUE(report::ReadTemplateFile(path + QStringLiteral(".fr3")) == report);

  // Saving again writes to the same file without asking.
  canvas()->MoveSelection(1, 0);
  // The document now has a file name, so this save uses no dialog, and nothing is queued in
  // filesToSave.
  Trigger("actionSave");
  EXPECT_TRUE(report::ReadTemplateFile(path + QStringLiteral(".fr3")) == report);

  // Opening reads the file into the same report.
  Trigger("actionNew");
  // After a new report, opening the saved file fills the same report object that the fixture
  // checks.
  dialogs.filesToOpen.push_back(path + QStringLiteral(".fr3"));
  Trigger("actionOpen");
  EXPECT_TRUE(report::ReadTemplateFile(path + QStringLiteral(".fr3")) == report);
  EXPECT_FALSE(document().IsModified());
}

// Dialogs that also answer the designer's choice of how to save and record where its template
// dialogs start.
class ChoosingDialogs : public ScriptedDialogs {
 public:
  // Answers to ChooseOne, used from the front. saveStarts records the folder or file each save
  // dialog was suggested to start at.
  std::deque<int> choices;
  QStringList choiceTexts, saveStarts;
  int ChooseOne(QWidget*, const QString&, const QString& text, const QStringList& options, int) override {
    // Each question is recorded as its text followed by its options, separated by "|", so tests
    // can check both the wording and the options offered.
    choiceTexts << text + QStringLiteral("|") + options.join(QLatin1Char('|'));
    // A question with no queued answer is a test failure. Returning -1 then works as cancelling
    // the choice, as the test that queues -1 shows.
    if (choices.empty()) {
      ADD_FAILURE() << "unexpected choice: " << text.toStdString();
      return -1;
    }
    const int answer = choices.front();
    choices.pop_front();
    return answer;
  }
  // The suggested starting path is recorded before the base class supplies the queued file name.
  QString ChooseTemplateToSave(QWidget* parent, const QString& suggested) override {
    saveStarts << suggested;
    return ScriptedDialogs::ChooseTemplateToSave(parent, suggested);
  }
};

// The lines of `a` and `b` that differ, as "-old" / "+new" pairs; one entry when the line counts differ.
QStringList ChangedLines(const QByteArray& a, const QByteArray& b) {
  // Splitting on '\n' leaves a trailing "\r" on each line of a file with CRLF line endings. Both
  // sides are split the same way, so equal lines still compare equal.
  const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
  // When the counts differ, there is no line-by-line pairing, so a single entry describes the
  // mismatch.
  if (la.size() != lb.size()) return {QStringLiteral("line counts %1 and %2").arg(la.size()).arg(lb.size())};
  QStringList out;
  // Each changed line adds two entries, so one changed line gives a list of size 2.
  for (qsizetype i = 0; i < la.size(); ++i) {
    if (la[i] == lb[i]) continue;
    out << QStringLiteral("-") + QString::fromUtf8(la[i]) << QStringLiteral("+") + QString::fromUtf8(lb[i]);
  }
  return out;
}

// The front template filled with the full sample, as the main window's slot holds it when the
// designer is opened on it.
report::Report FilledFront(const QString& file) {
  report::Report front = report::ReadTemplateFile(file);
  report::FillInputs inputs;
  inputs.Record = ReadRecord(FixturePath("full_sample.LRM"));
  // A fixed date keeps the values the fill derives from today the same on every run.
  inputs.Today = rp::EncodeDate(2026, 12, 13);
  report::FillCurrentReport(front, report::ViewMode::Front, inputs);
  return front;
}

// What the fill put into the report (the person's texts and résumé, fonts fitted to them, the
// page's margins) never reaches the file: a save without an edit gives the file back byte for
// byte, and an edit of one attribute changes that attribute alone, in its place.
TEST_F(DesignerTest, ASaveWritesOnlyTheEditsIntoTheTemplateAndNothingTheFillPutIn) {
  const QString file = dir.filePath(QStringLiteral("RMSPBA_A4.fr3"));
  ASSERT_TRUE(QFile::copy(FrontTemplate(), file));
  // The copy is made owner-writable, so the designer can save over it even if the source file was
  // read-only.
  QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
  const QByteArray original = ReadBytes(file);
  // The designer gets the filled report, not the bare template, as the main window would hand it
  // over.
  report = FilledFront(file);
  const QString person = Memo("frxDBDatasetMainA0101").Text;
  ASSERT_FALSE(person.isEmpty());
  ASSERT_TRUE(report != report::ReadTemplateFile(file)) << "the fill changed the report";
  ChoosingDialogs choosing;
  ui::TDesignerWindow designer(report, choosing, file);
  // The names of the objects the fill wrote, and the person's text, are passed to the designer so
  // that its saves can leave that content out of the file.
  designer.SetFilledObjects({QStringLiteral("frxDBDatasetMainA0101"), QStringLiteral("Picture1")}, person);
  EXPECT_EQ(designer.windowTitle(), QStringLiteral("报表设计器 - RMSPBA_A4.fr3"));

  // No edit has been made, so the file gets its original bytes back and no question is asked.
  EXPECT_TRUE(designer.Save());
  EXPECT_EQ(ReadBytes(file), original) << "no edit: the file as it was";
  EXPECT_TRUE(choosing.choiceTexts.isEmpty()) << "the person's texts are not the template's: nothing to ask";

  report::MemoView& memo = Memo("MemoCSNY");
  designer.Document().SetSelection({&memo});
  // A single 2 mm move of one memo is the only edit.
  designer.Canvas()->MoveSelection(2, 0);
  ASSERT_TRUE(designer.Document().IsModified());
  EXPECT_TRUE(designer.Save());
  const QByteArray saved = ReadBytes(file);
  const QStringList changed = ChangedLines(original, saved);
  // One pair of entries means exactly one line of the file changed.
  ASSERT_EQ(changed.size(), 2) << changed.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(changed[0].contains(QStringLiteral("Name=\"MemoCSNY\""))) << changed[0].toStdString();
  const QRegularExpression left(QStringLiteral(" Left=\"[^\"]*\""));
  // mid(1) drops the "-" or "+" prefix. With the Left attribute removed from both lines, the lines
  // must then be equal.
  QString before = changed[0].mid(1), after = changed[1].mid(1);
  EXPECT_NE(before, after);
  EXPECT_EQ(before.replace(left, QString()), after.replace(left, QString())) << "only Left changed";
  // The person's name from the fill must not appear anywhere in the saved bytes.
  EXPECT_FALSE(saved.contains(person.toUtf8()));
  const report::Report back = report::ReadTemplateFile(file);
  EXPECT_NEAR(PxToMm(back.FindObject(QStringLiteral("MemoCSNY"))->Left - memo.Left), 0, kMmTolerance);

  // Undone and saved again: the file as shipped.
  designer.Action("actionUndo")->trigger();
  // After the undo, saving writes the original bytes again, not a rewrite with the same meaning.
  EXPECT_TRUE(designer.Save());
  EXPECT_EQ(ReadBytes(file), original);

  // Save as starts at the template's own file, adds the extension, and writes the same bytes.
  choosing.filesToSave.push_back(dir.filePath(QStringLiteral("copy")));
  EXPECT_TRUE(designer.SaveAs());
  EXPECT_EQ(choosing.saveStarts, QStringList{file});
  EXPECT_EQ(ReadBytes(dir.filePath(QStringLiteral("copy.fr3"))), original);
  EXPECT_EQ(designer.windowTitle(), QStringLiteral("报表设计器 - copy.fr3"));
  EXPECT_TRUE(choosing.choiceTexts.isEmpty());
  designer.Document().UndoStack().setClean();
}

// A report whose template file is not there has nothing to keep apart: saving asks whether to
// leave the person's texts out, which the report in the window keeps either way.
TEST_F(DesignerTest, AReportWithoutItsTemplateFileOffersToLeaveThePersonsTextsOut) {
  const QString file = dir.filePath(QStringLiteral("RMSPBA_A4.fr3"));
  report = report::ReadTemplateFile(FrontTemplate());
  // The memo holds a person's name, as a preview fill would leave it, while no template file
  // exists at `file`.
  Memo("frxDBDatasetMainA0101").Text = QStringLiteral("陈思远");  // as the fill of a preview left it
  ChoosingDialogs choosing;
  ui::TDesignerWindow designer(report, choosing, file);
  // Marks the memo and picture as filled, with the name the fill wrote, so saving can offer to
  // leave them out.
  designer.SetFilledObjects({QStringLiteral("frxDBDatasetMainA0101"), QStringLiteral("Picture1")},
                            QStringLiteral("陈思远"));
  const auto savedName = [&file] {
    return report::ObjectCast<report::MemoView>(*report::ReadTemplateFile(file).FindObject(QStringLiteral("frxDBDatasetMainA0101"))).Text;
  };

  // -1 cancels the question, so Save returns false and no file is written.
  choosing.choices = {-1};
  EXPECT_FALSE(designer.Save()) << "cancelling the choice cancels the save";
  EXPECT_FALSE(QFile::exists(file));

  choosing.choices = {0};
  EXPECT_TRUE(designer.Save());
  // Both saves asked, the cancelled one included, so two questions are recorded.
  ASSERT_EQ(choosing.choiceTexts.size(), 2);
  EXPECT_TRUE(choosing.choiceTexts.back().contains(QStringLiteral("陈思远")))
      << choosing.choiceTexts.back().toStdString();
  // The question names the person and marks one option "（推荐）". Answer 0 leaves the filled texts
  // out of the file.
  EXPECT_TRUE(choosing.choiceTexts.back().contains(QStringLiteral("（推荐）")));
  // The file gets an empty text, while the report in the window still shows the name.
  EXPECT_EQ(savedName(), QString());
  EXPECT_EQ(Memo("frxDBDatasetMainA0101").Text, QStringLiteral("陈思远"));

  // From then on the file is the template: saving again asks nothing and changes nothing.
  const QByteArray first = ReadBytes(file);
  // The file now exists and reads as a template, so a second save asks nothing and writes the same
  // bytes.
  EXPECT_TRUE(designer.Save());
  EXPECT_EQ(choosing.choiceTexts.size(), 2);
  EXPECT_EQ(ReadBytes(file), first);
  // Marked clean, so destroying `designer` at the end of the test does not reach the close
  // question.
  designer.Document().UndoStack().setClean();

  // A file that is no template counts as none: the report is saved over it whole.
  const QString broken = dir.filePath(QStringLiteral("broken.fr3"));
  // A file that is not XML takes the place of a template. The copy is made writable so it can be
  // saved over.
  ASSERT_TRUE(QFile::copy(FixturePath("templates/not_xml.fr3"), broken));
  QFile::setPermissions(broken, QFile::ReadOwner | QFile::WriteOwner);
  // A second window on the same report and dialogs, pointed at the unreadable file.
  ui::TDesignerWindow overBroken(report, choosing, broken);
  overBroken.SetFilledObjects({QStringLiteral("frxDBDatasetMainA0101")}, QStringLiteral("陈思远"));
  choosing.choices = {0};
  EXPECT_TRUE(overBroken.Save());
  // The queued answer is used up, so the unreadable file was treated like a missing one and the
  // question was asked.
  EXPECT_TRUE(choosing.choices.empty());
  EXPECT_TRUE(choosing.errors.isEmpty());
  EXPECT_EQ(report::ObjectCast<report::MemoView>(
                *report::ReadTemplateFile(broken).FindObject(QStringLiteral("frxDBDatasetMainA0101")))
                .Text,
            QString());
}

// The first save over a template of the program keeps the shipped file as Data/原始模板/NAME;
// 恢复默认模板 asks, then brings it back byte for byte, and says so when none was kept.
TEST_F(DesignerTest, TheFirstSaveKeepsTheShippedTemplateAndRestoringBringsItBack) {
  const QString program = dir.filePath(QStringLiteral("program"));
  ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/Data")));
  const QString file = program + QStringLiteral("/Data/RMSPBA_A4.fr3");
  ASSERT_TRUE(QFile::copy(FrontTemplate(), file));
  // The copy is made owner-writable so the saves can replace it.
  QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
  const QByteArray shipped = ReadBytes(file);
  // The backup lies beside the template, in the 原始模板 folder under Data.
  const QString backup = program + QStringLiteral("/Data/原始模板/RMSPBA_A4.fr3");
  report = FilledFront(file);
  ui::TDesignerWindow designer(report, dialogs, file);
  // The program folder is where the designer looks for the Data folder and its backup. The user
  // folder lies elsewhere in the temporary folder.
  designer.SetProgramPaths(report::ProgramPaths::ForFolder(program, dir.filePath(QStringLiteral("user"))));
  QAction* restore = designer.Action("actionRestoreTemplate");
  ASSERT_NE(restore, nullptr);

  // No backup exists yet, so restoring reports one error and asks no question.
  restore->trigger();
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors.front().contains(QStringLiteral("没有找到 RMSPBA_A4.fr3 的原始模板")))
      << dialogs.errors.front().toStdString();
  EXPECT_TRUE(dialogs.questions.isEmpty());

  // Two saves with edits: the backup is written before the first save and is not replaced by the
  // second.
  for (int save = 0; save < 2; ++save) {
    designer.Document().SetSelection({&Memo("MemoAGE")});
    designer.Canvas()->MoveSelection(3, 0);
    ASSERT_TRUE(designer.Save());
    EXPECT_NE(ReadBytes(file), shipped);
    EXPECT_EQ(ReadBytes(backup), shipped) << "kept before the first save, and only then";
  }
  const QByteArray edited = ReadBytes(file);

  // The "no" answer leaves the edited file as it was.
  dialogs.yesNo = {false};
  restore->trigger();
  ASSERT_EQ(dialogs.questions.size(), 1);
  EXPECT_TRUE(dialogs.questions.front().startsWith(QStringLiteral("报表设计器|恢复默认模板会用原始模板替换 RMSPBA_A4.fr3")))
      << dialogs.questions.front().toStdString();
  EXPECT_EQ(ReadBytes(file), edited) << "not confirmed: nothing restored";

  // With "yes", the backup's bytes are copied back and the report in the window is reloaded from
  // the file, which leaves it unmodified.
  dialogs.yesNo = {true};
  restore->trigger();
  EXPECT_EQ(ReadBytes(file), shipped);
  EXPECT_TRUE(report == report::ReadTemplateFile(file)) << "the window shows the shipped template";
  EXPECT_FALSE(designer.Document().IsModified());
  // The only error is still the one from the first, backup-less restore.
  EXPECT_EQ(dialogs.errors.size(), 1);
}

TEST_F(DesignerTest, ASaveThatFailsIsReportedAndTheWindowStaysOpen) {
  OpenFront();
  // With nothing selected, a move changes nothing and adds no undo step.
  canvas()->MoveSelection(1, 0);  // nothing selected: no change
  EXPECT_FALSE(document().IsModified());
  document().SetSelection({&Memo("MemoAGE")});
  canvas()->MoveSelection(1, 0);
  dialogs.saveAnswers.push_back(ui::SaveAnswer::Save);
  // The folder does not exist, so writing fails. The failure is reported and blocks the close.
  dialogs.filesToSave.push_back(dir.filePath(QStringLiteral("no/such/folder/x.fr3")));
  EXPECT_FALSE(window->close());
  EXPECT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(DesignerTest, ClosingWithChangesAsksAndTheReportKeepsTheEditsEitherWay) {
  // One designer is opened for each answer, and each is destroyed at the end of its pass.
  for (ui::SaveAnswer answer : {ui::SaveAnswer::Discard, ui::SaveAnswer::Save, ui::SaveAnswer::Cancel}) {
    OpenFront();
    report::MemoView& memo = Memo("MemoAGE");
    // Left is kept in pixels, and the difference is converted to millimetres below.
    const double left = memo.Left;
    document().SetSelection({&memo});
    canvas()->MoveSelection(2, 0);
    dialogs.questions.clear();
    // Answers are queued per pass. The Save pass also queues a path, because the report has no
    // file name yet.
    dialogs.saveAnswers.push_back(answer);
    const QString path = dir.filePath(QStringLiteral("closing.fr3"));
    QFile::remove(path);
    if (answer == ui::SaveAnswer::Save) dialogs.filesToSave.push_back(path);
    // Ctrl+W closes the designer as the window's close box does.
    QTest::keyClick(window.get(), Qt::Key_W, Qt::ControlModifier);
    // Exactly one question is asked, whatever the answer.
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(dialogs.questions.front(), QStringLiteral("报表已修改，是否保存到文件？"));
    // Only 取消 keeps the window visible. The edit stays in the report for all three answers.
    EXPECT_EQ(window->isVisible(), answer == ui::SaveAnswer::Cancel) << "取消 keeps the designer open";
    EXPECT_NEAR(PxToMm(memo.Left - left), 2, kMmTolerance) << "the report keeps the edit";
    EXPECT_EQ(QFile::exists(path), answer == ui::SaveAnswer::Save);
    if (answer == ui::SaveAnswer::Cancel) {
      EXPECT_TRUE(document().IsModified()) << "after 取消 the edit is still unsaved";
      // After 取消 the document is still modified, so a Discard answer is queued for the close that
      // follows.
      dialogs.saveAnswers.push_back(ui::SaveAnswer::Discard);
      EXPECT_TRUE(window->close());
    }
    window.reset();
  }
  // Without changes nothing is asked.
  OpenFront();
  // With no edit, closing asks nothing.
  dialogs.questions.clear();
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(dialogs.questions.isEmpty());
}

// The exercise of a template author: a title and three framed memos on a new report, saved as
// the front template of a program folder, which the front-page fill then fills.
TEST_F(DesignerTest, ATemplateBuiltFromScratchIsFilledByTheFrontPageFill) {
  Open(report::Report());
  // The report starts empty, and "actionNew" gives it its data page and a printed page.
  Trigger("actionNew");
  const struct {
    const char* name;
    QPointF at;
    double width;
    bool framed;
    const char* text;
  } cells[] = {
      {"Title", {60, 10}, 90, false, "干部任免审批表"},
      {"frxDBDatasetMainA0101", {20, 30}, 40, true, ""},
      {"MemoCSNY", {70, 30}, 40, true, ""},
      {"MemoAGE", {120, 30}, 40, true, ""},
  };
  ui::TDesignerPropertyPanel* panel = window->PropertyPanel();
  // For each cell: click where it goes, insert a memo, rename it, size it, set its text and frame
  // all four sides when asked.
  for (const auto& cell : cells) {
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, At(cell.at));
    Trigger("actionInsertMemo");
    panel->NameEdit()->setText(QString::fromLatin1(cell.name));
    // The names are the ones the front-page fill looks up, so the fill below finds these memos.
    emit panel->NameEdit()->editingFinished();
    panel->findChild<QDoubleSpinBox*>(QStringLiteral("DesignerWidth"))->setValue(cell.width);
    panel->findChild<QDoubleSpinBox*>(QStringLiteral("DesignerHeight"))->setValue(10);
    // The cells the fill writes into start with empty text.
    panel->TextEdit()->setPlainText(QString::fromUtf8(cell.text));
    panel->CommitText();
    if (cell.framed) {
      for (const char* side : {"DesignerFrameLeft", "DesignerFrameTop", "DesignerFrameRight", "DesignerFrameBottom"}) {
        panel->findChild<QCheckBox*>(QString::fromLatin1(side))->setChecked(true);
      }
    }
  }
  EXPECT_TRUE(dialogs.errors.isEmpty());
  // LoadTemplate is given the folder as a prefix ending in "/", and the file name it adds matches
  // the name saved here.
  const QString data = dir.filePath(QStringLiteral("Data"));
  ASSERT_TRUE(QDir().mkpath(data));
  dialogs.filesToSave.push_back(data + QStringLiteral("/RMSPBA_A4.fr3"));
  Trigger("actionSaveAs");

  report::Report front;
  report::TemplateState state;
  report::LoadTemplate(state, front, report::ViewMode::Front, report::Paper::A4, data + QStringLiteral("/"));
  report::FillInputs inputs;
  inputs.Record.Name = rp::Gbk("张三");
  // The fill writes Csny as given. MemoAGE is derived from it and the fixed date, so only its
  // being non-empty is checked.
  inputs.Record.Csny = "1970.05";
  inputs.Today = rp::EncodeDate(2026, 12, 13);
  report::FillCurrentReport(front, report::ViewMode::Front, inputs);
  const auto text = [&front](const char* name) {
    return report::ObjectCast<report::MemoView>(*front.FindObject(QString::fromLatin1(name))).Text;
  };
  // The fill wrote the name into the renamed memo.
  EXPECT_EQ(text("frxDBDatasetMainA0101"), QStringLiteral("张三"));
  EXPECT_EQ(text("MemoCSNY"), QStringLiteral("1970.05"));
  EXPECT_FALSE(text("MemoAGE").isEmpty());
  EXPECT_EQ(text("Title"), QStringLiteral("干部任免审批表"));
  // The four frame boxes set together give Frame::All, and the fill keeps the border.
  EXPECT_EQ(report::ObjectCast<report::MemoView>(*front.FindObject(QStringLiteral("MemoAGE"))).Border.Typ,
            report::Frame::All);
}

}  // namespace
}  // namespace gui_test
