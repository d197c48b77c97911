/*
 * Redo finds the page by its pointer, remembers its current index and takes ownership out of the
 * page list. Undo reinserts the page at that index, clamped to the list's current length, and does
 * nothing if redo found no page.
 */
#include "editor/designer/commands/undo_delete_page.h"

#include <algorithm>

namespace ui {

TUndoDeletePage::TUndoDeletePage(const QString& text, report::Report& report, report::ReportPage* page)
    : report_(report), raw_(page) {
  setText(text);
}

void TUndoDeletePage::redo() {
  auto it = std::find_if(report_.Pages.begin(), report_.Pages.end(), [this](const auto& p) { return p.get() == raw_; });
  if (it == report_.Pages.end()) return;
  index_ = int(it - report_.Pages.begin());
  page_ = std::move(*it);
  report_.Pages.erase(it);
}

void TUndoDeletePage::undo() {
  if (!page_) return;
  const int at = std::clamp(index_, 0, report_.PageCount());
  report_.Pages.insert(report_.Pages.begin() + at, std::move(page_));
}

}  // namespace ui
