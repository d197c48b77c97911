/*
 * Holds the designer's shared editing state around a report it only references: the page shown,
 * the selection, the file name and the undo stack. Walk and WalkReport visit the object tree in
 * pre-order and let the visitor stop early; ParentOf, PageOf, Contains and NameTaken are all built
 * on them. Every push, undo or redo moves the stack's index, which runs AfterChange; that drops
 * selected objects no longer in the report, moves to a printable page if the shown one is gone,
 * and then signals the view.
 */
#include "editor/designer/designer_document.h"

#include <algorithm>
#include <functional>

#include "report/model/report_page.h"

namespace ui {

namespace {

// Calls `visit` on every object of the report, each before its children; stops when it returns true.
bool Walk(report::ReportObject& object, const std::function<bool(report::ReportObject&, report::ReportObject*)>& visit,
          report::ReportObject* parent) {
  // Pages are visited with a null parent, so ParentOf gives nullptr for a page.
  if (visit(object, parent)) return true;
  for (auto& child : object.Children) {
    if (Walk(*child, visit, &object)) return true;
  }
  return false;
}

bool WalkReport(report::Report& report,
                const std::function<bool(report::ReportObject&, report::ReportObject*)>& visit) {
  for (auto& page : report.Pages) {
    if (Walk(*page, visit, nullptr)) return true;
  }
  return false;
}

}  // namespace

TDesignerDocument::TDesignerDocument(report::Report& report, QObject* parent) : QObject(parent), report_(report) {
  page_ = FirstPrintablePage();
  // Connected once here, so AfterChange follows every index move: each push, undo and redo.
  connect(&undoStack_, &QUndoStack::indexChanged, this, [this] { AfterChange(); });
}

TDesignerDocument::~TDesignerDocument() {
  // The stack empties itself when it goes and must not call back into a half-destroyed document.
  disconnect(&undoStack_, nullptr, this, nullptr);
}

void TDesignerDocument::Push(QUndoCommand* command) { undoStack_.push(command); }

int TDesignerDocument::CurrentPageIndex() const {
  for (int i = 0; i < report_.PageCount(); ++i) {
    // Compares pointers, so -1 means page_ no longer points into Pages.
    if (report_.Pages[std::size_t(i)].get() == page_) return i;
  }
  return -1;
}

report::ReportPage* TDesignerDocument::FirstPrintablePage() {
  for (auto& page : report_.Pages) {
    if (page->IsPrintable()) return page.get();
  }
  return nullptr;
}

void TDesignerDocument::SetCurrentPage(report::ReportPage* page) {
  // Choosing the page already shown emits nothing and keeps the selection.
  if (page == page_) return;
  page_ = page;
  selection_.clear();
  emit PageChanged();
  emit SelectionChanged();
  emit Changed();
}

std::vector<int> TDesignerDocument::PrintablePageIndexes() const {
  std::vector<int> out;
  for (int i = 0; i < report_.PageCount(); ++i) {
    if (report_.Pages[std::size_t(i)]->IsPrintable()) out.push_back(i);
  }
  return out;
}

void TDesignerDocument::SetSelection(std::vector<report::ReportObject*> objects) {
  // Nulls go before the comparison, so passing only nullptr equals clearing. The comparison is
  // order-sensitive: the same objects in another order still count as a change and emit.
  objects.erase(std::remove(objects.begin(), objects.end(), nullptr), objects.end());
  if (objects == selection_) return;
  selection_ = std::move(objects);
  emit SelectionChanged();
}

bool TDesignerDocument::IsSelected(const report::ReportObject* object) const {
  return std::find(selection_.begin(), selection_.end(), object) != selection_.end();
}

std::vector<report::ReportObject*> TDesignerDocument::SelectedViews() const {
  std::vector<report::ReportObject*> out;
  for (report::ReportObject* o : selection_) {
    if (o->IsView()) out.push_back(o);
  }
  return out;
}

void TDesignerDocument::SetFileName(const QString& fileName) {
  fileName_ = fileName;
  emit FileNameChanged();
}

void TDesignerDocument::ReplaceReport(report::Report replacement, const QString& fileName) {
  selection_.clear();
  undoStack_.clear();
  report_ = std::move(replacement);
  page_ = FirstPrintablePage();
  // After clear, marking the stack clean makes IsModified false for the freshly loaded report.
  undoStack_.setClean();
  SetFileName(fileName);
  emit PageChanged();
  emit SelectionChanged();
  emit Changed();
}

report::ReportObject* TDesignerDocument::ParentOf(const report::ReportObject* object) {
  report::ReportObject* found = nullptr;
  WalkReport(report_, [&](report::ReportObject& o, report::ReportObject* parent) {
    if (&o != object) return false;
    found = parent;
    return true;
  });
  return found;
}

report::ReportPage* TDesignerDocument::PageOf(const report::ReportObject* object) {
  for (auto& page : report_.Pages) {
    if (Walk(*page, [object](report::ReportObject& o, report::ReportObject*) { return &o == object; }, nullptr)) {
      return page.get();
    }
  }
  return nullptr;
}

bool TDesignerDocument::Contains(const report::ReportObject* object) { return PageOf(object) != nullptr; }

bool TDesignerDocument::NameTaken(const QString& name, const report::ReportObject* except) const {
  // The const_cast only fits Walk's signature; the lambda reads names and never writes.
  return WalkReport(const_cast<report::Report&>(report_), [&](report::ReportObject& o, report::ReportObject*) {
    return &o != except && report::SameNameAscii(o.Name, name);
  });
}

QString TDesignerDocument::FreeName(const QString& prefix) const {
  // Counts up from 1 and never wraps back: with Memo1 and Memo2 taken it returns Memo3, and
  // "memo1" also blocks Memo1 because case is ignored.
  for (int n = 1;; ++n) {
    const QString name = prefix + QString::number(n);
    if (!NameTaken(name)) return name;
  }
}

void TDesignerDocument::AfterChange() {
  // An undo may have taken selected objects out of the report, or put the shown page away.
  std::vector<report::ReportObject*> kept;
  for (report::ReportObject* o : selection_) {
    if (Contains(o)) kept.push_back(o);
  }
  // `kept` only ever removes entries from the selection, so a smaller size is enough to detect a
  // change.
  const bool selectionChanged = kept.size() != selection_.size();
  selection_ = std::move(kept);
  // FirstPrintablePage may still give nullptr here; PageChanged is emitted either way.
  if (CurrentPageIndex() < 0 || !page_) {
    page_ = FirstPrintablePage();
    emit PageChanged();
  }
  emit Changed();
  // Changed always goes out before SelectionChanged, so listeners redraw against the pruned
  // selection.
  if (selectionChanged) emit SelectionChanged();
}

}  // namespace ui
