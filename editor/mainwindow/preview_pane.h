#pragma once
// The previews of the main window: the three preview controls bound to the document's filled
// reports, the fill of the report shown, and the status line of texts that do not fit. The
// controls and the status line are made here and placed by the window (the previews on their
// tabs, the status line below them); the pane decides what they show.

#include <QObject>

#include <vector>

#include "core/day_number.h"
#include "editor/mainwindow/paper_warnings.h"
#include "form/fill/view_mode.h"
#include "form/form_document.h"

class QWidget;

namespace ui {

class TOverflowBar;
class TPreviewControl;

class PreviewPane : public QObject {
  Q_OBJECT
 public:
  // Makes the controls (objectNames frxPreviewZM, frxPreviewBM, frxPreviewDJB and the status
  // line), children of `widgetParent` until the window places them. `document` must outlive the pane.
  PreviewPane(report::FormDocument& document, QWidget* widgetParent);

  // The preview of `view`; null for the editing view.
  TPreviewControl* Preview(report::ViewMode view) const;
  // The preview of the report shown last (the document's ShownReport()), or null.
  TPreviewControl* ShownPreview() const { return Preview(document_.ShownReport()); }
  TOverflowBar* OverflowBar() const { return overflowBar_; }

  // Fills the report shown last with the fillers of the document's view, as of `today`, and lists
  // its texts that do not fit. A failing fill raises its error (a year-month's with the field's
  // hint added below) after its preview shows the error instead of pages built before; the filled
  // report stays as the last good fill made it. Nothing to do while no report was shown.
  void Fill(rp::DayNumber today);
  // Builds the pages of `view`'s preview afresh (ShowReport), or rebuilds the shown preview keeping
  // its page and scroll position (Refresh). Both say printableChanged.
  void Show(report::ViewMode view);
  void Refresh();
  // True while the shown preview has pages to print.
  bool CanPrint() const;

  void SetZoomMode(report::ZoomMode mode);  // every preview
  void ScrollByWheel(int wheelDelta);       // the preview of the document's view

  // The status line and the marks on the shown preview: cleared, or filled from its report.
  void ClearTextOverflows();
  void ShowTextOverflows();

 signals:
  // Whether the shown preview can be printed may have changed.
  void printableChanged();
  // A name in the status line was clicked: the window goes to the editor of `target`.
  void overflowChosen(const OverflowTarget& target);

 private:
  report::FormDocument& document_;
  TPreviewControl* previews_[3] = {};  // front, back, registration sheet
  TOverflowBar* overflowBar_ = nullptr;
  std::vector<OverflowTarget> overflowTargets_;
};

}  // namespace ui
