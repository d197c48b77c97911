#pragma once
// The preview control: shows built pages one under the other with a gap, at one of three zoom
// modes, and keeps the pages it built last so that printing prints exactly what it shows. It can
// be bound to a report slot (ShowReport, RefreshPreview build from it) or be given built pages
// directly (ShowPreparedPages). It knows no main window.

#include <QAbstractScrollArea>
#include <QImage>
#include <QRect>
#include <QRectF>

#include <list>
#include <utility>
#include <vector>

#include "report/model/report.h"
#include "report/render/prepared_pages.h"
#include "report/render/render_context.h"

class QPainter;
class QPrinter;

namespace ui {

// The zoom modes under their report-kit names.
constexpr report::ZoomMode zmDefault = report::ZoomMode::Default;
constexpr report::ZoomMode zmWholePage = report::ZoomMode::WholePage;
constexpr report::ZoomMode zmPageWidth = report::ZoomMode::PageWidth;

// Prints `pages` on `printer`, each page at its own paper size and orientation, paper corner at
// the printer's origin, honouring the printer's page range (fromPage/toPage, 0 meaning all).
// Returns false when there was nothing to print or the printer could not start; true otherwise.
bool PrintPages(QPrinter& printer, const report::PreparedPages& pages);

// A cell whose text does not fit, marked on the screen over the page that shows it.
struct TOverflowMark {
  int PageIndex = 0;  // 0-based index of the page in the pages shown
  QRectF RectMm;      // the cell, mm on that page's paper
};

class TPreviewControl : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TPreviewControl(QWidget* parent = nullptr);
  ~TPreviewControl() override;

  // Binds the control to `report` (not owned; it must outlive the binding). Null unbinds.
  // Binding shows nothing by itself.
  void SetReport(const report::Report* report);
  const report::Report* BoundReport() const { return report_; }

  // Builds the bound report's pages afresh, takes the zoom mode and the default zoom factor from
  // the report's preview options, and shows the first page at the top. Unbound: nothing happens.
  // A build error is passed on, and the control shows it (ShowFailure) instead of the pages it
  // showed before.
  void ShowReport();
  // Builds the bound report's pages again and redraws them, keeping the page shown and the
  // scroll position within it, and the zoom mode. Unbound: nothing happens.
  void RefreshPreview();
  // Shows `pages` (taken over) from the first page, without any bound report being built.
  void ShowPreparedPages(report::PreparedPages pages);
  // Drops the pages: the control shows an empty area.
  void ClearPages();
  // Drops the pages and shows `message` in the empty area instead, until pages are shown again:
  // after a failed fill nothing built for an earlier state of the form can be seen or printed.
  void ShowFailure(const QString& message);
  // The message shown by ShowFailure while there are no pages since; empty otherwise.
  const QString& Failure() const { return failure_; }
  // The pages built or given last.
  const report::PreparedPages& Pages() const { return pages_; }

  // Marks `marks` with a thin red corner at the top right of each cell, over the pages on the
  // screen only: the pages, their pictures (PageImage), printing and exports never hold them.
  // The marks stay while pages are rebuilt; ShowFailure and ClearPages drop them.
  void SetOverflowMarks(std::vector<TOverflowMark> marks);
  const std::vector<TOverflowMark>& OverflowMarks() const { return marks_; }

  // Prints the pages built last (they are not rebuilt). See PrintPages.
  bool PrintBuiltPages(QPrinter& printer) const;

  // ---- zoom
  report::ZoomMode ZoomMode() const { return zoomMode_; }
  // Sets the zoom mode and redisplays at once.
  void SetZoomMode(report::ZoomMode mode);
  // The factor the pages are drawn at now (1.0 = 96 dpi).
  double Zoom() const { return zoom_; }
  // Sets zmDefault with `factor` (clamped to 0.1 .. 10) as the default factor.
  void SetZoom(double factor);
  // One zoom step up or down (0.25, within 0.25 .. 10), in zmDefault mode.
  void ZoomIn();
  void ZoomOut();

  // ---- pages
  int PageCount() const { return pages_.Count(); }
  // The number (1-based) of the page at the top of the view; 0 without pages.
  int PageNo() const;
  // Scrolls page `pageNo` (1-based, clamped) to the top of the view.
  void SetPageNo(int pageNo);
  void First() { SetPageNo(1); }
  void Prior() { SetPageNo(PageNo() - 1); }
  void Next() { SetPageNo(PageNo() + 1); }
  void Last() { SetPageNo(PageCount()); }

  // Scrolls the pages 20 px up for a positive `delta`, 20 px down for a negative one, within the
  // scroll range; zero does nothing.
  void ScrollByWheel(int delta);

  // Whether the control scrolls on wheel events itself (true by default). When false, wheel
  // events are left to the parent widgets.
  void SetHandlesWheel(bool handles) { handlesWheel_ = handles; }

  // Where page `index` (0-based) lies in content coordinates (viewport px plus the scroll offset).
  QRect PageRect(int index) const;
  // The picture of page `index` as drawn at the current zoom (from the cache).
  QImage PageImage(int index) const;

  static constexpr int kGap = 10;           // px between and around pages
  static constexpr int kWheelStep = 20;     // px per wheel message

 signals:
  void PageChanged(int pageNo);
  void ZoomChanged(double zoom);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void TakePages(report::PreparedPages pages);
  // The bound report's pages; a build error is shown (ShowFailure) and passed on.
  report::PreparedPages BuildOrShowFailure();
  void Relayout();
  double FitFactor() const;
  void InvalidateCache();
  void NotifyPage();
  // Draws the overflow marks of page `index` whose picture lies at `pageOnScreen`.
  void PaintOverflowMarks(QPainter& painter, int index, const QRect& pageOnScreen) const;

  const report::Report* report_ = nullptr;
  report::PreparedPages pages_;
  mutable report::RenderContext render_;  // what drawing pages on screen keeps from one drawing to the next
  QString failure_;
  std::vector<TOverflowMark> marks_;
  report::ZoomMode zoomMode_ = report::ZoomMode::Default;
  double defaultZoom_ = 1.0;
  double zoom_ = 1.0;
  bool handlesWheel_ = true;
  std::vector<QRect> layout_;  // page rectangles in content coordinates
  QSize contentSize_;
  int lastPageNo_ = 0;
  // rendered pages: (page index, image) for the current zoom, most recently used first
  mutable std::list<std::pair<int, QImage>> cache_;
};

}  // namespace ui
