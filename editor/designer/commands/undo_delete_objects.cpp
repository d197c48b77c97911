/*
 * Records, at construction, each object's parent and its index among the parent's children,
 * leaving out objects held by another listed object. Redo detaches each object and keeps ownership
 * of it. Undo reinserts the objects by ascending index per parent, so each lands back where it
 * was.
 */
#include "editor/designer/commands/undo_delete_objects.h"

#include <algorithm>

namespace ui {

namespace {

// Searches the whole subtree of `holder`, not only its direct children, so a grandchild of a
// listed object also counts as held.
bool Holds(const report::ReportObject& holder, const report::ReportObject* object) {
  for (const auto& child : holder.Children) {
    if (child.get() == object || Holds(*child, object)) return true;
  }
  return false;
}

}  // namespace

TUndoDeleteObjects::TUndoDeleteObjects(const QString& text, const std::vector<Removal>& removals) {
  setText(text);
  for (const Removal& r : removals) {
    const bool held = std::any_of(removals.begin(), removals.end(),
                                  [&r](const Removal& other) { return other.Object != r.Object && Holds(*other.Object, r.Object); });
    // A removal without a parent, or one held by another listed object, gets no entry; a held
    // object leaves with its holder.
    if (held || !r.Parent) continue;
    const auto& children = r.Parent->Children;
    auto it = std::find_if(children.begin(), children.end(), [&r](const auto& c) { return c.get() == r.Object; });
    // An object that is not among its parent's children is skipped.
    if (it == children.end()) continue;
    entries_.push_back(Entry{r.Parent, r.Object, std::size_t(it - children.begin()), nullptr});
  }
  // Sorting by parent, then by index, gives undo its order: indexes 1 and 3 of one parent are put
  // back at 1 and then at 3, and each regains its old place.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.Parent != b.Parent ? std::less<report::ReportObject*>()(a.Parent, b.Parent) : a.Index < b.Index;
  });
}

void TUndoDeleteObjects::redo() {
  for (Entry& e : entries_) {
    auto& children = e.Parent->Children;
    auto it = std::find_if(children.begin(), children.end(), [&e](const auto& c) { return c.get() == e.Object; });
    // An object already gone from its parent leaves Owned null, so undo skips this entry.
    if (it == children.end()) continue;
    e.Owned = std::move(*it);
    children.erase(it);
  }
}

void TUndoDeleteObjects::undo() {
  // Ascending indexes per parent give every object back its old place.
  for (Entry& e : entries_) {
    if (!e.Owned) continue;
    auto& children = e.Parent->Children;
    // Clamped so that an index past the current end appends.
    const std::size_t at = std::min(e.Index, children.size());
    children.insert(children.begin() + std::ptrdiff_t(at), std::move(e.Owned));
  }
}

}  // namespace ui
