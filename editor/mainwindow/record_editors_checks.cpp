// The live checks of the year-month fields: 出生年月, 入党时间, 参加工作时间 and the family
// members' 出生年月 are checked as the clerk types, by the rule the fill itself applies: an editor
// is framed red when the printed form would refuse its text, amber when it would print another
// year-month than was typed (or an age outside 0-120), with what will print as the tooltip.
// Nothing typed is changed. The resume's lines are marked where an entry leaves a gap after the
// one before it or overlaps it (resume_line_marks.h).

#include <QLineEdit>
#include <QTextBlock>

#include <optional>

#include "editor/mainwindow/editors.h"
#include "editor/mainwindow/family_grid.h"
#include "editor/mainwindow/field_marks.h"
#include "editor/mainwindow/record_editors.h"
#include "editor/mainwindow/resume_line_marks.h"
#include "form/fill/print_warnings.h"
#include "form/fill/year_month_field.h"
#include "report/model/gbk_text.h"

namespace ui {

namespace {

// The year-month field a record field is printed as, if it is one.
std::optional<report::YearMonthField> YearMonthFieldOf(const std::string& name) {
  if (name == "Csny") return report::YearMonthField::Birth;
  if (name == "RDSJ") return report::YearMonthField::PartyEntry;
  if (name == "GZSJ") return report::YearMonthField::WorkStart;
  return std::nullopt;
}

// The problem of `text` (as typed) in `field`, as the record would store it; empty when none.
TFamilyGrid::CellCheckResult ProblemOf(report::YearMonthField field, const QString& text, int row = 0) {
  const std::string gbk = report::EncodeGbk(text).gbk;
  const report::YearMonthReading reading = report::ReadYearMonthAsPrinted(field, gbk, row);
  if (reading.Verdict == report::YearMonthVerdict::Fine) return {};
  return {QString::fromUtf8(reading.Message),
          reading.Verdict == report::YearMonthVerdict::Misread ? FieldMark::Misread : FieldMark::Refused};
}

int FamilyBirthColumn() {
  for (const rp::FamilyField* f : rp::FamilyFieldsInFileOrder()) {
    if (std::string(f->name) == "CYCSNY") return f->column;
  }
  return -1;
}

}  // namespace

void RecordEditors::ConnectFieldChecks() {
  for (const auto& b : fieldEditors_) {
    const std::optional<report::YearMonthField> field = YearMonthFieldOf(b.field->name);
    if (!field) continue;
    QWidget* editor = b.editor;
    const auto check = [editor, kind = *field] {
      const TFamilyGrid::CellCheckResult result = ProblemOf(kind, OneLineEditorText(editor));
      MarkFieldProblem(editor, result.problem, result.mark);
    };
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      connect(line, &QLineEdit::textChanged, this, check);
    } else if (auto* memo = qobject_cast<TMemoEdit*>(editor)) {
      connect(memo, &TMemoEdit::textChanged, this, check);
    }
    check();
  }
  for (const auto& b : fieldEditors_) {
    if (std::string(b.field->name) != "GZJL") continue;
    if (auto* resume = qobject_cast<QPlainTextEdit*>(b.editor)) {
      resumeMarks_ = new ResumeLineMarks(resume, report::FillingRules::Defaults(), this);
    }
  }
  const int birthColumn = FamilyBirthColumn();
  familyGrid_->SetCellCheck([birthColumn](int col, int row, const QString& text) {
    return col == birthColumn ? ProblemOf(report::YearMonthField::FamilyBirth, text, row)
                              : TFamilyGrid::CellCheckResult{};
  });
}

void RecordEditors::SetFillingRules(const report::FillingRules& rules) {
  if (resumeMarks_) resumeMarks_->SetRules(rules);
}

void RecordEditors::GoToResumeLine(int line) {
  for (const auto& b : fieldEditors_) {
    auto* resume = qobject_cast<QPlainTextEdit*>(b.editor);
    if (std::string(b.field->name) != "GZJL" || !resume) continue;
    QTextBlock block = resume->document()->findBlockByNumber(line - 1);
    if (!block.isValid()) block = resume->document()->lastBlock();
    resume->setTextCursor(QTextCursor(block));
    resume->ensureCursorVisible();
  }
}

}  // namespace ui
