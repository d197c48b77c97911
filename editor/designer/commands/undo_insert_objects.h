#pragma once
// Undo command: new objects put into the report (insert, paste, duplicate). While undone, the
// command owns them; while done, the report does. The parents are not owned and must stay in the
// report while the command is on the stack.

#include <QUndoCommand>

#include <cstddef>
#include <memory>
#include <vector>

#include "report/model/report_object.h"

namespace ui {

struct ObjectInsertion {
  report::ReportObject* Parent = nullptr;
  std::size_t Index = 0;  // position among the parent's children; past the end appends
  std::unique_ptr<report::ReportObject> Object;
};

class TUndoInsertObjects : public QUndoCommand {
 public:
  // The insertions run in their order, so indexes count the objects inserted before them.
  TUndoInsertObjects(const QString& text, std::vector<ObjectInsertion> insertions);

  // The inserted objects, in the order given.
  const std::vector<report::ReportObject*>& Objects() const { return objects_; }

  void redo() override;
  void undo() override;

 private:
  std::vector<ObjectInsertion> insertions_;  // Object is null while the report holds it
  std::vector<report::ReportObject*> objects_;
};

}  // namespace ui
