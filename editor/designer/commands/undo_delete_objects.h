#pragma once
// Undo command: objects taken out of the report with everything they hold. While done, the command
// owns them; undo puts each back at its old place. The parents are not owned and must stay in the
// report while the command is on the stack.

#include <QUndoCommand>

#include <cstddef>
#include <memory>
#include <vector>

#include "report/model/report_object.h"

namespace ui {

class TUndoDeleteObjects : public QUndoCommand {
 public:
  struct Removal {
    report::ReportObject* Parent = nullptr;
    report::ReportObject* Object = nullptr;
  };
  // Objects held by another object of the list go with it and are not listed on their own.
  TUndoDeleteObjects(const QString& text, const std::vector<Removal>& removals);

  void redo() override;
  void undo() override;

 private:
  struct Entry {
    report::ReportObject* Parent;
    report::ReportObject* Object;
    std::size_t Index;                           // place among the parent's children before the removal
    std::unique_ptr<report::ReportObject> Owned;  // set while removed
  };
  std::vector<Entry> entries_;  // by parent, then by ascending index
};

}  // namespace ui
