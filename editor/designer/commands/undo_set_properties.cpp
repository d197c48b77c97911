/*
 * Redo runs each change's Redo in list order. Undo runs each change's Undo from last to first.
 */
#include "editor/designer/commands/undo_set_properties.h"

namespace ui {

TUndoSetProperties::TUndoSetProperties(const QString& text, std::vector<PropertyChange> changes)
    : changes_(std::move(changes)) {
  setText(text);
}

void TUndoSetProperties::redo() {
  for (const PropertyChange& c : changes_) c.Redo();
}

void TUndoSetProperties::undo() {
  for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) it->Undo();
}

}  // namespace ui
