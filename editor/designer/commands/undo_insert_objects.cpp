/*
 * Keeps the raw pointers of the new objects so undo can find them while the report owns them. Redo
 * inserts the objects in list order; undo removes them in reverse order and takes ownership back.
 */
#include "editor/designer/commands/undo_insert_objects.h"

#include <algorithm>

namespace ui {

TUndoInsertObjects::TUndoInsertObjects(const QString& text, std::vector<ObjectInsertion> insertions)
    : insertions_(std::move(insertions)) {
  setText(text);
  for (const ObjectInsertion& i : insertions_) objects_.push_back(i.Object.get());
}

void TUndoInsertObjects::redo() {
  for (std::size_t n = 0; n < insertions_.size(); ++n) {
    ObjectInsertion& i = insertions_[n];
    auto& children = i.Parent->Children;
    // A past-the-end index appends: index 5 in a list of 2 children lands at 2.
    const std::size_t at = std::min(i.Index, children.size());
    children.insert(children.begin() + std::ptrdiff_t(at), std::move(i.Object));
  }
}

void TUndoInsertObjects::undo() {
  // Last insertion first, so the inserts are taken out in the opposite order to the one they were
  // made in.
  for (std::size_t n = insertions_.size(); n-- > 0;) {
    ObjectInsertion& i = insertions_[n];
    auto& children = i.Parent->Children;
    auto it = std::find_if(children.begin(), children.end(),
                           [this, n](const auto& child) { return child.get() == objects_[n]; });
    if (it == children.end()) continue;
    i.Object = std::move(*it);
    children.erase(it);
  }
}

}  // namespace ui
