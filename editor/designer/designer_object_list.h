#pragma once
// The list of the report's objects beside the page view: each printable page with the bands and
// views it holds, by name and kind, in step with the designer's selection both ways. Choosing an
// object of another page shows that page.

#include <QTreeWidget>

#include <unordered_map>

namespace report {
class ReportObject;
}

namespace ui {

class TDesignerDocument;

class TDesignerObjectList : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TDesignerObjectList(TDesignerDocument& document, QWidget* parent = nullptr);

  // The row of `object`, or nullptr.
  QTreeWidgetItem* ItemOf(const report::ReportObject* object) const;
  report::ReportObject* ObjectOf(const QTreeWidgetItem* item) const;

 private:
  void Rebuild();
  void ShowSelection();
  void OnItemSelectionChanged();

  TDesignerDocument& document_;
  std::unordered_map<const report::ReportObject*, QTreeWidgetItem*> items_;
  bool updating_ = false;
};

}  // namespace ui
