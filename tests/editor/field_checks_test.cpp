// The live checks of the year-month fields: a text the printed form would refuse is framed in red
// with a hint naming the expected form, a text it would print as another year-month (or with an
// age outside 0-120) in amber with what will print, while the text itself is kept and saved as
// typed.

#include <QLineEdit>
#include <QPushButton>

#include "core/clock.h"
#include "editor/mainwindow/editors.h"
#include "editor/mainwindow/family_grid.h"
#include "editor/mainwindow/field_marks.h"
#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

// True when the image has the frame's red at (x, y).
bool IsRed(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  return c.red() > 150 && c.green() < 80 && c.blue() < 80;
}

// True when the image has the amber of a misread value at (x, y).
bool IsAmber(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  return c.red() > 200 && c.green() > 120 && c.green() < 190 && c.blue() < 60;
}

// True when `widget` shows a red line along the middle of its left edge.
bool HasRedFrame(QWidget* widget) {
  const QImage image = widget->grab().toImage();
  return IsRed(image, 1, image.height() / 2);
}

bool HasAmberFrame(QWidget* widget) {
  const QImage image = widget->grab().toImage();
  return IsAmber(image, 1, image.height() / 2);
}

int BirthColumn() {
  for (const rp::FamilyField* f : rp::FamilyFieldsInFileOrder()) {
    if (std::string(f->name) == "CYCSNY") return f->column;
  }
  return -1;
}

class FieldChecksTest : public MainFormTest {
 protected:
  QString OpenSample() {
    const QString path = CopyFixture("full_sample.LRM", QStringLiteral("sample.LRM"));
    form->OpenDocument(path);
    return path;
  }
  // Replaces the text of the one-line editor `name` by typing `text`.
  QWidget* Retype(const char* name, const QString& text) {
    QWidget* editor = Find<QWidget>(name);
    Focus(editor);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
    if (auto* memo = qobject_cast<ui::TMemoEdit*>(editor)) memo->selectAll();
    TypeText(QApplication::focusWidget(), text);
    return editor;
  }
  // Types `text` into the family cell (column, row) through its cell editor and ends the edit.
  // The cell editor's problem while it was still open is kept in `whileTyping`.
  void TypeIntoCell(ui::TFamilyGrid* grid, int col, int row, const QString& text, QString* whileTyping = nullptr) {
    Focus(grid);
    grid->setCurrentCell(row - 1, col);
    QTest::keyClick(grid, Qt::Key_F2);
    QApplication::processEvents();
    auto* cellEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(cellEditor, nullptr);
    cellEditor->selectAll();
    TypeText(cellEditor, text);
    if (whileTyping) *whileTyping = ui::FieldProblem(cellEditor);
    QTest::keyClick(cellEditor, Qt::Key_Return);
    QApplication::processEvents();
  }
};

struct EditorCase {
  const char* editor;
  const char* text;
  const char* problem;  // empty: accepted by the printed form
  std::string rp::TRmspbRecord::*member;
};

const char kBirthHint[] = "出生年月：应填写为 年.月，例如 1985.03";

TEST_F(FieldChecksTest, YearMonthEditorsAreFramedWithAHintAndKeepWhatWasTyped) {
  const EditorCase cases[] = {
      {"cxTextEditCsny", "1968年5月", kBirthHint, &rp::TRmspbRecord::Csny},
      {"cxTextEditCsny", "不详", kBirthHint, &rp::TRmspbRecord::Csny},
      {"cxTextEditCsny", "1968.05", "", &rp::TRmspbRecord::Csny},
      {"cxTextEditCsny", "196805", "", &rp::TRmspbRecord::Csny},
      {"cxTextEditGZSJ", "不详", "参加工作时间：应填写为 年.月，例如 1985.03", &rp::TRmspbRecord::GZSJ},
      {"cxTextEditGZSJ", "1990.07", "", &rp::TRmspbRecord::GZSJ},
      {"cxMemoRDSJ", "不详", "入党时间：应填写为 年.月，例如 1985.03", &rp::TRmspbRecord::RDSJ},
      // Longer than 6 bytes: the party entry is printed as written.
      {"cxMemoRDSJ", "1990年7月", "", &rp::TRmspbRecord::RDSJ},
  };
  const QString path = OpenSample();
  for (const EditorCase& c : cases) {
    SCOPED_TRACE(std::string(c.editor) + " " + c.text);
    QWidget* editor = Retype(c.editor, QString::fromUtf8(c.text));
    const QString problem = QString::fromUtf8(c.problem);
    EXPECT_EQ(ui::FieldProblem(editor), problem);
    EXPECT_EQ(editor->toolTip(), problem);
    EXPECT_EQ(HasRedFrame(editor), !problem.isEmpty());
    Click(Find<QPushButton>("bsSkinButtonSave"));
    EXPECT_EQ(ReadRecord(path).*(c.member), rp::Gbk(c.text)) << "the file keeps the text as typed";
    EXPECT_TRUE(dialogs->errors.isEmpty()) << U8(dialogs->errors.join(QLatin1Char('\n')));
  }
}

struct MisreadCase {
  const char* editor;
  const char* text;
  const char* tooltip;  // empty: printed as typed
  std::string rp::TRmspbRecord::*member;
};

TEST_F(FieldChecksTest, MisreadYearMonthsAreFramedAmberWithWhatWillPrint) {
  const rp::ScopedToday today(rp::EncodeDate(2026, 12, 14));
  const MisreadCase cases[] = {
      {"cxTextEditCsny", "1968-05", "将打印为 1968.01（请写作 1968.05）", &rp::TRmspbRecord::Csny},
      {"cxTextEditCsny", "1940", "将打印为 2019.01（请写作 1940.01）", &rp::TRmspbRecord::Csny},
      {"cxTextEditCsny", "85.03", "将打印为 1985.03，年龄 1941 岁（请写作 1985.03）", &rp::TRmspbRecord::Csny},
      {"cxTextEditCsny", "1985.13", "将打印为 1985.01（请写作 年.月，例如 1985.03）", &rp::TRmspbRecord::Csny},
      {"cxTextEditCsny", "2030.05", "将打印为 2030.05，年龄 -4 岁（请写作 2030.05）", &rp::TRmspbRecord::Csny},
      {"cxTextEditCsny", "1985.6", "", &rp::TRmspbRecord::Csny},  // zero padding is no misreading
      {"cxTextEditGZSJ", "1990-07", "将打印为 1990.01（请写作 1990.07）", &rp::TRmspbRecord::GZSJ},
      {"cxMemoRDSJ", "1971-6", "将打印为 1971.01（请写作 1971.06）", &rp::TRmspbRecord::RDSJ},
  };
  const QString path = OpenSample();
  for (const MisreadCase& c : cases) {
    SCOPED_TRACE(std::string(c.editor) + " " + c.text);
    QWidget* editor = Retype(c.editor, QString::fromUtf8(c.text));
    const QString tooltip = QString::fromUtf8(c.tooltip);
    EXPECT_EQ(ui::FieldProblem(editor), tooltip);
    EXPECT_EQ(editor->toolTip(), tooltip);
    EXPECT_EQ(HasAmberFrame(editor), !tooltip.isEmpty());
    EXPECT_FALSE(HasRedFrame(editor));
    Click(Find<QPushButton>("bsSkinButtonSave"));
    EXPECT_EQ(ReadRecord(path).*(c.member), rp::Gbk(c.text)) << "the file keeps the text as typed";
  }
  // A family member's birth in a printed row gets the same amber mark.
  auto* grid = Find<ui::TFamilyGrid>("AdvStringGrid1");
  const int col = BirthColumn();
  QString whileTyping;
  TypeIntoCell(grid, col, 2, QStringLiteral("1968-05"), &whileTyping);
  EXPECT_EQ(whileTyping, QStringLiteral("将打印为 1968.01（请写作 1968.05）"));
  EXPECT_EQ(grid->CellProblem(col, 2), whileTyping);
  EXPECT_EQ(grid->CellMark(col, 2), ui::FieldMark::Misread);
  const QRect cell = grid->visualItemRect(grid->item(1, col));
  EXPECT_TRUE(IsAmber(grid->viewport()->grab().toImage(), cell.left() + 1, cell.center().y()));
}

TEST_F(FieldChecksTest, AnOpenedFormIsMarkedAtOnceAndAnEmptyDateIsNoProblem) {
  rp::TRmspbRecord record;
  record.Name = rp::Gbk("张三");
  record.Csny = rp::Gbk("不详");
  form->OpenDocument(WriteDocument(QStringLiteral("unknown.LRM"), record));
  EXPECT_EQ(ui::FieldProblem(Find<QWidget>("cxTextEditCsny")), QString::fromUtf8(kBirthHint));
  EXPECT_TRUE(ui::FieldProblem(Find<QWidget>("cxTextEditGZSJ")).isEmpty()) << "empty";
  EXPECT_TRUE(ui::FieldProblem(Find<QWidget>("cxMemoRDSJ")).isEmpty()) << "empty";
  EXPECT_TRUE(ui::FieldProblem(Find<QWidget>("cxTextEditName")).isEmpty()) << "not a date";
}

TEST_F(FieldChecksTest, FamilyBirthCellsAreFramedWhileTypedAndAfterwardsInThePrintedRows) {
  const QString path = OpenSample();
  auto* grid = Find<ui::TFamilyGrid>("AdvStringGrid1");
  const int col = BirthColumn();
  const QString hint3 = QStringLiteral("家庭成员第 3 行的出生日期：应填写为 年.月，例如 1985.03");

  QString whileTyping;
  TypeIntoCell(grid, col, 3, QStringLiteral("不详"), &whileTyping);
  EXPECT_EQ(whileTyping, hint3) << "the cell editor is marked as the text is typed";
  EXPECT_EQ(grid->CellProblem(col, 3), hint3);
  EXPECT_EQ(grid->item(2, col)->toolTip(), hint3);
  const QRect cell = grid->visualItemRect(grid->item(2, col));
  const QImage view = grid->viewport()->grab().toImage();
  EXPECT_TRUE(IsRed(view, cell.left() + 1, cell.center().y())) << "a red frame around the cell";

  TypeIntoCell(grid, col, 4, QStringLiteral("1968年5月"), &whileTyping);
  EXPECT_FALSE(whileTyping.isEmpty());
  EXPECT_FALSE(grid->CellProblem(col, 4).isEmpty());
  TypeIntoCell(grid, col, 4, QStringLiteral("1968.05"), &whileTyping);
  EXPECT_TRUE(whileTyping.isEmpty());
  EXPECT_TRUE(grid->CellProblem(col, 4).isEmpty()) << "corrected: the mark goes";
  TypeIntoCell(grid, col, 5, QStringLiteral("196805"));
  EXPECT_TRUE(grid->CellProblem(col, 5).isEmpty());
  const QRect fine = grid->visualItemRect(grid->item(4, col));
  EXPECT_FALSE(IsRed(grid->viewport()->grab().toImage(), fine.left() + 1, fine.center().y()));
  EXPECT_TRUE(grid->CellProblem(col - 1, 3).isEmpty()) << "other columns are never checked";

  // Row 10 reaches no printed page, so it is not marked until a row command moves it to row 9.
  grid->SetCells(col, 10, QStringLiteral("不详"));
  EXPECT_TRUE(grid->CellProblem(col, 10).isEmpty());
  grid->SetRow(10);
  Click(Find<QPushButton>("bsSkinButtonUP"));
  EXPECT_FALSE(grid->CellProblem(col, 9).isEmpty());

  Click(Find<QPushButton>("bsSkinButtonSave"));
  const rp::TRmspbRecord saved = ReadRecord(path);
  EXPECT_EQ(saved.CYCSNY[2], rp::Gbk("不详")) << "the file keeps the text as typed";
  EXPECT_EQ(saved.CYCSNY[8], rp::Gbk("不详"));
  EXPECT_TRUE(dialogs->errors.isEmpty()) << U8(dialogs->errors.join(QLatin1Char('\n')));
}

}  // namespace
}  // namespace gui_test
