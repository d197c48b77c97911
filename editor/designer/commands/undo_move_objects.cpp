/*
 * Redo writes each change's After rectangle into its object's Left, Top, Width and Height, in px;
 * undo writes its Before rectangle. Both go through the list in order.
 */
#include "editor/designer/commands/undo_move_objects.h"

namespace ui {

namespace {

void Apply(report::ReportObject& object, const QRectF& rect) {
  object.Left = rect.x();
  object.Top = rect.y();
  object.Width = rect.width();
  object.Height = rect.height();
}

}  // namespace

TUndoMoveObjects::TUndoMoveObjects(const QString& text, std::vector<GeometryChange> changes)
    : changes_(std::move(changes)) {
  setText(text);
}

void TUndoMoveObjects::redo() {
  for (const GeometryChange& c : changes_) Apply(*c.Object, c.After);
}

void TUndoMoveObjects::undo() {
  for (const GeometryChange& c : changes_) Apply(*c.Object, c.Before);
}

}  // namespace ui
