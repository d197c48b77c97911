#pragma once
// The designer's page view: the shown page drawn as it prints (the engine's renderer, from the
// live report), bands and margins marked, with rulers in millimetres. The mouse selects (click,
// Shift-click, rubber band), moves by dragging and resizes by the handles; the arrow keys move by
// 1 mm, with Shift by 0.1 mm. Every change goes through the document's undo stack.

#include <QAbstractScrollArea>
#include <QPointF>
#include <QRectF>

#include <vector>

class QPainter;

#include "report/render/prepared_pages.h"

namespace ui {

class TDesignerDocument;
class TDesignerRuler;

class TDesignerCanvas : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TDesignerCanvas(TDesignerDocument& document, QWidget* parent = nullptr);

  // ---- zoom: 1.0 draws the paper at 96 dpi
  double Zoom() const { return zoom_; }
  void SetZoom(double zoom);  // clamped to 0.25 .. 8; leaves the fit mode
  void ZoomIn();
  void ZoomOut();
  // Zooms so that the whole page fits, and keeps fitting when the view is resized.
  void FitPage();
  bool FitsPage() const { return fit_; }

  // ---- grid: moves and resizes by the mouse put the dragged edges on a grid of GridMm
  bool SnapToGrid() const { return snap_; }
  void SetSnapToGrid(bool snap);
  static constexpr double kGridMm = 1.0;

  // ---- coordinates: millimetres on the paper and points of the viewport
  double PixelsPerMm() const;
  QPointF PaperOrigin() const;  // viewport point of the paper's top-left corner
  QPointF ToViewport(const QPointF& mm) const;
  QPointF ToPaper(const QPointF& viewportPoint) const;

  // Where an object of the shown page lies on the paper (mm), or an empty rectangle.
  QRectF PlacedRect(const report::ReportObject* object) const;
  // The band of the shown page whose area holds `mm`, or nullptr.
  report::ReportObject* BandAt(const QPointF& mm) const;
  // The view drawn topmost at `mm`, or nullptr.
  report::ReportObject* ViewAt(const QPointF& mm) const;
  // Where the next inserted object goes: the last point clicked on the paper (mm).
  QPointF InsertPoint() const { return insertPoint_; }

  // Moves the selected views by `dxMm`, `dyMm` as one undoable change named "移动".
  void MoveSelection(double dxMm, double dyMm);

 signals:
  void ZoomChanged(double zoom);
  void MousePositionChanged(const QPointF& mm);
  // A double click on a view: the designer opens its text for editing.
  void EditRequested(report::ReportObject* object);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  enum class Mode { None, Press, Move, Resize, Rubber };

  void Relayout();
  void UpdateScrollBars();
  void UpdateRulers();
  QSizeF PaperSize() const;
  // Handle `i` (0..7: corners and edge middles clockwise from top-left) of `rectMm`, in viewport px.
  QRectF HandleRect(const QRectF& rectMm, int i) const;
  int HandleAt(const QPointF& viewportPoint, report::ReportObject** object) const;
  // The on-screen rectangle of `object` with the drag or resize in progress applied (mm).
  QRectF ShownRect(const report::PlacedObject& placed) const;
  // Origin (mm on the paper) of what holds `object`: its Left/Top count from there.
  QPointF ParentOriginMm(const report::ReportObject* object) const;
  double Snap(double mm) const;
  // paintEvent's layers: the paper with margins, bands and views (in mm); the band names; the
  // selection handles and the rubber band (in viewport pixels).
  void PaintPaper(QPainter& p, const report::ReportPage& page);
  void PaintBandNames(QPainter& p);
  void PaintSelection(QPainter& p);
  QRectF ResizedRect(const QPointF& pointMm) const;
  void FinishMove();
  void FinishResize();
  void FinishRubber(bool add);

  TDesignerDocument& document_;
  TDesignerRuler* horizontalRuler_;
  TDesignerRuler* verticalRuler_;
  std::vector<report::PlacedObject> placed_;  // objects of the shown page, in drawing order
  double zoom_ = 1.0;
  bool fit_ = false;
  bool snap_ = true;
  QPointF insertPoint_;

  Mode mode_ = Mode::None;
  QPoint pressPos_;               // viewport px
  QPointF pressMm_;               // paper mm
  report::ReportObject* anchor_ = nullptr;  // the object dragged or resized
  int handle_ = -1;
  QPointF dragDelta_;             // mm
  QRectF resizeRect_;             // mm on the paper
  QRectF rubber_;                 // mm on the paper
  bool pressShift_ = false;

  static constexpr int kMarginPx = 24;  // around the paper
  static constexpr int kRulerPx = 22;
  static constexpr int kHandlePx = 6;

  friend class TDesignerRuler;
};

}  // namespace ui
