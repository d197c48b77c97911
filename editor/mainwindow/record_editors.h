#pragma once
// The editors of the record: the two editing tabs (任免表正面, 任免表背面) with the record's fields,
// the photo, the appointment matters and the family table with its row commands. They copy the
// document's record into the editors and back, keep the live checks of the year-month fields, and
// apply the exit rule: leaving an editor the clerk changed marks the document's record modified.
// The window around them keeps the commands; it finds each editor by its objectName.

#include <QHash>
#include <QTabWidget>

#include <functional>
#include <string>
#include <vector>

#include "core/rmspb_record.h"

class QFrame;
class QLineEdit;
class QPushButton;

namespace report {
class FormDocument;
struct FillingRules;
}

namespace ui {

class Dialogs;
class TComboEdit;
class TDateEdit;
class TFamilyGrid;
class TMemoEdit;
class TPhotoBox;
class ResumeLineMarks;
struct OverflowTarget;

class RecordEditors : public QTabWidget {
  Q_OBJECT
 public:
  // Builds the tabs for `document`, which must outlive them. `dialogs` asks before a filled family
  // row is deleted and shows what a row command raises; it must outlive the editors or be replaced
  // through SetDialogs first.
  RecordEditors(report::FormDocument& document, Dialogs& dialogs, QWidget* parent = nullptr);
  ~RecordEditors() override;

  void SetDialogs(Dialogs& dialogs) { dialogs_ = &dialogs; }

  // Shows the document's record in the editors (each editor unmodified, the family table's undo
  // history started afresh) and forgets the problems of the last collection.
  void ShowRecord();
  // When the document's record is modified, writes the editors' texts into it, with what could
  // not be stored as GBK left as the document's uncollected problems. Otherwise does nothing. A
  // field whose editor still shows what ShowRecord put there keeps its bytes as they were read.
  void CollectRecord();
  // Shows one field of the record again (after the save's check replaced characters in it), with
  // the editor's modified flag kept. `field` is a record field's name or "NAME[row]" of the family.
  void ShowRecordField(const std::string& field);
  // Hands the appointment matters (reason, opinion, filler, report date) to the document.
  void CollectMatters();

  // Runs the exit rule of the control that has the focus, as if it were left now (before the
  // window closes or asks to save).
  void LeaveFocusedControl();
  // Runs the exit rule of the focused control without ending what is being typed there (a family
  // cell's open editor stays open): a text the clerk changed marks the record modified.
  void MarkFocusedEdit();
  // The pending edit taken into the record: LeaveFocusedControl, then CollectRecord. What the
  // editors show is then what a save, a fill or a print reads.
  void TakePendingEdit();
  // After the record was saved: every editor's modified flag is cleared, so that leaving an editor
  // edited before the save does not mark the record modified again; a later edit sets it anew.
  void ClearModifiedFlags();

  // The editor of what `target` shows (the family table with its cell made current); null when no
  // editor shows it.
  QWidget* EditorOf(const OverflowTarget& target);
  // Makes the tab that holds `editor` current and gives `editor` the focus.
  void FocusEditor(QWidget* editor);
  // Puts the cursor at the start of 1-based `line` of the resume (the last line when there are
  // fewer) and scrolls it into view; the focus is left where it is.
  void GoToResumeLine(int line);

  // The filling rules by which the resume's lines are marked as they are typed (the defaults
  // until set; record_editors_checks.cpp).
  void SetFillingRules(const report::FillingRules& rules);
  ResumeLineMarks* ResumeMarks() const { return resumeMarks_; }

  // The photo's frame is made 4:5 of its height (once the tab has its size).
  void FitPhotoPanel();

  TPhotoBox* PhotoBox() const { return photoBox_; }
  TFamilyGrid* FamilyGrid() const { return familyGrid_; }
  QDate ReportDate() const;

  // ---- the family table's row commands (a change marks the record modified)
  void MoveFamilyRowUp();
  void MoveFamilyRowDown();
  // A filled row is deleted only when the clerk says so; an empty one goes at once.
  void DeleteFamilyRow();
  void InsertFamilyRow();

 signals:
  // The clerk changed the text of an editor, a family cell or a row (also while still typing).
  void edited();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // building (record_editors_tabs.cpp)
  QWidget* BuildFrontTab();
  void BuildPhotoPanel(QWidget* basic);
  QWidget* BuildBackTab();
  QWidget* BuildAppointmentBox();
  QWidget* BuildFamilyBox();
  // rules (record_editors.cpp)
  void ConnectRowCommands();
  void RegisterEditorRules();
  void SetUpTabOrder();
  // The year-month editors and the family table's birth column are checked as the clerk types
  // (record_editors_checks.cpp): a text the fill would refuse is framed in red with a hint.
  void ConnectFieldChecks();
  // record <-> editors: shows a text and remembers it as shown (record_editors.cpp)
  struct FieldEditor;
  void ShowFieldText(const FieldEditor& editor, const QString& text);
  void ShowFamilyText(const rp::FamilyField& field, int row, const QString& text);
  // exit rule: the control that holds the focus, and what to do when the focus leaves it
  void OnFocusChanged(QWidget* old, QWidget* now);
  QWidget* ControlOf(QWidget* widget) const;
  void ApplyExitRule(QWidget* control);
  template <typename Body>
  void Guard(Body&& body);

  report::FormDocument& document_;
  Dialogs* dialogs_;

  // The editors of the record's fields, in the order they are shown and collected.
  struct FieldEditor {
    const rp::ScalarField* field;
    QWidget* editor;
  };
  std::vector<FieldEditor> fieldEditors_;
  // The text each field's bytes in the record stand for, by the field's name ("Name", "CYXM[3]"):
  // as ShowRecord or ShowRecordField showed it (as the editor gives it back) or CollectRecord
  // stored it.
  QHash<QString, QString> shownTexts_;
  QHash<QWidget*, std::function<bool()>> exitRules_;  // null function: a control without the rule
  QWidget* activeControl_ = nullptr;

  QFrame* photoPanel_ = nullptr;
  TPhotoBox* photoBox_ = nullptr;
  TComboEdit* reasonEdit_ = nullptr;
  QLineEdit* fillerEdit_ = nullptr;
  TDateEdit* reportDateEdit_ = nullptr;
  TMemoEdit* opinionEdit_ = nullptr;
  QPushButton* moveRowUpButton_ = nullptr;
  QPushButton* moveRowDownButton_ = nullptr;
  QPushButton* deleteRowButton_ = nullptr;
  QPushButton* insertRowButton_ = nullptr;
  TFamilyGrid* familyGrid_ = nullptr;
  ResumeLineMarks* resumeMarks_ = nullptr;
};

}  // namespace ui
