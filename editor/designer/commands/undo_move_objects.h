#pragma once
// Undo command: new geometry (Left, Top, Width, Height in px) for objects of the report, as a
// move, a resize or an alignment. The objects are not owned and must stay in the report while the
// command is on the stack.

#include <QRectF>
#include <QUndoCommand>

#include <vector>

#include "report/model/report_object.h"

namespace ui {

struct GeometryChange {
  report::ReportObject* Object = nullptr;
  QRectF Before, After;  // px: x Left, y Top, width Width, height Height
};

// The geometry of `object` as a rectangle in px.
inline QRectF GeometryOf(const report::ReportObject& object) {
  return QRectF(object.Left, object.Top, object.Width, object.Height);
}

class TUndoMoveObjects : public QUndoCommand {
 public:
  // `text` names the change in the Edit menu ("移动", "调整大小", ...).
  TUndoMoveObjects(const QString& text, std::vector<GeometryChange> changes);

  void redo() override;
  void undo() override;

 private:
  std::vector<GeometryChange> changes_;
};

}  // namespace ui
