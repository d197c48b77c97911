/*
 * Paints a millimetre ruler along one edge of the designer canvas, its parent widget, using the
 * canvas's scale and paper origin so that its marks line up with the drawn page. Each paint fills
 * the background, shades the paper's length grey and the span between the two margins white, and
 * then draws ticks, labels and the red mouse mark set through SetMark. The horizontal ruler reads
 * the paper width with the left and right margins; the vertical one reads the height with the top
 * and bottom margins.
 */
#include "editor/designer/designer_ruler.h"

#include <QPainter>

#include <cmath>

#include "editor/designer/designer_canvas.h"
#include "editor/designer/designer_document.h"
#include "report/model/report_page.h"

namespace ui {

TDesignerRuler::TDesignerRuler(Qt::Orientation orientation, TDesignerCanvas& canvas)
    : QWidget(&canvas), orientation_(orientation), canvas_(canvas) {
  setObjectName(orientation == Qt::Horizontal ? QStringLiteral("DesignerRulerH") : QStringLiteral("DesignerRulerV"));
}

void TDesignerRuler::SetMark(double mm) {
  // The widget repaints only when the mark actually moves.
  if (mm == mark_) return;
  mark_ = mm;
  update();
}

void TDesignerRuler::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0xf2, 0xf2, 0xf2));
  const bool horizontal = orientation_ == Qt::Horizontal;
  const int depth = horizontal ? height() : width();
  p.setPen(QColor(0xa0, 0xa0, 0xa0));
  if (horizontal) p.drawLine(0, depth - 1, width(), depth - 1);
  else p.drawLine(depth - 1, 0, depth - 1, height());

  report::ReportPage* page = canvas_.document_.CurrentPage();
  // With no current page, only the background and the edge line are drawn.
  if (!page) return;
  const double ppm = canvas_.PixelsPerMm();
  const double origin = horizontal ? canvas_.PaperOrigin().x() : canvas_.PaperOrigin().y();
  const double length = horizontal ? page->PaperWidth : page->PaperHeight;
  const double marginA = horizontal ? page->LeftMargin : page->TopMargin;
  const double marginB = horizontal ? page->RightMargin : page->BottomMargin;
  // Maps a paper coordinate in millimetres to a widget pixel along the ruler.
  const auto along = [&](double mm) { return origin + mm * ppm; };

  // The paper white, the margins grey.
  const auto band = [&](double from, double to, const QColor& color) {
    const QRectF r = horizontal ? QRectF(along(from), 2, (to - from) * ppm, depth - 4)
                                : QRectF(2, along(from), depth - 4, (to - from) * ppm);
    p.fillRect(r, color);
  };
  band(0, length, QColor(0xd8, 0xd8, 0xd8));
  band(marginA, length - marginB, Qt::white);

  QFont font = p.font();
  font.setPixelSize(9);
  p.setFont(font);
  p.setPen(QColor(0x40, 0x40, 0x40));
  // Labels come every 10, 20 or 50 mm, whichever is the first step spanning at least 24 pixels. At
  // 2 pixels per mm, 10 mm spans 20 px and 20 mm spans 40 px, so the labels fall every 20 mm.
  const int labelStep = ppm * 10 >= 24 ? 10 : ppm * 20 >= 24 ? 20 : 50;
  for (int mm = 0; mm <= int(std::floor(length)); ++mm) {
    int tick = 0;
    // Every 10 mm gets a half-depth tick. Every 5 mm gets a third only from 1.5 px/mm, and the
    // other millimetres get a fifth only from 3 px/mm.
    if (mm % 10 == 0) tick = depth / 2;
    else if (mm % 5 == 0 && ppm >= 1.5) tick = depth / 3;
    else if (ppm >= 3) tick = depth / 5;
    if (!tick) continue;
    // Rounding and then adding half a pixel puts each one-pixel line on a pixel's centre.
    const double at = std::round(along(mm)) + 0.5;
    if (horizontal) p.drawLine(QPointF(at, depth - tick), QPointF(at, depth - 1));
    else p.drawLine(QPointF(depth - tick, at), QPointF(depth - 1, at));
    if (mm % labelStep == 0 && mm > 0) {
      const QString label = QString::number(mm);
      if (horizontal) {
        p.drawText(QRectF(at - 15, 0, 30, depth / 2.0), Qt::AlignCenter, label);
      } else {
        // Read from below, as the vertical ruler of a page is read.
        p.save();
        p.translate(depth / 4.0, at);
        p.rotate(-90);
        p.drawText(QRectF(-15, -depth / 4.0, 30, depth / 2.0), Qt::AlignCenter, label);
        p.restore();
      }
    }
  }
  // A negative mark is not drawn.
  if (mark_ >= 0) {
    p.setPen(QColor(0xd0, 0x20, 0x20));
    const double at = std::round(along(mark_)) + 0.5;
    if (horizontal) p.drawLine(QPointF(at, 0), QPointF(at, depth));
    else p.drawLine(QPointF(0, at), QPointF(depth, at));
  }
}

}  // namespace ui
