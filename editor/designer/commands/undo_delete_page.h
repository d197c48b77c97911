#pragma once
// Undo command: a page taken out of the report's page list with everything on it. While done the
// command owns it; undo puts it back at its old place. The report is not owned and must outlive
// the command.

#include <QUndoCommand>

#include <memory>

#include "report/model/report.h"

namespace ui {

class TUndoDeletePage : public QUndoCommand {
 public:
  TUndoDeletePage(const QString& text, report::Report& report, report::ReportPage* page);

  void redo() override;
  void undo() override;

 private:
  report::Report& report_;
  report::ReportPage* raw_;
  int index_ = 0;
  std::unique_ptr<report::ReportPage> page_;  // set while done
};

}  // namespace ui
