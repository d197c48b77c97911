/*
 * Draws built pages and single views with a QPainter whose units are millimetres. RenderPage fills
 * the paper white and walks the views in order; RenderView maps each view's mm rectangle to a box
 * in px at 96 dpi and hands it to the drawer for its kind. Memo text is laid out by LayOutMemo on
 * the shared 96-dpi device, and MemoAutoWidthPx and MemoTextOverflows measure with that same
 * layout, so measuring and drawing agree. Rich text documents come from the RenderContext's layout
 * cache, which lives as long as the context the caller passes.
 */
#include "report/render/page_renderer.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

#include "report/model/line_view.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/rich_view.h"
#include "report/model/shape_view.h"
#include "report/render/jpeg_passthrough.h"
#include "report/render/rich_text_layout.h"
#include "report/render/render_context.h"

namespace report {

namespace {

// Millimetres per px at 96 dpi: 96 px is 25.4 mm, so one px is about 0.2646 mm.
constexpr double kMmPerPx = 25.4 / 96.0;

// CRLF is replaced before lone CR so that "\r\n" gives one break, not two. A trailing break leaves
// an empty last paragraph.
QStringList SplitLines(const QString& text) {
  QString normal = text;
  normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return normal.split(QLatin1Char('\n'));
}

// None and any style not listed are drawn solid.
Qt::PenStyle PenStyle(LineStyle s) {
  switch (s) {
    case LineStyle::Dash: return Qt::DashLine;
    case LineStyle::Dot: return Qt::DotLine;
    case LineStyle::DashDot: return Qt::DashDotLine;
    case LineStyle::DashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
  }
}

QPen PenFor(const FrameLine& line) {
  // A width of 0 or less becomes 0.1 px instead of Qt's cosmetic 0-width pen, which ignores the
  // painter's scale. Square caps reach half a width past each end, so sides that meet close their
  // corner.
  QPen pen(line.Color, line.Width > 0 ? line.Width : 0.1, PenStyle(line.Style), Qt::SquareCap, Qt::MiterJoin);
  return pen;
}

// Frame sides drawn on the edges of `box` (px).
void DrawFrame(QPainter& p, const Frame& frame, const QRectF& box) {
  // Typ is a set of side bits; 0 draws nothing. Each side takes its own pen.
  if (!frame.Typ) return;
  const QPointF tl = box.topLeft(), tr = box.topRight(), bl = box.bottomLeft(), br = box.bottomRight();
  if (frame.Typ & Frame::Left) { p.setPen(PenFor(frame.LeftLine)); p.drawLine(tl, bl); }
  if (frame.Typ & Frame::Right) { p.setPen(PenFor(frame.RightLine)); p.drawLine(tr, br); }
  if (frame.Typ & Frame::Top) { p.setPen(PenFor(frame.TopLine)); p.drawLine(tl, tr); }
  if (frame.Typ & Frame::Bottom) { p.setPen(PenFor(frame.BottomLine)); p.drawLine(bl, br); }
}

// One QTextLayout per paragraph. All lines sit in a single column starting at y 0, so every
// paragraph is drawn at the same origin.
struct MemoLayout {
  std::vector<std::unique_ptr<QTextLayout>> paragraphs;
  double height = 0;  // of all lines with their spacing
  double widest = 0;
};

// Lays the memo's text out in a column `width` px wide (no wrapping when the memo does not wrap).
MemoLayout LayOutMemo(const MemoView& memo, double width) {
  MemoLayout out;
  const QFont font = MakeFont(memo.Font);
  QTextOption option;
  // Wrapping anywhere lets a word longer than the column break inside itself rather than run past
  // it.
  option.setWrapMode(memo.WordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  switch (memo.HorzAlign) {
    // AlignAbsolute keeps left and right from being mirrored for right-to-left text.
    case HAlign::Left: option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); break;
    case HAlign::Center: option.setAlignment(Qt::AlignHCenter); break;
    case HAlign::Right: option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute); break;
    case HAlign::Block: option.setAlignment(Qt::AlignJustify); break;
  }
  option.setUseDesignMetrics(true);
  // At least 1 px, so that a width of 0 or less, as MemoAutoWidthPx passes, still gives valid
  // lines.
  const double lineWidth = std::max(width, 1.0);
  double y = 0;
  for (const QString& text : SplitLines(memo.Text)) {
    auto layout = std::make_unique<QTextLayout>(text, font, TextLayoutDevice());
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    for (;;) {
      QTextLine line = layout->createLine();
      if (!line.isValid()) break;
      line.setLineWidth(lineWidth);
      line.setPosition(QPointF(0, y));
      // Spacing follows every line, the last paragraph's last line included; the next step takes
      // that last one off.
      y += line.height() + memo.LineSpacing;
      out.widest = std::max(out.widest, line.naturalTextWidth());
    }
    layout->endLayout();
    out.paragraphs.push_back(std::move(layout));
  }
  // Example: two lines of 15 px with spacing 2 give y = 34 and a height of 32. The clamp keeps the
  // height from going below 0 when no line was made.
  out.height = std::max(0.0, y - memo.LineSpacing);
  return out;
}

void DrawMemo(QPainter& p, const MemoView& memo, const QRectF& box) {
  if (memo.Fill.isValid()) p.fillRect(box, memo.Fill);
  if (!memo.Text.isEmpty()) {
    p.save();
    if (memo.Clipped) p.setClipRect(box, Qt::IntersectClip);
    // The text box, turned by the rotation about the box centre.
    const double turns = std::fmod(std::fmod(memo.Rotation, 360) + 360, 360);
    const bool sideways = (turns > 45 && turns < 135) || (turns > 225 && turns < 315);
    // Near a quarter turn the width and height swap, so a 100 x 20 box turned 90 degrees lays its
    // text out 20 wide and 100 tall.
    QSizeF size = sideways ? QSizeF(box.height(), box.width()) : box.size();
    p.translate(box.center());
    // Qt turns clockwise for positive angles (y points down), so negating the angle turns the text
    // counter-clockwise.
    if (turns != 0) p.rotate(-memo.Rotation);
    const QRectF textBox(-size.width() / 2 + memo.GapX, -size.height() / 2 + memo.GapY,
                         size.width() - 2 * memo.GapX, size.height() - 2 * memo.GapY);
    MemoLayout layout = LayOutMemo(memo, textBox.width());
    double y = textBox.top();
    // The offset goes negative when the text is taller than the box; the text then runs past the
    // top, clipped only when Clipped is set.
    if (memo.VertAlign == VAlign::Center) y += (textBox.height() - layout.height) / 2;
    else if (memo.VertAlign == VAlign::Bottom) y += textBox.height() - layout.height;
    const double x = textBox.left();
    p.setPen(memo.Font.Color);
    for (const auto& para : layout.paragraphs) para->draw(&p, QPointF(x, y));
    p.restore();
  }
  // After restore, so the frame sits on the unturned box, outside the clip.
  DrawFrame(p, memo.Border, box);
}

void DrawPicture(QPainter& p, const PictureView& pic, const QRectF& box) {
  if (pic.Fill.isValid()) p.fillRect(box, pic.Fill);
  if (!pic.Image.isNull() && box.width() > 0 && box.height() > 0) {
    const double iw = pic.Image.width(), ih = pic.Image.height();
    double w = box.width(), h = box.height();
    // Fits the image inside the box keeping its proportions. When not stretched it is never
    // enlarged: a 200 x 100 image in a 100 x 100 box gets scale 0.5 and is drawn 100 x 50.
    // Stretched without KeepAspectRatio fills the box.
    if (pic.KeepAspectRatio || !pic.Stretched) {
      double scale = std::min(box.width() / iw, box.height() / ih);
      if (!pic.Stretched) scale = std::min(scale, 1.0);
      w = iw * scale;
      h = ih * scale;
    }
    double x = box.left(), y = box.top();
    // Without Center the image sits at the box's top-left corner.
    if (pic.Center) {
      x += (box.width() - w) / 2;
      y += (box.height() - h) / 2;
    }
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A PDF keeps a JPEG photo's own bytes instead of encoding the decoded image again.
    auto* pdf = dynamic_cast<JpegPassThrough*>(p.paintEngine());
    // Falls back to the decoded image when the engine has no pass-through or refuses these bytes.
    if (!pdf || !pdf->DrawJpeg(QRectF(x, y, w, h), pic.ImageData)) p.drawImage(QRectF(x, y, w, h), pic.Image);
    p.restore();
  }
  DrawFrame(p, pic.Border, box);
}

void DrawRich(QPainter& p, const RichView& rich, const QRectF& box, TextLayoutCache& layouts) {
  if (rich.Fill.isValid()) p.fillRect(box, rich.Fill);
  if (!rich.Paragraphs.empty()) {
    const QRectF inner = box.adjusted(rich.GapX, rich.GapY, -rich.GapX, -rich.GapY);
    // The document is laid out for the width inside the gaps and comes from the cache, so the same
    // rich view drawn again reuses it.
    const std::shared_ptr<QTextDocument> doc = layouts.RichDocument(rich, inner.width());
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.translate(inner.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    // The clip is in document coordinates after the translate, which limits painting to the area
    // inside the gaps. Text without its own colour is drawn black.
    context.clip = QRectF(0, 0, inner.width(), inner.height());
    doc->documentLayout()->draw(&p, context);
    p.restore();
  }
  DrawFrame(p, rich.Border, box);
}

void DrawLine(QPainter& p, const LineView& line, const QRectF& box) {
  // A line takes its pen from the border's top line.
  p.setPen(PenFor(line.Border.TopLine));
  const QPointF start = box.topLeft();
  // A line that is not diagonal is horizontal or vertical, by whichever of its sizes is larger in
  // magnitude; a tie is horizontal.
  if (line.Diagonal) p.drawLine(start, start + QPointF(line.Width, line.Height));
  else if (std::fabs(line.Width) >= std::fabs(line.Height)) p.drawLine(start, start + QPointF(line.Width, 0));
  else p.drawLine(start, start + QPointF(0, line.Height));
}

void DrawShape(QPainter& p, const ShapeView& shape, const QRectF& box) {
  p.setPen(PenFor(shape.Border.TopLine));
  p.setBrush(shape.Fill.isValid() ? QBrush(shape.Fill) : QBrush(Qt::NoBrush));
  switch (shape.Shape) {
    case ShapeKind::Rectangle: p.drawRect(box); break;
    case ShapeKind::RoundRectangle: {
      // The corner radius is a quarter of the shorter side: an 80 x 40 box gets radius 10.
      const double r = std::min(box.width(), box.height()) / 4;
      p.drawRoundedRect(box, r, r);
      break;
    }
    case ShapeKind::Ellipse: p.drawEllipse(box); break;
    case ShapeKind::Triangle: {
      // Apex at the top middle, base along the bottom.
      const QPointF pts[] = {QPointF(box.center().x(), box.top()), box.bottomRight(), box.bottomLeft()};
      p.drawPolygon(pts, 3);
      break;
    }
    case ShapeKind::Diamond: {
      const QPointF pts[] = {QPointF(box.center().x(), box.top()), QPointF(box.right(), box.center().y()),
                             QPointF(box.center().x(), box.bottom()), QPointF(box.left(), box.center().y())};
      p.drawPolygon(pts, 4);
      break;
    }
    // Diagonal1 rises from bottom-left to top-right; Diagonal2 falls from top-left to
    // bottom-right.
    case ShapeKind::Diagonal1: p.drawLine(box.bottomLeft(), box.topRight()); break;
    case ShapeKind::Diagonal2: p.drawLine(box.topLeft(), box.bottomRight()); break;
  }
}

}  // namespace

QPaintDevice* TextLayoutDevice() {
  // Built once, on the first call. 96 dpi is about 3780 dots per metre.
  static QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(96 / 0.0254));
    image.setDotsPerMeterY(qRound(96 / 0.0254));
    return image;
  }();
  return &device;
}

QFont MakeFont(const FontSpec& fontSpec) {
  QFont font(fontSpec.Name);
  // Sizes below 1 pt, NaN and infinities become kMinimumFontSize: a size of 0 is drawn at 7 pt.
  font.setPointSizeF(fontSpec.Size >= 1 && std::isfinite(fontSpec.Size) ? fontSpec.Size : kMinimumFontSize);
  font.setBold(fontSpec.Bold);
  font.setItalic(fontSpec.Italic);
  font.setUnderline(fontSpec.Underline);
  font.setStrikeOut(fontSpec.StrikeOut);
  // Without hinting, glyph advances do not snap to device pixels, so lines break at the same
  // places on every device.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

double MemoAutoWidthPx(const MemoView& memo) {
  const MemoLayout layout = [&memo] {
    // A copy holding only the text, font and spacing, without wrap. Each paragraph is then one
    // line, and widest is the longest paragraph.
    MemoView unwrapped(memo.ClassName);
    unwrapped.Text = memo.Text;
    unwrapped.Font = memo.Font;
    unwrapped.WordWrap = false;
    unwrapped.LineSpacing = memo.LineSpacing;
    return LayOutMemo(unwrapped, 0);
  }();
  return layout.widest + 2 * memo.GapX;
}

bool MemoTextOverflows(const MemoView& memo, double boxWidthPx, double boxHeightPx) {
  // Empty text never overflows.
  if (memo.Text.isEmpty()) return false;
  const double textWidth = boxWidthPx - 2 * memo.GapX;
  const double textHeight = boxHeightPx - 2 * memo.GapY;
  const MemoLayout layout = LayOutMemo(memo, textWidth);
  constexpr double kTolerance = 0.5;  // px: rounding of the font metrics
  // With word wrap, only the height is checked. Example: a 40 px box with GapY 2 leaves 36 px; a
  // layout 36.4 px tall fits, one 36.6 px tall overflows.
  return layout.height > textHeight + kTolerance || (!memo.WordWrap && layout.widest > textWidth + kTolerance);
}

void RenderView(QPainter& painter, const ReportObject& view, const QRectF& rectMm) {
  // A context made for this call alone, so nothing laid out here is reused by a later call.
  RenderContext fresh;
  RenderView(painter, view, rectMm, fresh);
}

void RenderView(QPainter& painter, const ReportObject& view, const QRectF& rectMm, RenderContext& context) {
  painter.save();
  // Inside a view the units are px at 96 dpi, the template's own unit.
  painter.translate(rectMm.topLeft());
  // One unit becomes one px: a rectangle 25.4 mm wide gives a box 96 px wide.
  painter.scale(kMmPerPx, kMmPerPx);
  const QRectF box(0, 0, rectMm.width() / kMmPerPx, rectMm.height() / kMmPerPx);
  switch (view.Kind()) {
    case ObjectKind::Memo: DrawMemo(painter, static_cast<const MemoView&>(view), box); break;
    case ObjectKind::Picture: DrawPicture(painter, static_cast<const PictureView&>(view), box); break;
    case ObjectKind::Rich: DrawRich(painter, static_cast<const RichView&>(view), box, context.Layouts()); break;
    case ObjectKind::Line: DrawLine(painter, static_cast<const LineView&>(view), box); break;
    case ObjectKind::Shape: DrawShape(painter, static_cast<const ShapeView&>(view), box); break;
    // Any other kind draws nothing.
    default: break;
  }
  painter.restore();
}

void RenderPage(QPainter& painter, const PreparedPage& page) {
  RenderContext fresh;
  RenderPage(painter, page, fresh);
}

void RenderPage(QPainter& painter, const PreparedPage& page, RenderContext& context) {
  // An empty drawer, so every view goes through RenderView.
  RenderPage(painter, page, context, StaticRunDrawer());
}

void RenderPage(QPainter& painter, const PreparedPage& page, RenderContext& context,
                const StaticRunDrawer& drawStaticRun) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Fills in mm, before any view is drawn.
  painter.fillRect(QRectF(0, 0, page.PaperWidth, page.PaperHeight), Qt::white);
  const PreparedView* const end = page.Views.data() + page.Views.size();
  for (const PreparedView* view = page.Views.data(); view != end;) {
    if (!drawStaticRun || !view->Static) {
      RenderView(painter, *view->Object, view->Rect, context);
      ++view;
      continue;
    }
    // A run is the longest stretch of consecutive Static views. With flags F T T F, view 0 is
    // drawn here, views 1 and 2 go to the drawer, and view 3 is drawn here.
    const PreparedView* runEnd = view;
    while (runEnd != end && runEnd->Static) ++runEnd;
    drawStaticRun(view, runEnd);
    view = runEnd;
  }
  painter.restore();
}

}  // namespace report
