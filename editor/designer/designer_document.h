#pragma once
// What the designer edits: a report it does not own, the undo stack through which every change
// goes, the page shown, the selection and the template file it was last opened from or saved to.
// The report stays a plain value; the designer only holds pointers into it, which stay valid
// because every change goes through the undo stack in order.

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <memory>
#include <vector>

#include "report/model/report.h"

namespace ui {

class TDesignerDocument : public QObject {
  Q_OBJECT
 public:
  // `report` must outlive the document.
  explicit TDesignerDocument(report::Report& report, QObject* parent = nullptr);
  ~TDesignerDocument() override;

  report::Report& Report() { return report_; }
  QUndoStack& UndoStack() { return undoStack_; }
  // Pushes `command` (it runs at once) onto the undo stack.
  void Push(QUndoCommand* command);

  // ---- the page shown: a printable page of the report, or nullptr when it has none
  report::ReportPage* CurrentPage() { return page_; }
  // Its index in the page list, -1 without one.
  int CurrentPageIndex() const;
  void SetCurrentPage(report::ReportPage* page);
  // Indexes of the printable pages, in list order.
  std::vector<int> PrintablePageIndexes() const;

  // ---- selection: objects of the current page (views and bands), in the order they were chosen
  const std::vector<report::ReportObject*>& Selection() const { return selection_; }
  void SetSelection(std::vector<report::ReportObject*> objects);
  void ClearSelection() { SetSelection({}); }
  bool IsSelected(const report::ReportObject* object) const;
  // The selected views (bands and pages left out).
  std::vector<report::ReportObject*> SelectedViews() const;

  // ---- the template file
  const QString& FileName() const { return fileName_; }
  void SetFileName(const QString& fileName);
  // Whether the report differs from what was last opened or saved (the undo stack is not clean).
  bool IsModified() const { return !undoStack_.isClean(); }

  // Replaces the whole report (open, new): the undo stack and the selection are emptied and the
  // first printable page is shown.
  void ReplaceReport(report::Report replacement, const QString& fileName);

  // ---- the tree
  // The object holding `object` in the current report (a page, band or view), or nullptr for a
  // page or an object not in the report.
  report::ReportObject* ParentOf(const report::ReportObject* object);
  // The page of the list that holds `object` (or is it), or nullptr.
  report::ReportPage* PageOf(const report::ReportObject* object);
  // Whether `object` is in the report now.
  bool Contains(const report::ReportObject* object);
  // Another object of the report named `name`, compared without regard to ASCII case as
  // FindObject compares; `except` is not counted.
  bool NameTaken(const QString& name, const report::ReportObject* except = nullptr) const;
  // `prefix` followed by the smallest number from 1 that makes a name no object has.
  QString FreeName(const QString& prefix) const;

 signals:
  // The report changed (an edit, undo, redo, open, new): redraw.
  void Changed();
  void SelectionChanged();
  void PageChanged();
  void FileNameChanged();

 private:
  void AfterChange();
  report::ReportPage* FirstPrintablePage();

  report::Report& report_;
  QUndoStack undoStack_;
  report::ReportPage* page_ = nullptr;
  std::vector<report::ReportObject*> selection_;
  QString fileName_;
};

}  // namespace ui
