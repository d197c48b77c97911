/*
 * Holds the new page until redo moves it into the page list at the clamped index. Undo finds the
 * page by the pointer kept at construction and takes it back.
 */
#include "editor/designer/commands/undo_insert_page.h"

#include <algorithm>

namespace ui {

// raw_ reads page_ after page_ is set, which holds only while page_ is declared before raw_.
TUndoInsertPage::TUndoInsertPage(const QString& text, report::Report& report, int index,
                                 std::unique_ptr<report::ReportPage> page)
    : report_(report), index_(index), page_(std::move(page)), raw_(page_.get()) {
  setText(text);
}

void TUndoInsertPage::redo() {
  if (!page_) return;
  const int at = std::clamp(index_, 0, report_.PageCount());
  report_.Pages.insert(report_.Pages.begin() + at, std::move(page_));
}

void TUndoInsertPage::undo() {
  auto it = std::find_if(report_.Pages.begin(), report_.Pages.end(), [this](const auto& p) { return p.get() == raw_; });
  if (it == report_.Pages.end()) return;
  page_ = std::move(*it);
  report_.Pages.erase(it);
}

}  // namespace ui
