#pragma once
// Undo command: a new drawing order of the objects one object holds (bring forward, send back).
// The holder is not owned and must stay in the report while the command is on the stack.

#include <QUndoCommand>

#include <vector>

#include "report/model/report_object.h"

namespace ui {

class TUndoReorderChildren : public QUndoCommand {
 public:
  // `order` holds exactly the children of `holder`, in their new order.
  TUndoReorderChildren(const QString& text, report::ReportObject& holder, std::vector<report::ReportObject*> order);

  void redo() override;
  void undo() override;

 private:
  void Arrange(const std::vector<report::ReportObject*>& order);

  report::ReportObject& holder_;
  std::vector<report::ReportObject*> before_, after_;
};

}  // namespace ui
