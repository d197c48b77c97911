#pragma once
// Undo command: a new page put into the report's page list. While undone the command owns it.
// The report is not owned and must outlive the command.

#include <QUndoCommand>

#include <memory>

#include "report/model/report.h"

namespace ui {

class TUndoInsertPage : public QUndoCommand {
 public:
  // The page goes to `index` of the page list (past the end appends).
  TUndoInsertPage(const QString& text, report::Report& report, int index, std::unique_ptr<report::ReportPage> page);

  report::ReportPage* Page() const { return raw_; }

  void redo() override;
  void undo() override;

 private:
  report::Report& report_;
  int index_;
  std::unique_ptr<report::ReportPage> page_;  // set while undone
  report::ReportPage* raw_;
};

}  // namespace ui
