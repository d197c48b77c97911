/*
 * Shows the document's current page, zoomed, in a scroll area with two rulers, and turns mouse and
 * key input into selection changes and undoable move and resize commands. Relayout caches the
 * placed objects of the current page, with rectangles in paper mm. Painting, hit tests and drags
 * all read this cache, and the document's change signals rebuild it. Points convert between
 * viewport px and paper mm through PaperOrigin and PixelsPerMm, which depend on the zoom and the
 * scroll bars. A left press picks a mode: resize, press, or rubber band. Mouse moves update a
 * preview of that mode, and the release commits it through the document's undo stack.
 */
#include "editor/designer/designer_canvas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "editor/designer/commands/undo_move_objects.h"
#include "editor/designer/designer_document.h"
#include "editor/designer/designer_ruler.h"
#include "report/model/line_view.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/report_page.h"
#include "report/model/rich_view.h"
#include "report/render/page_renderer.h"

namespace ui {

namespace {

// SetZoom clamps to this range; a zoom of 1 shows the paper at 96 px per inch.
constexpr double kMinZoom = 0.25, kMaxZoom = 8;
constexpr double kLineGripMm = 1.0;  // a rule is hit within this distance

// Whether the view draws no frame of its own, so that the designer outlines it.
bool WithoutFrame(const report::ReportObject& o) {
  // Memo, picture and rich views count as framed only when all four sides are drawn; the other
  // known kinds are never outlined.
  switch (o.Kind()) {
    case report::ObjectKind::Memo: return static_cast<const report::MemoView&>(o).Border.Typ != report::Frame::All;
    case report::ObjectKind::Picture: return static_cast<const report::PictureView&>(o).Border.Typ != report::Frame::All;
    case report::ObjectKind::Rich: return static_cast<const report::RichView&>(o).Border.Typ != report::Frame::All;
    case report::ObjectKind::Unknown: return true;
    default: return false;
  }
}

// The rect is normalized, so a line drawn right to left or upward still contains points. A line,
// which may have zero width or height, is widened by kLineGripMm on every side so that it can be
// clicked.
QRectF HitRect(const report::PlacedObject& placed) {
  QRectF r = placed.Rect.normalized();
  if (placed.Object->Kind() == report::ObjectKind::Line) {
    r.adjust(-kLineGripMm, -kLineGripMm, kLineGripMm, kLineGripMm);
  }
  return r;
}

}  // namespace

// The viewport margins leave room for the rulers that UpdateRulers places. Mouse tracking lets
// moves update the ruler marks and the cursor while no button is held.
TDesignerCanvas::TDesignerCanvas(TDesignerDocument& document, QWidget* parent)
    : QAbstractScrollArea(parent), document_(document) {
  setObjectName(QStringLiteral("DesignerCanvas"));
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  setViewportMargins(kRulerPx, kRulerPx, 0, 0);
  horizontalRuler_ = new TDesignerRuler(Qt::Horizontal, *this);
  verticalRuler_ = new TDesignerRuler(Qt::Vertical, *this);
  connect(&document_, &TDesignerDocument::Changed, this, &TDesignerCanvas::Relayout);
  // A page change keeps fit-to-page mode by refitting before the layout is rebuilt.
  connect(&document_, &TDesignerDocument::PageChanged, this, [this] {
    if (fit_) FitPage();
    Relayout();
  });
  // A selection change needs only a repaint; the placed cache stays valid.
  connect(&document_, &TDesignerDocument::SelectionChanged, viewport(), qOverload<>(&QWidget::update));
  Relayout();
}

// ------------------------------------------------------------------------------ zoom and geometry

void TDesignerCanvas::SetZoom(double zoom) {
  // Any explicit zoom leaves fit mode; FitPage sets fit_ again after calling this.
  fit_ = false;
  zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  // A clamped value equal to the current zoom changes nothing and emits no signal.
  if (zoom == zoom_) return;
  zoom_ = zoom;
  UpdateScrollBars();
  viewport()->update();
  UpdateRulers();
  emit ZoomChanged(zoom_);
}

// Each step multiplies or divides by 1.25: two steps in from 1 give 1.5625.
void TDesignerCanvas::ZoomIn() { SetZoom(zoom_ * 1.25); }
void TDesignerCanvas::ZoomOut() { SetZoom(zoom_ / 1.25); }

// Finds the largest zoom at which the whole paper, plus kMarginPx on each side, fits the viewport.
// A4 (210 × 297 mm) is about 793.7 × 1122.5 px at zoom 1, so with 794 × 1123 px free the zoom is
// about 1. With no page, or a viewport no larger than the margins, the zoom falls back to 1.
void TDesignerCanvas::FitPage() {
  const QSizeF paper = PaperSize();
  const double mmToPx = 96.0 / 25.4;
  const double availW = viewport()->width() - 2.0 * kMarginPx, availH = viewport()->height() - 2.0 * kMarginPx;
  double zoom = 1;
  if (paper.width() > 0 && paper.height() > 0 && availW > 0 && availH > 0) {
    zoom = std::min(availW / (paper.width() * mmToPx), availH / (paper.height() * mmToPx));
  }
  SetZoom(zoom);
  fit_ = true;
}

void TDesignerCanvas::SetSnapToGrid(bool snap) { snap_ = snap; }

// 96 px per inch over 25.4 mm per inch: at zoom 2 one mm is about 7.56 px.
double TDesignerCanvas::PixelsPerMm() const { return zoom_ * 96.0 / 25.4; }

// Zero size without a current page, so the scroll ranges and the paper origin reduce to the
// margins.
QSizeF TDesignerCanvas::PaperSize() const {
  const report::ReportPage* page = document_.CurrentPage();
  return page ? QSizeF(page->PaperWidth, page->PaperHeight) : QSizeF(0, 0);
}

QPointF TDesignerCanvas::PaperOrigin() const {
  const double paperW = PaperSize().width() * PixelsPerMm();
  const double paperH = PaperSize().height() * PixelsPerMm();
  // A page narrower (lower) than the view is centred in it.
  const double x = std::max<double>(kMarginPx, (viewport()->width() - paperW) / 2);
  const double y = std::max<double>(kMarginPx, (viewport()->height() - paperH) / 2);
  // The offset is rounded to whole pixels before the scroll values are subtracted, so scrolling
  // moves the paper within a fixed viewport.
  return QPointF(std::round(x) - horizontalScrollBar()->value(), std::round(y) - verticalScrollBar()->value());
}

QPointF TDesignerCanvas::ToViewport(const QPointF& mm) const { return PaperOrigin() + mm * PixelsPerMm(); }

// Inverse of ToViewport; the result may lie outside the paper, or be negative.
QPointF TDesignerCanvas::ToPaper(const QPointF& viewportPoint) const {
  return (viewportPoint - PaperOrigin()) / PixelsPerMm();
}

// The content is the paper in px plus a margin on each side. The range is the part that does not
// fit, and 0 when the paper fits, which is when PaperOrigin centres it.
void TDesignerCanvas::UpdateScrollBars() {
  const QSizeF paper = PaperSize() * PixelsPerMm();
  const int contentW = int(std::ceil(paper.width())) + 2 * kMarginPx;
  const int contentH = int(std::ceil(paper.height())) + 2 * kMarginPx;
  horizontalScrollBar()->setRange(0, std::max(0, contentW - viewport()->width()));
  verticalScrollBar()->setRange(0, std::max(0, contentH - viewport()->height()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setPageStep(viewport()->height());
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(20);
}

// The rulers sit in the viewport margins, along the top edge and the left edge of the viewport.
void TDesignerCanvas::UpdateRulers() {
  const QRect vp = viewport()->geometry();
  horizontalRuler_->setGeometry(vp.x(), vp.y() - kRulerPx, vp.width(), kRulerPx);
  verticalRuler_->setGeometry(vp.x() - kRulerPx, vp.y(), kRulerPx, vp.height());
  horizontalRuler_->update();
  verticalRuler_->update();
}

// Objects are kept only when their PageNumber equals the count of printable pages up to and
// including the current page.
void TDesignerCanvas::Relayout() {
  placed_.clear();
  report::ReportPage* page = document_.CurrentPage();
  if (page) {
    int number = 0;
    for (const auto& p : document_.Report().Pages) {
      if (p->IsPrintable()) ++number;
      if (p.get() == page) break;
    }
    // The whole report is laid out on every call, and only the current page's objects are kept.
    for (report::PlacedObject& placed : report::PlaceObjects(document_.Report())) {
      if (placed.PageNumber == number) placed_.push_back(placed);
    }
  }
  if (mode_ == Mode::Move || mode_ == Mode::Resize) mode_ = Mode::None;  // the model moved under the drag
  UpdateScrollBars();
  viewport()->update();
  UpdateRulers();
}

// Refitting before the scroll ranges are set keeps fit mode across resizes.
void TDesignerCanvas::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (fit_) FitPage();
  UpdateScrollBars();
  UpdateRulers();
}

// The deltas are ignored: positions come from the scroll bar values through PaperOrigin, so a
// repaint and a ruler update are enough.
void TDesignerCanvas::scrollContentsBy(int, int) {
  viewport()->update();
  UpdateRulers();
}

// ------------------------------------------------------------------------------ lookups

QRectF TDesignerCanvas::PlacedRect(const report::ReportObject* object) const {
  // Returns an empty rect when the object is not on the current page.
  for (const report::PlacedObject& p : placed_) {
    if (p.Object == object) return p.Rect;
  }
  return QRectF();
}

report::ReportObject* TDesignerCanvas::BandAt(const QPointF& mm) const {
  // Searches backwards, so the last placed band that contains the point wins.
  for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
    if (it->Object->Kind() == report::ObjectKind::Band && it->Rect.normalized().contains(mm)) {
      return const_cast<report::ReportObject*>(it->Object);
    }
  }
  return nullptr;
}

report::ReportObject* TDesignerCanvas::ViewAt(const QPointF& mm) const {
  // Searches backwards, so the view drawn last, on top, is hit first; HitRect lets thin lines be
  // grabbed.
  for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
    if (it->Object->IsView() && HitRect(*it).contains(mm)) return const_cast<report::ReportObject*>(it->Object);
  }
  return nullptr;
}

// The position of the object's parent in paper mm: the placed rect minus the object's own Left and
// Top, converted from px. An object placed at (30, 50) mm with Left and Top of 10 mm gives (20,
// 40).
QPointF TDesignerCanvas::ParentOriginMm(const report::ReportObject* object) const {
  return PlacedRect(object).topLeft() - QPointF(report::PxToMm(object->Left), report::PxToMm(object->Top));
}

// While snapping is on, rounds to the nearest multiple of kGridMm.
double TDesignerCanvas::Snap(double mm) const { return snap_ ? std::round(mm / kGridMm) * kGridMm : mm; }

QRectF TDesignerCanvas::ShownRect(const report::PlacedObject& placed) const {
  // During a move, selected views are shown shifted by dragDelta_, and during a resize the anchor
  // is shown as resizeRect_; the model is untouched until release.
  if (mode_ == Mode::Move && document_.IsSelected(placed.Object) && placed.Object->IsView()) {
    return placed.Rect.translated(dragDelta_);
  }
  if (mode_ == Mode::Resize && placed.Object == anchor_) return resizeRect_;
  return placed.Rect;
}

// Handles are numbered clockwise from the top left: 0 top left, 1 top middle, 2 top right, 3 right
// middle, 4 bottom right, 5 bottom middle, 6 bottom left, 7 left middle. Each is a kHandlePx
// square centred on its point, in viewport px. ResizedRect and the cursor table rely on this
// numbering.
QRectF TDesignerCanvas::HandleRect(const QRectF& rectMm, int i) const {
  const QPointF tl = ToViewport(rectMm.topLeft()), br = ToViewport(rectMm.bottomRight());
  const double xs[] = {tl.x(), (tl.x() + br.x()) / 2, br.x()};
  const double ys[] = {tl.y(), (tl.y() + br.y()) / 2, br.y()};
  static const int col[] = {0, 1, 2, 2, 2, 1, 0, 0};
  static const int row[] = {0, 0, 0, 1, 2, 2, 2, 1};
  const double h = kHandlePx;
  return QRectF(xs[col[i]] - h / 2, ys[row[i]] - h / 2, h, h);
}

// Returns the first handle hit, counting 2 px around each square, of any selected view, in
// selection order, and sets *object to that view. It returns -1 and leaves *object untouched when
// nothing is hit.
int TDesignerCanvas::HandleAt(const QPointF& viewportPoint, report::ReportObject** object) const {
  for (report::ReportObject* selected : document_.Selection()) {
    if (!selected->IsView()) continue;
    const QRectF rect = PlacedRect(selected);
    for (int i = 0; i < 8; ++i) {
      if (HandleRect(rect, i).adjusted(-2, -2, 2, 2).contains(viewportPoint)) {
        *object = selected;
        return i;
      }
    }
  }
  return -1;
}

// ------------------------------------------------------------------------------ painting

void TDesignerCanvas::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  // The whole viewport is filled grey first; then come the paper, the band names and the selection
  // marks, in that order.
  p.fillRect(viewport()->rect(), QColor(0x9a, 0x9e, 0xa6));
  const report::ReportPage* page = document_.CurrentPage();
  if (!page) {
    p.setPen(Qt::white);
    p.drawText(viewport()->rect(), Qt::AlignCenter, QStringLiteral("报表没有可打印的页面"));
    return;
  }
  PaintPaper(p, *page);
  PaintBandNames(p);
  PaintSelection(p);
}

void TDesignerCanvas::PaintPaper(QPainter& p, const report::ReportPage& page) {
  const QPointF origin = PaperOrigin();
  const double ppm = PixelsPerMm();
  const QRectF paperPx(origin, QSizeF(page.PaperWidth, page.PaperHeight) * ppm);
  // The shadow is drawn 3 px down and to the right, before the paper covers all of it but its
  // edge.
  p.fillRect(paperPx.translated(3, 3), QColor(0x60, 0x60, 0x60));

  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // From here on drawing is in paper mm; the cosmetic pens below keep their lines thin at any
  // zoom.
  p.translate(origin);
  p.scale(ppm, ppm);
  p.fillRect(QRectF(0, 0, page.PaperWidth, page.PaperHeight), Qt::white);
  QPen guide(QColor(0x9c, 0xb4, 0xd8), 0, Qt::DashLine);
  guide.setCosmetic(true);
  p.setPen(guide);
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(page.LeftMargin, page.TopMargin, page.PaperWidth - page.LeftMargin - page.RightMargin,
                    page.PaperHeight - page.TopMargin - page.BottomMargin));
  // placed_ order is drawing order, so later views cover earlier ones, matching ViewAt's backward
  // search.
  for (const report::PlacedObject& placed : placed_) {
    if (placed.Object->Kind() == report::ObjectKind::Band) {
      QPen bandPen(QColor(0xb0, 0xc4, 0xe0), 0, Qt::DotLine);
      bandPen.setCosmetic(true);
      p.setPen(bandPen);
      p.setBrush(Qt::NoBrush);
      p.drawRect(placed.Rect);
      continue;
    }
    if (!placed.Object->IsView()) continue;
    const QRectF rect = ShownRect(placed);
    // Objects whose Shown is false are drawn faded rather than hidden.
    p.setOpacity(placed.Shown ? 1.0 : 0.35);
    report::RenderView(p, *placed.Object, rect);
    if (WithoutFrame(*placed.Object)) {
      QPen outline(QColor(0xb8, 0xb8, 0xb8), 0, Qt::DotLine);
      outline.setCosmetic(true);
      p.setPen(outline);
      p.setBrush(Qt::NoBrush);
      p.drawRect(rect);
    }
    p.setOpacity(1.0);
  }
  p.restore();
}

// The labels are drawn in viewport px, unscaled, so they keep a 10 px font at any zoom; each sits
// just above its band's top-left corner.
void TDesignerCanvas::PaintBandNames(QPainter& p) {
  QFont small = font();
  small.setPixelSize(10);
  p.setFont(small);
  for (const report::PlacedObject& placed : placed_) {
    if (placed.Object->Kind() != report::ObjectKind::Band) continue;
    const QPointF at = ToViewport(placed.Rect.topLeft());
    const QString label = placed.Object->Name;
    const QRectF box(at.x() - 1, at.y() - 13, p.fontMetrics().horizontalAdvance(label) + 8, 13);
    p.fillRect(box, QColor(0xdf, 0xe8, 0xf5));
    p.setPen(QColor(0x40, 0x50, 0x70));
    p.drawText(box, Qt::AlignCenter, label);
  }
}

void TDesignerCanvas::PaintSelection(QPainter& p) {
  // The selection marks are drawn in viewport px after the paper, without antialiasing.
  p.setRenderHint(QPainter::Antialiasing, false);
  for (const report::PlacedObject& placed : placed_) {
    if (!document_.IsSelected(placed.Object)) continue;
    const QRectF rect = ShownRect(placed);
    const QRectF rectPx = QRectF(ToViewport(rect.topLeft()), ToViewport(rect.bottomRight())).normalized();
    // Bands and other non-views get a solid frame only, with no handles, because HandleAt offers
    // handles only for views.
    if (!placed.Object->IsView()) {
      p.setPen(QPen(QColor(0x20, 0x60, 0xd0), 2));
      p.setBrush(Qt::NoBrush);
      p.drawRect(rectPx);
      continue;
    }
    p.setPen(QPen(QColor(0x20, 0x60, 0xd0), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rectPx);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(QColor(0x20, 0x60, 0xd0));
    for (int i = 0; i < 8; ++i) p.drawRect(HandleRect(rect, i));
  }
  if (mode_ == Mode::Rubber) {
    p.setPen(QPen(QColor(0x20, 0x60, 0xd0), 1, Qt::DashLine));
    p.setBrush(QColor(0x20, 0x60, 0xd0, 0x20));
    p.drawRect(QRectF(ToViewport(rubber_.topLeft()), ToViewport(rubber_.bottomRight())).normalized());
  }
}

// ------------------------------------------------------------------------------ mouse

void TDesignerCanvas::mousePressEvent(QMouseEvent* event) {
  // Only a left press on a shown page starts an action; any other press goes to the scroll area.
  if (event->button() != Qt::LeftButton || !document_.CurrentPage()) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  const QPointF pos = event->position();
  pressPos_ = pos.toPoint();
  pressMm_ = ToPaper(pos);
  pressShift_ = event->modifiers() & Qt::ShiftModifier;
  insertPoint_ = pressMm_;
  dragDelta_ = QPointF();

  report::ReportObject* grabbed = nullptr;
  // Shift skips the handles, so a Shift-press on a handle toggles the selection or starts a rubber
  // band instead.
  const int handle = pressShift_ ? -1 : HandleAt(pos, &grabbed);
  if (handle >= 0) {
    mode_ = Mode::Resize;
    anchor_ = grabbed;
    handle_ = handle;
    // The resize preview starts from the placed rect, in paper mm.
    resizeRect_ = PlacedRect(grabbed);
    return;
  }
  report::ReportObject* hit = ViewAt(pressMm_);
  if (hit) {
    // Shift toggles the hit view in the selection and starts no drag.
    if (pressShift_) {
      std::vector<report::ReportObject*> selection = document_.Selection();
      auto it = std::find(selection.begin(), selection.end(), hit);
      if (it != selection.end()) selection.erase(it);
      else selection.push_back(hit);
      document_.SetSelection(std::move(selection));
      mode_ = Mode::None;
      return;
    }
    // A view that is already selected keeps the whole selection, so dragging it moves all the
    // selected views.
    if (!document_.IsSelected(hit)) document_.SetSelection({hit});
    anchor_ = hit;
    mode_ = Mode::Press;
    return;
  }
  // Empty space starts a rubber band; without Shift the old selection is dropped at once.
  if (!pressShift_) document_.ClearSelection();
  mode_ = Mode::Rubber;
  rubber_ = QRectF(pressMm_, pressMm_);
  viewport()->update();
}

void TDesignerCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPointF pos = event->position();
  const QPointF mm = ToPaper(pos);
  // The rulers mark the pointer, and listeners get its paper position, even while no button is
  // held.
  horizontalRuler_->SetMark(mm.x());
  verticalRuler_->SetMark(mm.y());
  emit MousePositionChanged(mm);

  if (mode_ == Mode::None) {
    report::ReportObject* object = nullptr;
    const int handle = HandleAt(pos, &object);
    // One cursor per handle number, in HandleRect's clockwise order.
    static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                             Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                             Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    if (handle >= 0) viewport()->setCursor(shapes[handle]);
    else if (ViewAt(mm)) viewport()->setCursor(Qt::SizeAllCursor);
    else viewport()->unsetCursor();
    return;
  }
  if (mode_ == Mode::Press) {
    // A press becomes a move only after 3 px of Manhattan travel, so a plain click does not nudge
    // objects.
    if ((pos.toPoint() - pressPos_).manhattanLength() < 3) return;
    mode_ = Mode::Move;
  }
  if (mode_ == Mode::Move && anchor_) {
    // The dragged object's Left/Top land on the grid; the others move with it.
    const double left = report::PxToMm(anchor_->Left), top = report::PxToMm(anchor_->Top);
    const QPointF raw = mm - pressMm_;
    // With a 5 mm grid, a Left of 12 mm and a raw drag of 4 mm give Snap(16) = 15, a delta of 3
    // mm.
    dragDelta_ = QPointF(Snap(left + raw.x()) - left, Snap(top + raw.y()) - top);
  } else if (mode_ == Mode::Resize) {
    resizeRect_ = ResizedRect(mm);
  } else if (mode_ == Mode::Rubber) {
    rubber_ = QRectF(pressMm_, mm);
  }
  viewport()->update();
}

// Moves only the edges that handle_ owns to the pointer. The pointer is snapped in the parent's
// coordinates, so the object's own edges land on the grid.
QRectF TDesignerCanvas::ResizedRect(const QPointF& pointMm) const {
  const QRectF start = PlacedRect(anchor_);
  const QPointF origin = ParentOriginMm(anchor_);
  const double x = Snap(pointMm.x() - origin.x()) + origin.x();
  const double y = Snap(pointMm.y() - origin.y()) + origin.y();
  double l = start.left(), t = start.top(), r = start.left() + start.width(), b = start.top() + start.height();
  switch (handle_) {
    case 0: l = x; t = y; break;
    case 1: t = y; break;
    case 2: r = x; t = y; break;
    case 3: r = x; break;
    case 4: r = x; b = y; break;
    case 5: b = y; break;
    case 6: l = x; b = y; break;
    case 7: l = x; break;
    default: break;
  }
  QRectF rect(QPointF(l, t), QPointF(r, b));
  // Boxes turn the right way out; a rule may point either way.
  if (anchor_->Kind() != report::ObjectKind::Line) rect = rect.normalized();
  return rect;
}

void TDesignerCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mouseReleaseEvent(event);
    return;
  }
  // mode_ is reset before acting, so repaints and relayouts caused by the commit no longer show
  // the drag preview.
  const Mode mode = mode_;
  mode_ = Mode::None;
  switch (mode) {
    case Mode::Press:
      // A click on one of several selected objects selects it alone.
      if (anchor_ && document_.Selection().size() > 1) document_.SetSelection({anchor_});
      break;
    case Mode::Move: FinishMove(); break;
    case Mode::Resize: FinishResize(); break;
    case Mode::Rubber: FinishRubber(pressShift_); break;
    case Mode::None: break;
  }
  anchor_ = nullptr;
  viewport()->update();
}

void TDesignerCanvas::FinishMove() {
  // A drag that snapped back to no offset pushes no command.
  if (dragDelta_.isNull()) return;
  const QPointF delta = dragDelta_;
  dragDelta_ = QPointF();
  MoveSelection(delta.x(), delta.y());
}

// Shared by dragging and the arrow keys. Each selected view's Left and Top move by the offset in
// mm and are converted back to px, and one command holds every change, so one undo reverses them
// all.
void TDesignerCanvas::MoveSelection(double dxMm, double dyMm) {
  std::vector<GeometryChange> changes;
  for (report::ReportObject* o : document_.SelectedViews()) {
    const QRectF before = GeometryOf(*o);
    QRectF after = before;
    after.moveTo(report::MmToPx(report::PxToMm(before.x()) + dxMm), report::MmToPx(report::PxToMm(before.y()) + dyMm));
    changes.push_back(GeometryChange{o, before, after});
  }
  // With nothing selected, or no offset, no undo entry is pushed.
  if (changes.empty() || (dxMm == 0 && dyMm == 0)) return;
  document_.Push(new TUndoMoveObjects(QStringLiteral("移动"), std::move(changes)));
}

void TDesignerCanvas::FinishResize() {
  if (!anchor_) return;
  const QRectF start = PlacedRect(anchor_);
  // An unchanged rect pushes nothing.
  if (resizeRect_ == start) return;
  const QPointF origin = ParentOriginMm(anchor_);
  const QRectF before = GeometryOf(*anchor_);
  // The mm rect is made relative to the parent again and converted to px, the units that Left,
  // Top, Width and Height hold.
  const QRectF after(report::MmToPx(resizeRect_.left() - origin.x()), report::MmToPx(resizeRect_.top() - origin.y()),
                     report::MmToPx(resizeRect_.width()), report::MmToPx(resizeRect_.height()));
  document_.Push(new TUndoMoveObjects(QStringLiteral("调整大小"), {GeometryChange{anchor_, before, after}}));
}

// With `add`, hits are appended to the existing selection without repeats. A rubber band of zero
// width and height, a plain click in empty space, adds nothing.
void TDesignerCanvas::FinishRubber(bool add) {
  const QRectF area = rubber_.normalized();
  std::vector<report::ReportObject*> selection;
  if (add) selection = document_.Selection();
  if (area.width() > 0 || area.height() > 0) {
    for (const report::PlacedObject& placed : placed_) {
      // Any overlap counts; full containment is not needed.
      if (!placed.Object->IsView() || !HitRect(placed).intersects(area)) continue;
      auto* object = const_cast<report::ReportObject*>(placed.Object);
      if (std::find(selection.begin(), selection.end(), object) == selection.end()) selection.push_back(object);
    }
  }
  document_.SetSelection(std::move(selection));
}

void TDesignerCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double-click selects the view alone and asks for its editor through EditRequested.
  if (report::ReportObject* hit = ViewAt(ToPaper(event->position()))) {
    document_.SetSelection({hit});
    emit EditRequested(hit);
  }
}

// ------------------------------------------------------------------------------ keys and wheel

void TDesignerCanvas::keyPressEvent(QKeyEvent* event) {
  // The arrow keys nudge the selected views by 1 mm, or by 0.1 mm with Shift; with no view
  // selected, they go to the scroll area as usual.
  const double step = event->modifiers() & Qt::ShiftModifier ? 0.1 : 1.0;
  double dx = 0, dy = 0;
  switch (event->key()) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  if (document_.SelectedViews().empty()) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  MoveSelection(dx, dy);
}

void TDesignerCanvas::wheelEvent(QWheelEvent* event) {
  // Ctrl with the wheel zooms by one 1.25 step per event, in the direction of the vertical delta;
  // other wheel events scroll.
  if (event->modifiers() & Qt::ControlModifier) {
    if (event->angleDelta().y() > 0) ZoomIn();
    else if (event->angleDelta().y() < 0) ZoomOut();
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}

}  // namespace ui
