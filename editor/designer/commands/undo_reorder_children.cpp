/*
 * Captures the holder's current child order at construction. Both redo and undo rebuild Children
 * from a list of raw pointers, moving ownership into a fresh vector.
 */
#include "editor/designer/commands/undo_reorder_children.h"

#include <algorithm>

namespace ui {

TUndoReorderChildren::TUndoReorderChildren(const QString& text, report::ReportObject& holder,
                                           std::vector<report::ReportObject*> order)
    : holder_(holder), after_(std::move(order)) {
  setText(text);
  // The old order is read here, so the command must be made before the children are rearranged.
  for (const auto& child : holder_.Children) before_.push_back(child.get());
}

void TUndoReorderChildren::redo() { Arrange(after_); }
void TUndoReorderChildren::undo() { Arrange(before_); }

void TUndoReorderChildren::Arrange(const std::vector<report::ReportObject*>& order) {
  std::vector<std::unique_ptr<report::ReportObject>> arranged;
  arranged.reserve(holder_.Children.size());
  for (report::ReportObject* object : order) {
    auto it = std::find_if(holder_.Children.begin(), holder_.Children.end(),
                           [object](const auto& c) { return c.get() == object; });
    // A moved-out slot is null, so a pointer listed twice is placed only once.
    if (it != holder_.Children.end() && *it) arranged.push_back(std::move(*it));
  }
  // Children the order does not name keep their relative order after the others.
  for (auto& child : holder_.Children) {
    // Only children not named by the order are still non-null here: the order {C, A} over {A, B,
    // C} gives {C, A, B}.
    if (child) arranged.push_back(std::move(child));
  }
  holder_.Children = std::move(arranged);
}

}  // namespace ui
