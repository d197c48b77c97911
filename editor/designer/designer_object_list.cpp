/*
 * Shows the report's printable pages as a two-column tree of name and kind, with each page's
 * objects nested under it, and keeps the tree in step with the document's selection both ways.
 * Rebuild recreates every row whenever the document changes. It fills items_ so each object can
 * find its row, and each row keeps its object pointer so the way back is one lookup. ShowSelection
 * copies the document's selection into the tree, and OnItemSelectionChanged sends the user's
 * choice back. updating_ stops the tree's own selection signals from being sent back to the
 * document.
 */
#include "editor/designer/designer_object_list.h"

#include <QHeaderView>
#include <QScrollBar>

#include <functional>

#include "editor/designer/designer_defaults.h"
#include "editor/designer/designer_document.h"
#include "report/model/report_page.h"

namespace ui {

namespace {

// Data role, one past Qt::UserRole, under which column 0 of each row holds its object's pointer as
// a void*.
constexpr int kObjectRole = Qt::UserRole + 1;

}  // namespace

TDesignerObjectList::TDesignerObjectList(TDesignerDocument& document, QWidget* parent)
    : QTreeWidget(parent), document_(document) {
  setObjectName(QStringLiteral("DesignerObjectList"));
  setColumnCount(2);
  setHeaderLabels({QStringLiteral("名称"), QStringLiteral("类型")});
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setRootIsDecorated(true);
  setIndentation(12);
  setUniformRowHeights(true);
  header()->setSectionResizeMode(0, QHeaderView::Stretch);
  header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
  connect(&document_, &TDesignerDocument::Changed, this, &TDesignerObjectList::Rebuild);
  connect(&document_, &TDesignerDocument::SelectionChanged, this, &TDesignerObjectList::ShowSelection);
  connect(&document_, &TDesignerDocument::PageChanged, this, &TDesignerObjectList::ShowSelection);
  connect(this, &QTreeWidget::itemSelectionChanged, this, &TDesignerObjectList::OnItemSelectionChanged);
  Rebuild();
}

QTreeWidgetItem* TDesignerObjectList::ItemOf(const report::ReportObject* object) const {
  auto it = items_.find(object);
  return it == items_.end() ? nullptr : it->second;
}

report::ReportObject* TDesignerObjectList::ObjectOf(const QTreeWidgetItem* item) const {
  return item ? static_cast<report::ReportObject*>(item->data(0, kObjectRole).value<void*>()) : nullptr;
}

void TDesignerObjectList::Rebuild() {
  // The earlier flag value is restored afterwards rather than cleared, so a call made during
  // another update leaves the flag raised for the caller.
  const bool was = updating_;
  updating_ = true;
  // Saved so the view stays where it was after every row has been deleted and recreated.
  const int scroll = verticalScrollBar()->value();
  clear();
  items_.clear();
  // Held in a std::function so the lambda can call itself for each child, nesting rows to any
  // depth.
  std::function<void(report::ReportObject&, QTreeWidgetItem*)> add = [&](report::ReportObject& o,
                                                                          QTreeWidgetItem* parent) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, o.Name);
    item->setText(1, KindText(o.Kind()));
    item->setData(0, kObjectRole, QVariant::fromValue(static_cast<void*>(&o)));
    items_[&o] = item;
    for (auto& child : o.Children) add(*child, item);
  };
  for (auto& page : document_.Report().Pages) {
    if (page->IsPrintable()) add(*page, nullptr);
  }
  expandAll();
  verticalScrollBar()->setValue(scroll);
  updating_ = was;
  // The rows are new, so the selected rows and the current row are set again from the document.
  ShowSelection();
}

void TDesignerObjectList::ShowSelection() {
  const bool was = updating_;
  updating_ = true;
  clearSelection();
  QTreeWidgetItem* last = nullptr;
  for (report::ReportObject* o : document_.Selection()) {
    if (QTreeWidgetItem* item = ItemOf(o)) {
      item->setSelected(true);
      last = item;
    }
  }
  // Without a selection the shown page is the current row.
  if (!last) last = ItemOf(document_.CurrentPage());
  if (last) {
    // NoUpdate moves the current row without changing which rows are selected.
    setCurrentItem(last, 0, QItemSelectionModel::NoUpdate);
    scrollToItem(last);
  }
  updating_ = was;
}

void TDesignerObjectList::OnItemSelectionChanged() {
  if (updating_) return;
  std::vector<report::ReportObject*> chosen;
  report::ReportPage* page = nullptr;
  for (QTreeWidgetItem* item : selectedItems()) {
    report::ReportObject* o = ObjectOf(item);
    if (!o) continue;
    report::ReportPage* holder = document_.PageOf(o);
    // Only the page of the first object met keeps its objects; rows of other pages and the page
    // row itself are skipped. Example: the page A row, memo M1 on A and memo M2 on B give page A
    // and the selection {M1}.
    if (!page) page = holder;
    // One page at a time; choosing a page itself selects nothing on it.
    if (holder != page || o == holder) continue;
    chosen.push_back(o);
  }
  if (page && page != document_.CurrentPage()) document_.SetCurrentPage(page);
  document_.SetSelection(std::move(chosen));
}

}  // namespace ui
