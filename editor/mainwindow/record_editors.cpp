// The record's editors at work: the rules of Enter, tab order and leaving an editor, the copying
// between the document's record and the editors, the appointment matters, the family table's row
// commands, and finding the editor of a field.

#include "editor/mainwindow/record_editors.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>

#include "core/lrm_store_check.h"
#include "editor/dialogs.h"
#include "editor/error_guard.h"
#include "editor/mainwindow/editors.h"
#include "editor/mainwindow/family_grid.h"
#include "editor/mainwindow/one_line_text.h"
#include "editor/mainwindow/named_widget.h"
#include "editor/mainwindow/paper_warnings.h"
#include "editor/mainwindow/photo_box.h"
#include "form/form_document.h"
#include "report/model/gbk_text.h"

namespace ui {

namespace {

void SetEditorText(QWidget* editor, const QString& text) {
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setText(text);
    line->setCursorPosition(0);
    line->setModified(false);
  } else if (auto* combo = qobject_cast<TComboEdit*>(editor)) {
    combo->SetText(text);
    combo->lineEdit()->setCursorPosition(0);
  } else if (auto* memo = qobject_cast<TMemoEdit*>(editor)) {
    memo->SetText(text);
  }
}

// The paragraphs of a text editor, each followed by CR LF; an empty last paragraph is not counted.
QString LinesWithBreaks(const TMemoEdit* edit) {
  QStringList lines = edit->Lines();
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  QString text;
  for (const QString& line : lines) text += line + QStringLiteral("\r\n");
  return text;
}

// Removes characters with codes up to 32 from both ends.
QString TrimControls(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text.at(begin).unicode() <= 32) ++begin;
  while (end > begin && text.at(end - 1).unicode() <= 32) --end;
  return text.mid(begin, end - begin);
}

std::string ToStd(const QString& text) { return text.toUtf8().toStdString(); }

// The text collected from the editor of `field`: a one-line editor's text as it stands (the
// one-line memo's lines joined by CR LF), a multi-line editor's paragraphs each followed by CR LF,
// and for the back tab's texts with characters up to code 32 removed from both ends.
QString CollectedText(const rp::ScalarField& field, QWidget* editor) {
  switch (field.editor) {
    case rp::FieldEditor::Paragraphs:
      return LinesWithBreaks(static_cast<TMemoEdit*>(editor));
    case rp::FieldEditor::TrimmedParagraphs:
      return TrimControls(LinesWithBreaks(static_cast<TMemoEdit*>(editor)));
    default:
      return OneLineEditorText(editor);
  }
}
using report::FromGbk;

std::string ToGbk(const QString& text) { return report::GbkOrQuestionMarks(text); }

std::string FamilyFieldName(const char* column, int row) {
  return std::string(column) + "[" + std::to_string(row) + "]";
}

}  // namespace


// ------------------------------------------------------------------------------ building

RecordEditors::RecordEditors(report::FormDocument& document, Dialogs& dialogs, QWidget* parent)
    : QTabWidget(parent), document_(document), dialogs_(&dialogs) {
  setObjectName(QStringLiteral("bsSkinPageControlEdit"));
  setDocumentMode(true);
  setFont(SongFont(14));
  setLocale(QLocale(QLocale::Chinese, QLocale::China));
  addTab(BuildFrontTab(), QStringLiteral("任免表正面"));
  addTab(BuildBackTab(), QStringLiteral("任免表背面"));
  familyGrid_->WriteHeaderRow();
  ConnectRowCommands();
  RegisterEditorRules();
  ConnectFieldChecks();
  SetUpTabOrder();
  connect(qApp, &QApplication::focusChanged, this, &RecordEditors::OnFocusChanged);
}

RecordEditors::~RecordEditors() {
  // The editors outlive this destructor body; what they and the application signal while they are
  // torn down must not reach these handlers.
  disconnect(qApp, nullptr, this, nullptr);
  for (QObject* child : findChildren<QObject*>()) {
    disconnect(child, nullptr, this, nullptr);
    child->removeEventFilter(this);
  }
}

void RecordEditors::ConnectRowCommands() {
  connect(moveRowUpButton_, &QPushButton::clicked, this, [this] { Guard([this] { MoveFamilyRowUp(); }); });
  connect(moveRowDownButton_, &QPushButton::clicked, this, [this] { Guard([this] { MoveFamilyRowDown(); }); });
  connect(deleteRowButton_, &QPushButton::clicked, this, [this] { Guard([this] { DeleteFamilyRow(); }); });
  connect(insertRowButton_, &QPushButton::clicked, this, [this] { Guard([this] { InsertFamilyRow(); }); });
}

// ------------------------------------------------------------------------------ rules

void RecordEditors::RegisterEditorRules() {
  fieldEditors_.clear();
  for (const rp::ScalarField* field : rp::EditedFields(&rp::ScalarField::showPosition)) {
    auto* editor = findChild<QWidget*>(QString::fromLatin1(field->editorName));
    Q_ASSERT(editor);
    fieldEditors_.push_back({field, editor});
  }

  // Enter moves on like Tab: the one-line editors of the record and the person who filled in the
  // form (in a combo box, its line edit takes the keys).
  std::vector<QWidget*> enterMoves;
  for (const auto& b : fieldEditors_) {
    if (b.field->editor == rp::FieldEditor::Line) enterMoves.push_back(b.editor);
  }
  enterMoves.push_back(fillerEdit_);
  for (QWidget* w : enterMoves) {
    w->setProperty("rosterpadEnterMoves", true);
    w->installEventFilter(this);
    if (auto* combo = qobject_cast<TComboEdit*>(w)) {
      combo->lineEdit()->setProperty("rosterpadEnterMoves", true);
      combo->lineEdit()->installEventFilter(this);
    }
  }

  // The exit rule: leaving a control raises FDataChanged when the control was modified.
  for (const auto& b : fieldEditors_) {
    QWidget* editor = b.editor;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      exitRules_.insert(editor, [line] { return line->isModified(); });
    } else if (auto* combo = qobject_cast<TComboEdit*>(editor)) {
      exitRules_.insert(editor, [combo] { return combo->Modified(); });
    } else if (auto* memo = qobject_cast<TMemoEdit*>(editor)) {
      exitRules_.insert(editor, [memo] { return memo->Modified(); });
    }
  }
  // Every change the clerk makes is told (edited), for the window to keep it for recovery.
  for (const auto& b : fieldEditors_) {
    if (auto* line = qobject_cast<QLineEdit*>(b.editor)) {
      connect(line, &QLineEdit::textEdited, this, &RecordEditors::edited);
    } else if (auto* combo = qobject_cast<TComboEdit*>(b.editor)) {
      connect(combo, &QComboBox::editTextChanged, this, &RecordEditors::edited);
    } else if (auto* memo = qobject_cast<TMemoEdit*>(b.editor)) {
      connect(memo, &TMemoEdit::textChanged, this, &RecordEditors::edited);
    }
  }
  connect(familyGrid_, &QTableWidget::cellChanged, this, &RecordEditors::edited);
  TMemoEdit* opinion = opinionEdit_;
  exitRules_.insert(opinion, [opinion] { return opinion->Modified(); });
  TFamilyGrid* grid = familyGrid_;
  exitRules_.insert(grid, [grid] { return grid->Modified(); });
  // Controls without the rule: leaving them changes nothing.
  for (QWidget* w : std::initializer_list<QWidget*>{fillerEdit_, reasonEdit_, reportDateEdit_}) {
    exitRules_.insert(w, std::function<bool()>());
  }
}

void RecordEditors::SetUpTabOrder() {
  // The record's editors in their tab order, one chain per editing tab; the back tab's chain goes
  // on through the appointment matters and the family box.
  std::vector<std::vector<QWidget*>> chains;
  QWidget* page = nullptr;
  for (const rp::ScalarField* field : rp::EditedFields(&rp::ScalarField::tabPosition)) {
    auto* editor = findChild<QWidget*>(QString::fromLatin1(field->editorName));
    QWidget* editorPage = nullptr;
    for (int i = 0; i < count(); ++i) {
      if (widget(i)->isAncestorOf(editor)) editorPage = widget(i);
    }
    if (chains.empty() || editorPage != page) chains.emplace_back();
    page = editorPage;
    chains.back().push_back(editor);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{fillerEdit_, reportDateEdit_, reasonEdit_, opinionEdit_,
                                                    moveRowUpButton_, moveRowDownButton_, deleteRowButton_,
                                                    insertRowButton_, familyGrid_}) {
    chains.back().push_back(w);
  }
  for (const auto& chain : chains) {
    for (size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
  }
}

// ------------------------------------------------------------------------------ record <-> editors

void RecordEditors::ShowRecord() {
  const rp::TRmspbRecord& record = document_.Record();
  shownTexts_.clear();
  for (const auto& b : fieldEditors_) ShowFieldText(b, FromGbk(record.*(b.field->member)));
  const auto family = rp::FamilyFieldsInFileOrder();
  for (int row = 1; row <= rp::kFamilyRows; ++row) {
    familyGrid_->SetCells(0, row, QString::number(row));
    for (const rp::FamilyField* f : family) {
      ShowFamilyText(*f, row, FromGbk((record.*(f->member))[row - 1]));
    }
  }
  document_.SetUncollected({});
}

void RecordEditors::ShowFieldText(const FieldEditor& editor, const QString& text) {
  SetEditorText(editor.editor, text);
  shownTexts_.insert(QString::fromLatin1(editor.field->name), CollectedText(*editor.field, editor.editor));
}

void RecordEditors::ShowFamilyText(const rp::FamilyField& field, int row, const QString& text) {
  familyGrid_->SetCells(field.column, row, text);
  shownTexts_.insert(QString::fromStdString(FamilyFieldName(field.name, row)), familyGrid_->Cells(field.column, row));
}

void RecordEditors::CollectRecord() {
  if (!document_.IsRecordModified()) return;
  rp::TRmspbRecord record = document_.Record();
  std::vector<rp::StoreProblem> problems;
  // A text that is still the one the record's bytes were shown or collected as keeps those bytes:
  // a field the clerk did not edit is written back as it was read, whatever an editor would make
  // of it. A text that could not be stored whole is encoded again at every collection.
  auto collect = [this, &problems](const std::string& field, const QString& text, std::string& stored) {
    const QString key = QString::fromStdString(field);
    const auto shown = shownTexts_.constFind(key);
    if (shown != shownTexts_.cend() && *shown == text) return;
    const std::size_t problemsBefore = problems.size();
    stored = rp::EncodeFieldText(field, ToStd(text), problems);
    if (problems.size() == problemsBefore) {
      shownTexts_.insert(key, text);
    } else {
      shownTexts_.remove(key);
    }
  };
  for (const auto& b : fieldEditors_) {
    collect(b.field->name, CollectedText(*b.field, b.editor), record.*(b.field->member));
  }
  const auto family = rp::FamilyFieldsInFileOrder();
  for (int row = 1; row <= rp::kFamilyRows; ++row) {
    for (const rp::FamilyField* f : family) {
      collect(FamilyFieldName(f->name, row), familyGrid_->Cells(f->column, row), (record.*(f->member))[row - 1]);
    }
  }
  document_.SetRecord(std::move(record));
  document_.SetUncollected(std::move(problems));
}

// Shows one field of the record again in its editor (after the saving check changed it),
// keeping the editor's modified flag as it was. Family cells never touch the table's flag.
void RecordEditors::ShowRecordField(const std::string& field) {
  for (const auto& b : fieldEditors_) {
    if (field != b.field->name) continue;
    QWidget* editor = b.editor;
    const auto rule = exitRules_.value(editor);
    const bool modified = rule && rule();
    ShowFieldText(b, FromGbk(document_.Record().*(b.field->member)));
    if (modified) {
      if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setModified(true);
      if (auto* combo = qobject_cast<TComboEdit*>(editor)) combo->lineEdit()->setModified(true);
      if (auto* memo = qobject_cast<TMemoEdit*>(editor)) memo->SetModified(true);
    }
    return;
  }
  for (const rp::FamilyField* f : rp::FamilyFieldsInFileOrder()) {
    const std::string prefix = std::string(f->name) + "[";
    if (field.compare(0, prefix.size(), prefix) != 0) continue;
    const int row = std::atoi(field.c_str() + prefix.size());
    if (row >= 1 && row <= rp::kFamilyRows) {
      ShowFamilyText(*f, row, FromGbk((document_.Record().*(f->member))[row - 1]));
    }
    return;
  }
}

// ------------------------------------------------------------------------------ family commands

void RecordEditors::MoveFamilyRowUp() {
  if (familyGrid_->MoveUp()) document_.SetRecordModified(true);
}

void RecordEditors::MoveFamilyRowDown() {
  if (familyGrid_->MoveDown()) document_.SetRecordModified(true);
}

void RecordEditors::DeleteFamilyRow() {
  // A filled row is deleted only when the user says so; an empty one goes at once.
  const int row = familyGrid_->Row();
  if (familyGrid_->RowFilled(row)) {
    const QString who = (familyGrid_->Cells(1, row) + QLatin1Char(' ') + familyGrid_->Cells(2, row)).trimmed();
    const QString text = who.isEmpty() ? QStringLiteral("删除家庭成员第 %1 行？").arg(row)
                                       : QStringLiteral("删除家庭成员第 %1 行“%2”？").arg(row).arg(who);
    if (!dialogs_->AskYesNo(this, QStringLiteral("删除当前行"), text)) return;
  }
  familyGrid_->DeleteRow();
  document_.SetRecordModified(true);
}

void RecordEditors::InsertFamilyRow() {
  familyGrid_->InsertRow();
  document_.SetRecordModified(true);
}

// ------------------------------------------------------------------------------ appointment matters

void RecordEditors::CollectMatters() {
  report::AppointmentMatters matters;
  matters.Reason = ToGbk(reasonEdit_->Text());
  matters.Opinion = ToGbk(opinionEdit_->Lines().join(QStringLiteral("\r\n")));
  matters.FillerName = ToGbk(fillerEdit_->text());
  const QDate date = ReportDate();
  matters.Date = date.isValid() ? rp::EncodeDate(date.year(), date.month(), date.day()) : rp::kEmptyDate;
  document_.SetMatters(std::move(matters));
}

QDate RecordEditors::ReportDate() const { return reportDateEdit_->Date(); }

// ------------------------------------------------------------------------------ going to an editor

QWidget* RecordEditors::EditorOf(const OverflowTarget& target) {
  if (target.field.empty()) {
    // Values of no record field: the appointment matters of the back tab.
    const std::pair<const char*, QWidget*> matters[] = {
        {"MemoNrmLY", reasonEdit_}, {"MemoCBDWYJ", opinionEdit_},
        {"MemoNmrName", fillerEdit_}, {"MemoCBDate", reportDateEdit_}};
    for (const auto& [object, editor] : matters) {
      if (target.object == object) return editor;
    }
    return nullptr;
  }
  for (const rp::FamilyField* f : rp::FamilyFieldsInFileOrder()) {
    const std::string prefix = std::string(f->name) + "[";
    if (target.field.compare(0, prefix.size(), prefix) != 0) continue;
    // Entry k of the form is the table's row k - 1 (the header is not a row of the table).
    const int entry = std::atoi(target.field.c_str() + prefix.size());
    familyGrid_->setCurrentCell(entry - 1, f->column);
    return familyGrid_;
  }
  for (const auto& b : fieldEditors_) {
    if (target.field == b.field->name) return b.editor;
  }
  return nullptr;
}

void RecordEditors::FocusEditor(QWidget* editor) {
  for (int i = 0; i < count(); ++i) {
    if (widget(i)->isAncestorOf(editor)) setCurrentIndex(i);
  }
  editor->setFocus(Qt::OtherFocusReason);
}

// ------------------------------------------------------------------------------ focus and keys

QWidget* RecordEditors::ControlOf(QWidget* widget) const {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (exitRules_.contains(w)) return w;
    if (w == this) break;
  }
  return widget;
}

void RecordEditors::ApplyExitRule(QWidget* control) {
  const auto rule = exitRules_.value(control);
  if (rule && !document_.IsRecordModified()) document_.SetRecordModified(rule());
}

void RecordEditors::MarkFocusedEdit() { ApplyExitRule(activeControl_); }

void RecordEditors::LeaveFocusedControl() {
  if (activeControl_ == familyGrid_) familyGrid_->CommitOpenEdit();  // a cell's text still being typed
  ApplyExitRule(activeControl_);
}

void RecordEditors::TakePendingEdit() {
  LeaveFocusedControl();
  CollectRecord();
}

void RecordEditors::ClearModifiedFlags() {
  for (auto rule = exitRules_.cbegin(); rule != exitRules_.cend(); ++rule) {
    QWidget* control = rule.key();
    if (auto* line = qobject_cast<QLineEdit*>(control)) line->setModified(false);
    if (auto* combo = qobject_cast<TComboEdit*>(control)) combo->ClearModified();
    if (auto* memo = qobject_cast<TMemoEdit*>(control)) memo->SetModified(false);
    if (auto* grid = qobject_cast<TFamilyGrid*>(control)) grid->ClearModified();
  }
}

void RecordEditors::OnFocusChanged(QWidget*, QWidget* now) {
  // Focus moving into another window (a dialog, a drop-down) is not leaving the control: the
  // focus comes back to it.
  if (!now || now->window() != window()) return;
  QWidget* control = ControlOf(now);
  if (control == activeControl_) return;
  QWidget* left = activeControl_;
  activeControl_ = control;
  if (left) Guard([this, left] { ApplyExitRule(left); });
}

bool RecordEditors::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !(key->modifiers() & Qt::ControlModifier) && watched->property("rosterpadEnterMoves").toBool()) {
      focusNextPrevChild(true);  // as Tab would
      return true;
    }
  }
  return QTabWidget::eventFilter(watched, event);
}

void RecordEditors::FitPhotoPanel() { photoPanel_->setFixedWidth(photoPanel_->height() * 4 / 5); }

template <typename Body>
void RecordEditors::Guard(Body&& body) {
  RunGuarded(*dialogs_, this, std::forward<Body>(body));
}

}  // namespace ui
