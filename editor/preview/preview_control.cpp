/*
 * Implements a scrollable print preview. Prepared pages are stacked vertically at one zoom, and
 * each page is rendered to an image held in a small most-recently-used cache. Pages are painted
 * with a shadow and red overflow triangles. The vertical scroll position gives the current page
 * number, which is emitted only when it changes. Any change to pages, zoom mode or viewport size
 * goes through Relayout, which recomputes page rectangles and scroll ranges and drops the cache
 * when the zoom moves. PrintPages sends the same prepared pages to a printer, drawing in
 * millimetres.
 */
#include "editor/preview/preview_control.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "report/render/page_renderer.h"

namespace ui {

namespace {

// At 96 pixels per 25.4 mm inch, 1 mm is about 3.78 px at zoom 1.
constexpr double kPxPerMm = 96.0 / 25.4;
constexpr std::size_t kCachedPages = 8;
constexpr double kMinZoom = 0.1, kMaxZoom = 10, kZoomStep = 0.25;

// Example: a 210×297 mm page at zoom 1 is 794×1123 px; no side goes below 1 px.
QSize PagePixels(const report::PreparedPage& page, double zoom) {
  return QSize(std::max(1, qRound(page.PaperWidth * kPxPerMm * zoom)),
               std::max(1, qRound(page.PaperHeight * kPxPerMm * zoom)));
}

// The size is always given short side by long side and turned by orientation, so a 297×210 page
// becomes a 210×297 size in landscape.
QPageLayout LayoutFor(const report::PreparedPage& page) {
  const double shortSide = std::min(page.PaperWidth, page.PaperHeight);
  const double longSide = std::max(page.PaperWidth, page.PaperHeight);
  const QPageSize size(QSizeF(shortSide, longSide), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
  const auto orientation = page.PaperWidth > page.PaperHeight ? QPageLayout::Landscape : QPageLayout::Portrait;
  QPageLayout layout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  layout.setMode(QPageLayout::FullPageMode);  // the paper's corner is the origin on every printer
  return layout;
}

}  // namespace

bool PrintPages(QPrinter& printer, const report::PreparedPages& pages) {
  if (pages.Pages.empty()) return false;
  // Pages are 1-based. A range applies only when fromPage is above 0, and a toPage of 0 means the
  // last page. From 3 to 0 on 5 pages prints 3 to 5; from 4 to 2 prints nothing.
  int first = 1, last = pages.Count();
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = std::max(1, printer.fromPage());
    last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
  }
  if (first > last) return false;
  printer.setFullPage(true);
  // The first page's layout must be set before begin(); each later page's layout is set before its
  // newPage().
  printer.setPageLayout(LayoutFor(pages.Pages[first - 1]));
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  report::RenderContext context;  // the print job's
  for (int n = first; n <= last; ++n) {
    const report::PreparedPage& page = pages.Pages[n - 1];
    if (n > first) {
      printer.setPageLayout(LayoutFor(page));
      printer.newPage();
    }
    painter.save();
    // The scale makes one painter unit a millimetre; at 600 dpi it is about 23.6 device pixels per
    // unit.
    const double scale = printer.resolution() / 25.4;
    painter.scale(scale, scale);
    report::RenderPage(painter, page, context);
    painter.restore();
  }
  return painter.end();
}

TPreviewControl::TPreviewControl(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  verticalScrollBar()->setSingleStep(kWheelStep);
  horizontalScrollBar()->setSingleStep(kWheelStep);
  viewport()->setAutoFillBackground(false);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

TPreviewControl::~TPreviewControl() = default;

void TPreviewControl::SetReport(const report::Report* report) { report_ = report; }

void TPreviewControl::ShowReport() {
  if (!report_) return;
  // On failure, BuildOrShowFailure clears the view, shows the message and rethrows, so the zoom
  // settings below stay unchanged.
  report::PreparedPages built = BuildOrShowFailure();
  zoomMode_ = report_->PreviewZoomMode;
  // A PreviewZoom of 0 or less keeps the current default zoom.
  if (report_->PreviewZoom > 0) defaultZoom_ = std::clamp(report_->PreviewZoom, kMinZoom, kMaxZoom);
  TakePages(std::move(built));
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  NotifyPage();
}

void TPreviewControl::RefreshPreview() {
  if (!report_) return;
  report::PreparedPages built = BuildOrShowFailure();
  const int page = PageNo();
  // This keeps the offset within the current page. For example, with page 3's top at 2300 and the
  // scroll at 2350, the view returns to page 3's new top plus 50, or to the last page if fewer
  // remain.
  const int offset = page > 0 ? verticalScrollBar()->value() - layout_[page - 1].top() : 0;
  const int h = horizontalScrollBar()->value();
  TakePages(std::move(built));
  if (page > 0 && !layout_.empty()) {
    const int kept = std::min(page, PageCount());
    verticalScrollBar()->setValue(layout_[kept - 1].top() + offset);
  }
  horizontalScrollBar()->setValue(h);
  NotifyPage();
}

void TPreviewControl::ShowPreparedPages(report::PreparedPages pages) {
  TakePages(std::move(pages));
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  NotifyPage();
}

void TPreviewControl::ClearPages() {
  marks_.clear();
  ShowPreparedPages(report::PreparedPages());
}

void TPreviewControl::SetOverflowMarks(std::vector<TOverflowMark> marks) {
  marks_ = std::move(marks);
  viewport()->update();
}

void TPreviewControl::ShowFailure(const QString& message) {
  ClearPages();
  failure_ = message;
  viewport()->update();
}

report::PreparedPages TPreviewControl::BuildOrShowFailure() {
  try {
    return report::BuildPages(*report_);
  } catch (const std::exception& e) {
    ShowFailure(QString::fromUtf8(e.what()));
    throw;
  }
}

bool TPreviewControl::PrintBuiltPages(QPrinter& printer) const { return PrintPages(printer, pages_); }

void TPreviewControl::TakePages(report::PreparedPages pages) {
  pages_ = std::move(pages);
  failure_.clear();
  InvalidateCache();
  Relayout();
  viewport()->update();
}

void TPreviewControl::SetZoomMode(report::ZoomMode mode) {
  zoomMode_ = mode;
  Relayout();
  viewport()->update();
}

void TPreviewControl::SetZoom(double factor) {
  defaultZoom_ = std::clamp(factor, kMinZoom, kMaxZoom);
  SetZoomMode(zmDefault);
}

// For example, zoom 0.8 goes to 1.0 and zoom 1.0 to 1.25. The 1e-6 keeps an exact multiple from
// rounding down a step.
void TPreviewControl::ZoomIn() { SetZoom(std::min(kMaxZoom, std::floor(zoom_ / kZoomStep + 1e-6) * kZoomStep + kZoomStep)); }

void TPreviewControl::ZoomOut() {
  // For example, zoom 0.8 goes to 0.75 and zoom 1.0 to 0.75; the result never drops below 0.25.
  SetZoom(std::max(kZoomStep, std::ceil(zoom_ / kZoomStep - 1e-6) * kZoomStep - kZoomStep));
}

// The factor comes from the current page's paper: by width alone, or in whole-page mode by the
// smaller of the width and height fits, with a gap on each side.
double TPreviewControl::FitFactor() const {
  if (pages_.Pages.empty()) return defaultZoom_;
  const int index = std::max(0, PageNo() - 1);
  const report::PreparedPage& page = pages_.Pages[index];
  const double w = page.PaperWidth * kPxPerMm, h = page.PaperHeight * kPxPerMm;
  const QSize area = viewport()->size();
  const double byWidth = (area.width() - 2.0 * kGap) / w;
  const double byHeight = (area.height() - 2.0 * kGap) / h;
  const double fit = zoomMode_ == zmWholePage ? std::min(byWidth, byHeight) : byWidth;
  return std::clamp(fit, kMinZoom, kMaxZoom);
}

void TPreviewControl::Relayout() {
  const double old = zoom_;
  zoom_ = zoomMode_ == zmDefault ? defaultZoom_ : FitFactor();
  if (std::abs(old - zoom_) > 1e-9) InvalidateCache();

  layout_.clear();
  int widest = 0, y = kGap;
  for (const report::PreparedPage& page : pages_.Pages) {
    const QSize size = PagePixels(page, zoom_);
    // Rectangles start at x 0 and are centred below, once the widest page is known.
    layout_.emplace_back(QPoint(0, y), size);
    widest = std::max(widest, size.width());
    y += size.height() + kGap;
  }
  const QSize area = viewport()->size();
  const int contentWidth = std::max(widest + 2 * kGap, area.width());
  for (QRect& r : layout_) r.moveLeft((contentWidth - r.width()) / 2);
  // y already includes a gap after the last page; the height is 0 when there are no pages.
  contentSize_ = QSize(widest + 2 * kGap, pages_.Pages.empty() ? 0 : y);

  verticalScrollBar()->setRange(0, std::max(0, contentSize_.height() - area.height()));
  verticalScrollBar()->setPageStep(std::max(1, area.height()));
  horizontalScrollBar()->setRange(0, std::max(0, contentSize_.width() - area.width()));
  horizontalScrollBar()->setPageStep(std::max(1, area.width()));
  if (std::abs(old - zoom_) > 1e-9) emit ZoomChanged(zoom_);
}

void TPreviewControl::InvalidateCache() { cache_.clear(); }

// The result is the last page whose top, less the gap, is at or above the scroll value, so the
// position SetPageNo sets counts as that page. It is 0 when there are no pages.
int TPreviewControl::PageNo() const {
  if (layout_.empty()) return 0;
  const int top = verticalScrollBar()->value();
  for (int i = static_cast<int>(layout_.size()) - 1; i > 0; --i) {
    if (layout_[i].top() - kGap <= top) return i + 1;
  }
  return 1;
}

void TPreviewControl::SetPageNo(int pageNo) {
  if (layout_.empty()) return;
  const int n = std::clamp(pageNo, 1, PageCount());
  verticalScrollBar()->setValue(layout_[n - 1].top() - kGap);
  NotifyPage();
}

void TPreviewControl::ScrollByWheel(int delta) {
  if (delta == 0) return;
  QScrollBar* bar = verticalScrollBar();
  bar->setValue(bar->value() + (delta > 0 ? -kWheelStep : kWheelStep));
}

QRect TPreviewControl::PageRect(int index) const {
  return index >= 0 && index < static_cast<int>(layout_.size()) ? layout_[index] : QRect();
}

// On a cache hit the entry moves to the front. On a miss the page is rendered at the screen's
// pixel ratio and put in front, and the oldest entry is dropped past eight.
QImage TPreviewControl::PageImage(int index) const {
  if (index < 0 || index >= PageCount()) return QImage();
  for (auto it = cache_.begin(); it != cache_.end(); ++it) {
    if (it->first == index) {
      if (it != cache_.begin()) cache_.splice(cache_.begin(), cache_, it);
      return cache_.front().second;
    }
  }
  const report::PreparedPage& page = pages_.Pages[index];
  const double dpr = devicePixelRatioF();
  const QSize logical = layout_[index].size();
  QImage image(logical * dpr, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    const double scale = zoom_ * kPxPerMm * dpr;  // as the exports draw at 96 dpi times the zoom
    painter.scale(scale, scale);
    report::RenderPage(painter, page, render_);
  }
  image.setDevicePixelRatio(dpr);
  cache_.emplace_front(index, image);
  if (cache_.size() > kCachedPages) cache_.pop_back();
  return image;
}

void TPreviewControl::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
  // The failure text is shown only when there are no pages to draw.
  if (layout_.empty() && !failure_.isEmpty()) {
    painter.setPen(Qt::white);
    painter.drawText(viewport()->rect().adjusted(40, 40, -40, -40), Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("无法生成预览：\n%1").arg(failure_));
    return;
  }
  const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
  for (std::size_t i = 0; i < layout_.size(); ++i) {
    const QRect onScreen = layout_[i].translated(-offset);
    // The 2 px widening includes the shadow, so an exposed shadow strip is repainted too.
    if (!onScreen.adjusted(0, 0, 2, 2).intersects(event->rect())) continue;
    painter.fillRect(onScreen.translated(2, 2), QColor(0x40, 0x40, 0x40));  // shadow
    painter.drawImage(onScreen.topLeft(), PageImage(static_cast<int>(i)));
    PaintOverflowMarks(painter, static_cast<int>(i), onScreen);
  }
}

void TPreviewControl::PaintOverflowMarks(QPainter& painter, int index, const QRect& pageOnScreen) const {
  const double pxPerMm = zoom_ * kPxPerMm;
  // For example, zoom 1 gives about 11.3 px; zoom 0.5 gives 5.7, raised to 6.
  const double size = std::clamp(3.0 * pxPerMm, 6.0, 14.0);  // about 3 mm, readable at any zoom
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xE0, 0x00, 0x00));
  for (const TOverflowMark& mark : marks_) {
    if (mark.PageIndex != index) continue;
    // The triangle sits in the top-right corner of the mark's rectangle, which is given in
    // millimetres and scaled by the zoom.
    const QPointF corner = QPointF(pageOnScreen.topLeft()) + mark.RectMm.topRight() * pxPerMm;
    const QPointF triangle[] = {corner, corner - QPointF(size, 0), corner + QPointF(0, size)};
    painter.drawPolygon(triangle, 3);
  }
  painter.restore();
}

void TPreviewControl::resizeEvent(QResizeEvent* event) {
  // The same place of the same page stays at the top of the view.
  const int page = PageNo();
  double within = 0;
  if (page > 0) {
    const QRect& r = layout_[page - 1];
    // The position is kept as a fraction of the page height. For example, 40% into page 2 stays
    // 40% into page 2 at the new size.
    within = double(verticalScrollBar()->value() - r.top()) / std::max(1, r.height());
  }
  QAbstractScrollArea::resizeEvent(event);
  Relayout();
  if (page > 0) {
    const QRect& r = layout_[page - 1];
    verticalScrollBar()->setValue(r.top() + qRound(within * r.height()));
  }
}

void TPreviewControl::wheelEvent(QWheelEvent* event) {
  // An ignored event passes on to the parent widget.
  if (!handlesWheel_) {
    event->ignore();
    return;
  }
  ScrollByWheel(event->angleDelta().y());
  event->accept();
}

// The shifts are not used, because painting reads the scroll bars' values directly.
void TPreviewControl::scrollContentsBy(int, int) {
  viewport()->update();
  NotifyPage();
}

void TPreviewControl::NotifyPage() {
  const int page = PageNo();
  // PageChanged is emitted only when the number differs from the last one emitted.
  if (page == lastPageNo_) return;
  lastPageNo_ = page;
  emit PageChanged(page);
}

}  // namespace ui
