/*
 * A QPaintEngine that turns QPainter calls into a PDF through PdfFileWriter, one content stream
 * per page, with coordinates in 1200-per-inch device pixels that each page's opening matrix turns
 * into points. All drawing happens inside a lazily opened q…Q clip group; colour, alpha and line
 * state are cached only for the life of that group. Text is shown with embedded subset fonts, or
 * drawn as outlines with an invisible text layer over it. Blocks record their content into
 * reusable forms with their own font set. Finish ends the last page and writes fonts, blocks, the
 * shared resources, page tree, catalog and info.
 */
#include "pdf/pdf_paint_engine.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>

#include <algorithm>
#include <optional>
#include <cmath>

#include "core/io/rosterpad_error.h"
#include "pdf/font_face.h"
#include "pdf/laid_out_item.h"
#include "pdf/pdf_drawing_cache.h"
#include "pdf/pdf_block.h"
#include "pdf/pdf_file_writer.h"

namespace report {

namespace {

// 72 points per inch over 25.4 mm per inch, about 2.835; a 297 mm page height becomes 841.89 pt.
constexpr double kPointsPerMm = 72.0 / 25.4;

// Path construction operators for `path`, whose coordinates are device pixels.
QByteArray PathOps(const QPainterPath& path) {
  auto num = [](double v) { return PdfNumber(v, 2); };
  QByteArray out;
  out.reserve(path.elementCount() * 16);
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement:
        out.append(num(e.x)).append(' ').append(num(e.y)).append(" m\n");
        break;
      case QPainterPath::LineToElement:
        out.append(num(e.x)).append(' ').append(num(e.y)).append(" l\n");
        break;
      // A curve element holds only its first control point; the next two elements hold the second
      // control point and the end point, so they are read here and skipped. A curve cut short ends
      // the output.
      case QPainterPath::CurveToElement: {
        if (i + 2 >= path.elementCount()) return out;
        const QPainterPath::Element c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
        out.append(num(e.x)).append(' ').append(num(e.y)).append(' ');
        out.append(num(c2.x)).append(' ').append(num(c2.y)).append(' ');
        out.append(num(end.x)).append(' ').append(num(end.y)).append(" c\n");
        i += 2;
        break;
      }
      case QPainterPath::CurveToDataElement: break;
    }
  }
  return out;
}

// Only the RGB components, at three decimals each, are written before the operator: rg for fill,
// RG for stroke. Alpha goes through SetAlpha's graphics states.
QByteArray ColorOps(const QColor& color, const char* op) {
  const QColor rgb = color.toRgb();
  return PdfNumber(rgb.redF(), 3) + ' ' + PdfNumber(rgb.greenF(), 3) + ' ' + PdfNumber(rgb.blueF(), 3) + ' ' +
         op + '\n';
}

// The components, width and height of a JPEG file from its frame header; false when `jpeg` is not a
// JPEG file whose frame can be read.
bool JpegFrame(const QByteArray& jpeg, int& components, int& width, int& height) {
  const auto* b = reinterpret_cast<const unsigned char*>(jpeg.constData());
  const qsizetype n = jpeg.size();
  // A JPEG file starts with the FF D8 marker.
  if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
  qsizetype i = 2;
  while (i + 4 <= n) {
    if (b[i] != 0xFF) return false;
    const unsigned char marker = b[i + 1];
    // A run of FF bytes is padding before a marker, so only one byte is skipped.
    if (marker == 0xFF) { ++i; continue; }
    // Markers that stand alone and have no length field: SOI, TEM and RST0 to RST7.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { i += 2; continue; }
    if (marker == 0xD9 || marker == 0xDA) return false;  // no frame before the scan
    // The big-endian length counts its own two bytes but not the marker, so the segment ends at i
    // + 2 + length, and that end must lie inside the data.
    const int length = (b[i + 2] << 8) | b[i + 3];
    if (length < 2 || i + 2 + length > n) return false;
    // SOF markers are C0 to CF, except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
    // conditioning).
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 8) return false;
      // After the length come the precision byte (i+4), the height (i+5..6), the width (i+7..8)
      // and the component count (i+9); a length of at least 8 keeps these inside the segment.
      height = (b[i + 5] << 8) | b[i + 6];
      width = (b[i + 7] << 8) | b[i + 8];
      components = b[i + 9];
      return width > 0 && height > 0;
    }
    i += 2 + length;
  }
  return false;
}

}  // namespace

// Catalog, page tree, info and resource numbers are reserved up front, so every page can refer to
// the one shared resource dictionary and to the page tree before Finish writes them.
PdfPaintEngine::PdfPaintEngine(QSizeF firstPageMm, const QString& creator, PdfDrawingCache& cache, PdfSink sink)
    : QPaintEngine(PrimitiveTransform | PatternTransform | PixmapTransform | PainterPaths | AlphaBlend |
                   ConstantOpacity | Antialiasing | PaintOutsidePaintEvent),
      cache_(cache),
      creator_(creator),
      pageMm_(firstPageMm),
      writer_(std::make_unique<PdfFileWriter>(std::move(sink))),
      catalog_(writer_->Reserve()),
      pageTree_(writer_->Reserve()),
      info_(writer_->Reserve()),
      resources_(writer_->Reserve()) {}

PdfPaintEngine::~PdfPaintEngine() = default;

QByteArray PdfPaintEngine::Num(double v, int decimals) const { return PdfNumber(v, decimals); }

bool PdfPaintEngine::begin(QPaintDevice*) {
  // Only the first begin starts a page; after that, further pages come only from NewPage.
  if (!pageObjects_.empty()) return false;  // a document is painted once
  StartPage();
  setActive(true);
  return true;
}

// Closes only the current page. The file's structure and trailer are written by Finish, and
// EndPage's open-page check keeps the page from being written twice.
bool PdfPaintEngine::end() {
  EndPage();
  setActive(false);
  return true;
}

void PdfPaintEngine::StartPage() {
  // The page's number is taken now, but its object is written in EndPage, once the content stream
  // exists.
  pageObjects_.push_back(writer_->Reserve());
  pageOpen_ = true;
  content_ = QByteArray();
  content_.reserve(32 * 1024);
  // 1200 device pixels make 72 points. The negative y scale and the shift by the page height move
  // Qt's top-left, y-down origin to PDF's bottom-left; for example, a 297 mm page is shifted by
  // 841.89 pt.
  const double scale = 72.0 / 1200.0;
  Out().append("q " + Num(scale, 4) + " 0 0 " + Num(-scale, 4) + " 0 " + Num(pageMm_.height() * kPointsPerMm, 3) +
               " cm\n");
  // The q above is the page's outer group, which EndPage closes. The first drawing operation opens
  // a clip group inside it.
  clipOpen_ = false;
}

// While a block is being recorded, every operator goes into the block rather than the page.
QByteArray& PdfPaintEngine::Out() { return recording_ ? recording_->Content : content_; }

void PdfPaintEngine::BeginBlock() {
  if (recording_) throw rp::RosterpadError("PDF block already being recorded");
  CloseClip();
  recording_ = std::make_shared<PdfBlock>();
  // Millimetres to 1200-per-inch pixels; a 210 mm wide page gives about 9921 px.
  recording_->SizePx = pageMm_ * (1200 / 25.4);
  // A new block's font set starts as a copy of the last placed block's set, so codes already given
  // keep their meaning and the newest set holds every glyph of the earlier ones. The first block
  // gets an empty set named with "B".
  recording_->Fonts = blockFonts_ ? std::make_shared<PdfFonts>(*blockFonts_) : std::make_shared<PdfFonts>("B");
  // Fonts and alpha states go to the block's own sets until EndBlock points them back at the page.
  fonts_ = recording_->Fonts.get();
  alphaStates_ = &recording_->AlphaStates;
}

std::shared_ptr<const PdfBlock> PdfPaintEngine::EndBlock() {
  if (!recording_) throw rp::RosterpadError("no PDF block is being recorded");
  CloseClip();
  // The content is kept only in packed form from here on.
  recording_->Packed = Deflate(recording_->Content);
  recording_->Content = QByteArray();
  std::shared_ptr<const PdfBlock> block = std::move(recording_);
  recording_.reset();
  fonts_ = &pageFonts_;
  alphaStates_ = &pageAlphaStates_;
  // A finished block is also placed on the current page at once.
  PlaceBlock(block);
  return block;
}

void PdfPaintEngine::PlaceBlock(const std::shared_ptr<const PdfBlock>& block) {
  if (recording_) throw rp::RosterpadError("a PDF block cannot be placed inside another");
  CloseClip();
  // Blocks are matched by pointer. One already placed keeps its name, and only a new block becomes
  // the source of later blocks' fonts. Names count from 1 in order of first placement, so the
  // third new block is /Bk3.
  auto known = std::find(blocks_.begin(), blocks_.end(), block);
  if (known == blocks_.end()) {
    known = blocks_.insert(blocks_.end(), block);
    blockFonts_ = block->Fonts;  // holds the set before it, with the same codes
    lastBlock_ = block;
  }
  // The form's state is saved and restored around it; its coordinates are the page's device pixels.
  Out().append("/Bk").append(QByteArray::number(qsizetype(known - blocks_.begin()) + 1)).append(" Do\n");
}

void PdfPaintEngine::EndPage() {
  if (!pageOpen_) return;
  CloseClip();
  // Closes the outer q opened by StartPage.
  Out().append("Q\n");
  pageOpen_ = false;
  const int content = writer_->Reserve();
  // Every page refers to the same resources_ object, which Finish fills with all fonts, images,
  // blocks and states used anywhere in the file.
  writer_->WriteStream(content, QByteArray(), content_);
  content_ = QByteArray();
  writer_->WriteObject(pageObjects_.back(), "<< /Type /Page /Parent " + QByteArray::number(pageTree_) +
                                                " 0 R /MediaBox [0 0 " + Num(pageMm_.width() * kPointsPerMm, 3) + ' ' +
                                                Num(pageMm_.height() * kPointsPerMm, 3) + "] /Resources " +
                                                QByteArray::number(resources_) + " 0 R /Contents " +
                                                QByteArray::number(content) + " 0 R >>");
}

void PdfPaintEngine::NewPage(QSizeF pageSizeMm) {
  // The old page is written before pageMm_ changes, so it keeps its own MediaBox.
  EndPage();
  pageMm_ = pageSizeMm;
  StartPage();
}

void PdfPaintEngine::OpenClip() {
  if (clipOpen_) return;
  Out().append("q\n");
  if (clipEnabled_) {
    for (const QPainterPath& clip : clips_) {
      // An empty clip path clips everything away, so a zero-size rectangle is used. Paths are
      // intersected one after another, in the order they were set.
      if (clip.isEmpty()) Out().append("0 0 0 0 re W n\n");
      else Out().append(PathOps(clip)).append(clip.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n");
    }
  }
  clipOpen_ = true;
  // Values cached inside an earlier group were undone by its Q, so each is emptied and the next
  // Set call writes its operator again.
  fillColor_ = strokeColor_ = QColor();
  fillAlpha_ = strokeAlpha_ = 1;
  lineState_.clear();
}

void PdfPaintEngine::CloseClip() {
  if (!clipOpen_) return;
  Out().append("Q\n");
  clipOpen_ = false;
}

void PdfPaintEngine::updateState(const QPaintEngineState& state) {
  const DirtyFlags flags = state.state();
  // The transform is taken before the clip below, so a clip set in the same update is mapped with
  // the new transform. Clips are stored in device pixels.
  if (flags & DirtyTransform) matrix_ = state.transform();
  if (flags & DirtyPen) pen_ = state.pen();
  if (flags & DirtyBrush) brush_ = state.brush();
  if (flags & DirtyOpacity) opacity_ = state.opacity();
  const bool clipChanged = flags & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled);
  if (flags & (DirtyClipPath | DirtyClipRegion)) {
    QPainterPath path;
    if (flags & DirtyClipPath) path = state.clipPath();
    else path.addRegion(state.clipRegion());
    switch (state.clipOperation()) {
      case Qt::NoClip:
        clips_.clear();
        clipEnabled_ = false;
        break;
      case Qt::ReplaceClip:
        clips_.assign(1, matrix_.map(path));
        clipEnabled_ = true;
        break;
      case Qt::IntersectClip:
        clips_.push_back(matrix_.map(path));
        clipEnabled_ = true;
        break;
    }
  }
  // Turning clipping on while there are no clip paths leaves it off.
  if (flags & DirtyClipEnabled) clipEnabled_ = state.isClipEnabled() && !clips_.empty();
  // Any clip change ends the open group, so the next drawing operation reopens one with the new
  // clips.
  if (clipChanged) CloseClip();
}

void PdfPaintEngine::SetFillColor(const QColor& color) {
  const QColor rgb = color.toRgb();
  // QColor::rgb() carries no alpha, so only colour changes write a new operator; alpha is handled
  // by SetAlpha.
  if (fillColor_.isValid() && fillColor_.rgb() == rgb.rgb()) return;
  fillColor_ = rgb;
  Out().append(ColorOps(rgb, "rg"));
}

void PdfPaintEngine::SetStrokeColor(const QColor& color) {
  const QColor rgb = color.toRgb();
  if (strokeColor_.isValid() && strokeColor_.rgb() == rgb.rgb()) return;
  strokeColor_ = rgb;
  Out().append(ColorOps(rgb, "RG"));
}

void PdfPaintEngine::SetAlpha(double fill, double stroke) {
  fill = std::clamp(fill, 0.0, 1.0);
  stroke = std::clamp(stroke, 0.0, 1.0);
  // Differences below 0.002 are treated as no change.
  if (std::fabs(fill - fillAlpha_) < 0.002 && std::fabs(stroke - strokeAlpha_) < 0.002) return;
  fillAlpha_ = fill;
  strokeAlpha_ = stroke;
  // Each fill/stroke pair, at three decimals, gets one state named GS1, GS2, … in order of first
  // use in this page set or block, and is then reused by name.
  const QByteArray key = PdfNumber(fill, 3) + ' ' + PdfNumber(stroke, 3);
  QByteArray name = alphaStates_->value(key);
  if (name.isEmpty()) {
    name = "GS" + QByteArray::number(alphaStates_->size() + 1);
    alphaStates_->insert(key, name);
  }
  Out().append('/').append(name).append(" gs\n");
}

bool PdfPaintEngine::UsePen() {
  if (pen_.style() == Qt::NoPen || pen_.brush().style() == Qt::NoBrush) return false;
  const QColor color = pen_.color();
  if (color.alpha() == 0) return false;
  SetStrokeColor(color);
  // The square root of the determinant's magnitude is the average linear scale of the transform: a
  // uniform 2× scale gives a determinant of 4 and a scale of 2, turning a 0.5 px pen into 1 px.
  // Cosmetic pens keep their width in device pixels.
  const double scale = std::sqrt(std::fabs(matrix_.determinant()));
  double width = pen_.widthF();
  if (!pen_.isCosmetic()) width *= scale;
  QByteArray line = Num(width) + " w ";
  switch (pen_.capStyle()) {
    case Qt::FlatCap: line.append("0 J "); break;
    case Qt::RoundCap: line.append("1 J "); break;
    // Any other cap, the square cap included, becomes the projecting cap 2.
    default: line.append("2 J "); break;
  }
  switch (pen_.joinStyle()) {
    case Qt::RoundJoin: line.append("1 j "); break;
    case Qt::BevelJoin: line.append("2 j "); break;
    // Miter and any other join use the miter join, with the limit kept at 1 or more.
    default: line.append("0 j ").append(Num(std::max(1.0, pen_.miterLimit()))).append(" M "); break;
  }
  if (pen_.style() == Qt::SolidLine) {
    line.append("[] 0 d\n");
  } else {
    // Qt's dash lengths are in pen widths, so a pattern of 4 2 at width 3 becomes [12 6]. A zero
    // width counts as 1, and each dash is at least 0.01.
    const double unit = width > 0 ? width : 1;
    line.append('[');
    for (double dash : pen_.dashPattern()) line.append(Num(std::max(dash * unit, 0.01))).append(' ');
    line.append("] ").append(Num(pen_.dashOffset() * unit)).append(" d\n");
  }
  // The line state is written only when the whole operator string differs from the last one
  // written in this group.
  if (line != lineState_) {
    lineState_ = line;
    Out().append(line);
  }
  return true;
}

bool PdfPaintEngine::UseBrush() {
  if (brush_.style() == Qt::NoBrush) return false;
  QColor color = brush_.color();
  // A gradient is filled flat with the colour of its first stop.
  if (const QGradient* gradient = brush_.gradient(); gradient && !gradient->stops().isEmpty())
    color = gradient->stops().front().second;
  if (color.alpha() == 0) return false;
  SetFillColor(color);
  return true;
}

void PdfPaintEngine::PaintPath(const QPainterPath& devicePath, bool stroke, bool fill, bool evenOdd) {
  OpenClip();
  stroke = stroke && UsePen();
  fill = fill && UseBrush();
  if (!stroke && !fill) return;
  // Each alpha is the colour's alpha times the painter's opacity, and a side not used gets the
  // opacity alone. For example, a brush alpha of 0.5, an opacity of 0.8 and no pen give a fill
  // alpha of 0.4 and a stroke alpha of 0.8.
  SetAlpha((fill ? brush_.color().alphaF() : 1) * opacity_, (stroke ? pen_.color().alphaF() : 1) * opacity_);
  Out().append(PathOps(devicePath));
  if (stroke && fill) Out().append(evenOdd ? "B*\n" : "B\n");
  else if (fill) Out().append(evenOdd ? "f*\n" : "f\n");
  else Out().append("S\n");
}

void PdfPaintEngine::drawPath(const QPainterPath& path) {
  // Paths are mapped to device pixels here; the page's matrix does the rest.
  PaintPath(matrix_.map(path), true, true, path.fillRule() == Qt::OddEvenFill);
}

void PdfPaintEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) {
  if (pointCount < 2) return;
  QPainterPath path(points[0]);
  for (int i = 1; i < pointCount; ++i) path.lineTo(points[i]);
  // A polyline is left open and only stroked; the other modes close the shape and fill it.
  if (mode != PolylineMode) path.closeSubpath();
  PaintPath(matrix_.map(path), true, mode != PolylineMode, mode == OddEvenMode);
}

void PdfPaintEngine::drawRects(const QRectF* rects, int rectCount) {
  OpenClip();
  // With translation and scaling only, a rectangle stays axis-aligned and can be written with re.
  // A rotated or sheared one goes through drawPath.
  const bool simple = matrix_.type() <= QTransform::TxScale;
  for (int i = 0; i < rectCount; ++i) {
    if (!simple) {
      QPainterPath path;
      path.addRect(rects[i]);
      drawPath(path);
      continue;
    }
    const bool stroke = UsePen(), fill = UseBrush();
    if (!stroke && !fill) continue;
    SetAlpha((fill ? brush_.color().alphaF() : 1) * opacity_, (stroke ? pen_.color().alphaF() : 1) * opacity_);
    const QRectF r = matrix_.mapRect(rects[i]);
    Out().append(Num(r.x()) + ' ' + Num(r.y()) + ' ' + Num(r.width()) + ' ' + Num(r.height()) + " re ");
    Out().append(stroke && fill ? "B\n" : fill ? "f\n" : "S\n");
  }
}

void PdfPaintEngine::drawLines(const QLineF* lines, int lineCount) {
  OpenClip();
  if (!UsePen()) return;
  // All the lines form one path that is stroked once; fill alpha is left as it is.
  SetAlpha(fillAlpha_, pen_.color().alphaF() * opacity_);
  for (int i = 0; i < lineCount; ++i) {
    const QLineF l = matrix_.map(lines[i]);
    Out().append(Num(l.x1()) + ' ' + Num(l.y1()) + " m " + Num(l.x2()) + ' ' + Num(l.y2()) + " l\n");
  }
  Out().append("S\n");
}

void PdfPaintEngine::PlaceImage(const QRectF& target, int imageObject) {
  OpenClip();
  // Images take the painter's opacity through the fill alpha.
  SetAlpha(opacity_, strokeAlpha_);
  const QByteArray name = "Im" + QByteArray::number(imageObject);
  const QByteArray entry = " /" + name + ' ' + QByteArray::number(imageObject) + " 0 R";
  // Each image is listed once in the shared resources. A block also lists it in its own resources.
  if (!imageResources_.contains(entry)) imageResources_.append(entry);
  if (recording_) {
    // The image is an object of this file: the block cannot be placed in another.
    recording_->Reusable = false;
    if (!recording_->ImageResources.contains(entry)) recording_->ImageResources.append(entry);
  }
  // Image space is the unit square with its origin at the bottom left.
  const QTransform placement = QTransform(target.width(), 0, 0, -target.height(), target.left(), target.bottom()) * matrix_;
  Out().append("q " + Num(placement.m11(), 4) + ' ' + Num(placement.m12(), 4) + ' ' + Num(placement.m21(), 4) + ' ' +
               Num(placement.m22(), 4) + ' ' + Num(placement.dx()) + ' ' + Num(placement.dy()) + " cm /" + name +
               " Do Q\n");
}

int PdfPaintEngine::ImageObject(const QImage& source) {
  // Keyed by QImage::cacheKey, so the same image is written once per file.
  auto cached = images_.constFind(source.cacheKey());
  if (cached != images_.constEnd()) return *cached;
  const bool alpha = source.hasAlphaChannel();
  // Only images without alpha are written as grey; opaque images are tried as JPEG first. Images
  // with alpha, and opaque ones the JPEG writer fails on, are written as raw 8-bit samples.
  const bool gray = source.isGrayscale() && !alpha;
  const QImage image = source.convertToFormat(gray ? QImage::Format_Grayscale8
                                                   : alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
  const int w = image.width(), h = image.height();
  const int object = writer_->Reserve();
  const QByteArray size = " /Width " + QByteArray::number(w) + " /Height " + QByteArray::number(h);
  if (!alpha) {
    // Opaque images (photos) as JPEG at a quality that keeps them sharp in print.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(94);
    if (writer.write(image)) {
      writer_->WriteRawStream(object, " /Type /XObject /Subtype /Image" + size + " /ColorSpace " +
                                          (gray ? "/DeviceGray" : "/DeviceRGB") +
                                          " /BitsPerComponent 8 /Filter /DCTDecode",
                              jpeg);
      images_.insert(source.cacheKey(), object);
      return object;
    }
  }
  QByteArray colour, mask;
  colour.reserve(w * h * (gray ? 1 : 3));
  if (alpha) mask.reserve(w * h);
  for (int y = 0; y < h; ++y) {
    const uchar* line = image.constScanLine(y);
    if (gray) {
      colour.append(reinterpret_cast<const char*>(line), w);
    } else if (!alpha) {
      // Only w × 3 bytes of each scan line are taken, so any padding at the end of the line is
      // left out.
      colour.append(reinterpret_cast<const char*>(line), w * 3);
    } else {
      // ARGB32 pixels are read as QRgb values; their RGB bytes go into the image and their alpha
      // bytes into a separate greyscale SMask stream.
      const auto* px = reinterpret_cast<const QRgb*>(line);
      for (int x = 0; x < w; ++x) {
        colour.append(static_cast<char>(qRed(px[x]))).append(static_cast<char>(qGreen(px[x])));
        colour.append(static_cast<char>(qBlue(px[x])));
        mask.append(static_cast<char>(qAlpha(px[x])));
      }
    }
  }
  QByteArray dict = " /Type /XObject /Subtype /Image" + size + " /ColorSpace " +
                    (gray ? "/DeviceGray" : "/DeviceRGB") + " /BitsPerComponent 8";
  if (alpha) {
    const int maskObject = writer_->Reserve();
    writer_->WriteStream(maskObject, " /Type /XObject /Subtype /Image" + size +
                                         " /ColorSpace /DeviceGray /BitsPerComponent 8", mask);
    dict.append(" /SMask " + QByteArray::number(maskObject) + " 0 R");
  }
  writer_->WriteStream(object, dict, colour);
  images_.insert(source.cacheKey(), object);
  return object;
}

void PdfPaintEngine::drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                               Qt::ImageConversionFlags) {
  if (image.isNull() || target.isEmpty()) return;
  const QRect whole = image.rect();
  // The source rectangle is widened to whole pixels and clipped to the image. A partial rectangle
  // is copied, and the copy is cached under its own key.
  const QRect part = source.toAlignedRect().intersected(whole);
  if (part.isEmpty()) return;
  PlaceImage(target, ImageObject(part == whole ? image : image.copy(part)));
}

void PdfPaintEngine::drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) {
  drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
}

bool PdfPaintEngine::DrawJpeg(const QRectF& target, const QByteArray& jpeg) {
  int components = 0, width = 0, height = 0;
  // Only greyscale or RGB JPEGs are embedded as they are, with DCTDecode; anything else returns
  // false and draws nothing.
  if (!JpegFrame(jpeg, components, width, height) || (components != 1 && components != 3)) return false;
  syncState();  // the painter's transform and clip, as drawImage would have them
  // Keyed by a digest: a file of many forms keeps no photo once it is written.
  const QByteArray key = QCryptographicHash::hash(jpeg, QCryptographicHash::Sha256);
  int object = jpegs_.value(key, 0);
  if (!object) {
    object = writer_->Reserve();
    writer_->WriteRawStream(object, " /Type /XObject /Subtype /Image /Width " + QByteArray::number(width) +
                                        " /Height " + QByteArray::number(height) + " /ColorSpace " +
                                        (components == 1 ? "/DeviceGray" : "/DeviceRGB") +
                                        " /BitsPerComponent 8 /Filter /DCTDecode",
                            jpeg);
    jpegs_.insert(key, object);
  }
  PlaceImage(target, object);
  return true;
}

PdfPaintEngine::RunFonts PdfPaintEngine::FontsForRun(const LaidOutRun& run) {
  // Own is the current set's font for the face, or -1 when the face cannot be embedded. While a
  // block is being recorded, no shared font is looked for.
  RunFonts fonts{SetFont{fonts_, fonts_->FontFor(run.Font)}, SetFont{nullptr, -1}};
  if (recording_ || fonts.Own.Font < 0) return fonts;
  if (blockFonts_) {
    // Page text may reuse the last block's font for the same face. FoundFontFor adds nothing, and
    // the flag makes Finish list the block fonts in the page resources.
    const int font = blockFonts_->FoundFontFor(run.Font);
    if (font >= 0) {
      fonts.Shared = SetFont{blockFonts_.get(), font};
      pageUsesBlockFonts_ = true;
    }
  }
  return fonts;
}

std::vector<PdfPaintEngine::ShownRun> PdfPaintEngine::EmbeddedRuns(const LaidOutItem& item,
                                                                  const std::vector<RunFonts>& fonts,
                                                                  const QFont& requested, bool& exact) {
  std::vector<ShownRun> shown;
  exact = true;
  for (std::size_t r = 0; r < item.Runs.size(); ++r) {
    const LaidOutRun& run = item.Runs[r];
    const SetFont shared = fonts[r].Shared;
    for (std::size_t g = 0; g < run.Glyphs.size(); ++g) {
      // A glyph goes to the shared block font only when that font already has it with the same
      // text; otherwise the page's own font gets a code for it.
      const bool inShared = shared.Font >= 0 && shared.Set->HasGlyph(shared.Font, run.Glyphs[g], run.Texts[g]);
      const SetFont use = inShared ? shared : fonts[r].Own;
      PdfFonts& set = *use.Set;
      // A new shown run starts at each laid-out run and at each switch between font sets.
      // Continues is set when the switch happens mid-run, so ShowRun may keep the text position.
      if (shown.empty() || g == 0 || shown.back().Font.Set != use.Set) {
        ShownRun s{use, run.Font.pixelSize(), 0, 0, {}, {}, {}, g > 0};
        // What the face lacks, Qt adds: a slant, or a stroke that thickens the outline.
        const FontFace& face = set.Face(use.Font);
        // When italic is asked for and the face is not italic, a 0.2 shear is applied; when bold
        // is asked for and the face is not bold, render mode 2 strokes the outline as well as
        // filling it.
        if (requested.style() != QFont::StyleNormal && !face.IsItalic()) s.Slant = 0.2;
        if (requested.weight() >= QFont::Bold && !face.IsBold()) s.Render = 2;
        shown.push_back(std::move(s));
      }
      ShownRun& s = shown.back();
      const uint16_t code = set.Code(use.Font, run.Glyphs[g]);
      // False means the code already stands for other text, so the whole item is later given its
      // text by an ActualText span.
      if (!set.SetText(use.Font, code, run.Texts[g])) exact = false;
      s.Codes.push_back(code);
      s.Advances.push_back(set.Advance(use.Font, run.Glyphs[g]));
      s.Positions.push_back(run.Positions[g]);
    }
  }
  return shown;
}

std::vector<PdfPaintEngine::ShownRun> PdfPaintEngine::TextLayerRuns(const LaidOutItem& item) {
  std::vector<ShownRun> shown;
  const int font = fonts_->TextLayerFont();
  for (const LaidOutRun& run : item.Runs) {
    const double size = run.Font.pixelSize();
    // Render mode 3 shows nothing; the run only carries text for search and copy, at the glyph
    // positions Qt laid out.
    ShownRun s{SetFont{fonts_, font}, size, 0, 3, {}, {}, run.Positions, false};
    QList<quint32> glyphs(run.Glyphs.begin(), run.Glyphs.end());
    const QList<QPointF> advances = run.Font.advancesForGlyphIndexes(glyphs);
    for (std::size_t g = 0; g < run.Glyphs.size(); ++g) {
      // Qt's advance in pixels over the pixel size gives ems: 12 px at size 24 is 0.5 em. A
      // missing advance or a zero size counts as 0.
      const double em = size > 0 && g < std::size_t(advances.size()) ? advances[qsizetype(g)].x() / size : 0;
      const uint16_t code = fonts_->TextLayerCode(run.Texts[g], em);
      s.Codes.push_back(code);
      s.Advances.push_back(fonts_->TextLayerAdvance(code));
    }
    shown.push_back(std::move(s));
  }
  return shown;
}

void PdfPaintEngine::ShowRun(const ShownRun& run, const QPointF& p, TextCursor& cursor) {
  QByteArray& out = Out();
  if (run.Render == 2) {
    SetStrokeColor(pen_.color());
    const double scale = std::sqrt(std::fabs(matrix_.determinant()));
    // The stroke width for synthetic bold is a thirtieth of the size, scaled like the pen: a 30 px
    // size at scale 1 gives 1 px. Cached line state is cleared because w was changed outside
    // UsePen.
    out.append("2 Tr " + Num(run.Size * scale / 30) + " w\n");
    lineState_.clear();
  } else {
    out.append(QByteArray::number(run.Render)).append(" Tr\n");
  }
  std::size_t i = 0;
  while (i < run.Codes.size()) {
    // One line of glyphs: one text matrix, TJ adjustments where Qt placed a glyph elsewhere than the
    // previous glyph's advance.
    const double y = run.Positions[i].y();
    // Only the first line of a continuing run, and only when it has the same y, size and slant as
    // where the previous TJ stopped, goes on without a new text matrix. Its expected x is then
    // taken from the cursor.
    const bool continues = i == 0 && run.Continues && cursor.Valid && cursor.Y == y && cursor.Size == run.Size &&
                           cursor.Slant == run.Slant;
    out.append('/').append(run.Font.Set->ResourceName(run.Font.Font)).append(' ').append(Num(run.Size, 3)).append(" Tf ");
    double expectedX = run.Positions[i].x();
    if (continues) {
      expectedX = cursor.ExpectedX;
      out.append("[<");
    } else {
      const QPointF start = p + run.Positions[i];
      // The text matrix flips y for the page's y-down space, shears x by the slant, moves to the
      // glyph's start and then applies the painter's transform; Tf gives the size.
      const QTransform tm = QTransform(1, 0, run.Slant, -1, start.x(), start.y()) * matrix_;
      out.append(Num(tm.m11(), 5) + ' ' + Num(tm.m12(), 5) + ' ' + Num(tm.m21(), 5) + ' ' + Num(tm.m22(), 5) + ' ' +
                 Num(tm.dx()) + ' ' + Num(tm.dy()) + " Tm [<");
    }
    for (; i < run.Codes.size() && run.Positions[i].y() == y; ++i) {
      const double x = run.Positions[i].x();
      // TJ numbers are in thousandths of the font size and are subtracted from the position. An
      // expected x of 100 and an actual x of 103 at size 20 give -150, which moves the glyph 3 px
      // to the right.
      const double shift = run.Size > 0 ? (expectedX - x) * 1000 / run.Size : 0;
      // Shifts below 0.05 thousandths are dropped.
      if (std::fabs(shift) >= 0.05) out.append("> ").append(Num(shift, 1)).append(" <");
      // Setting bit 16 and dropping the leading 1 gives exactly four hex digits: code 0x2A becomes
      // "1002a" and then "002a".
      out.append(QByteArray::number(run.Codes[i] | 0x10000, 16).mid(1));
      // The next glyph is expected at this glyph's x plus its advance in ems times the size.
      expectedX = x + run.Advances[i] * run.Size;
    }
    out.append(">] TJ\n");
    cursor = TextCursor{true, y, expectedX, run.Size, run.Slant};
  }
}

void PdfPaintEngine::drawTextItem(const QPointF& p, const QTextItem& textItem) {
  const std::shared_ptr<const LaidOutItem> laidOut = cache_.LaidOut(textItem);
  const LaidOutItem& item = *laidOut;
  std::vector<RunFonts> fonts;
  for (const LaidOutRun& run : item.Runs) fonts.push_back(FontsForRun(run));
  const bool embedded = std::none_of(fonts.begin(), fonts.end(), [](const RunFonts& f) { return f.Own.Font < 0; });
  // A face that may not or cannot be embedded is drawn as outlines, with invisible text over it.
  if (item.Runs.empty() || !embedded) QPaintEngine::drawTextItem(p, textItem);
  if (item.Runs.empty()) return;
  // Where a code already stands for other text (one glyph for two characters, such as a Kangxi
  // radical and its ideograph), the item carries its text itself.
  bool exact = true;
  const std::vector<ShownRun> runs = embedded ? EmbeddedRuns(item, fonts, textItem.font(), exact) : TextLayerRuns(item);
  OpenClip();
  const QColor color = pen_.color();
  // With a transparent pen, nothing is shown, although codes and texts have already been recorded.
  if (color.alpha() == 0) return;
  SetFillColor(color);
  SetAlpha(color.alphaF() * opacity_, color.alphaF() * opacity_);
  // The span gives viewers the item's whole text in place of the texts its codes stand for.
  if (!exact) Out().append("/Span << /ActualText " + PdfTextString(item.Text) + " >> BDC\n");
  Out().append("BT\n");
  TextCursor cursor;
  for (const ShownRun& run : runs) ShowRun(run, p, cursor);
  Out().append("ET\n");
  if (!exact) Out().append("EMC\n");
}

QByteArray PdfPaintEngine::InfoHead(const QString& sourceForm) {
  QByteArray head = "<< /Producer " + PdfTextString(QStringLiteral("Rosterpad"));
  if (!sourceForm.isEmpty()) head.append(" /RosterpadForm " + PdfTextString(sourceForm));
  return head;
}

QByteArray PdfPaintEngine::Finish() {
  if (pageObjects_.empty()) throw rp::RosterpadError("PDF 没有页面");
  EndPage();
  PdfFileWriter& w = *writer_;
  QByteArray kids;
  for (int page : pageObjects_) kids.append(QByteArray::number(page)).append(" 0 R ");
  QByteArray resourceDict = "<< /ProcSet [/PDF /Text /ImageB /ImageC]";
  // The block font set is written once, for the blocks and for page text shown in it: the file's last
  // one, which holds every glyph of the earlier ones with the same code and text.
  std::optional<QByteArray> blockFontEntries;
  const auto entriesOf = [&]() -> QByteArray {
    // Written at most once, at the first need. blockFonts_ is set whenever there is a block or
    // pageUsesBlockFonts_ is true, the only two cases that call this.
    if (!blockFontEntries) blockFontEntries = blockFonts_->Write(w, cache_);
    return *blockFontEntries;
  };
  QByteArray fontEntries = pageFonts_.Write(w, cache_);
  if (pageUsesBlockFonts_) fontEntries.append(entriesOf());
  if (!fontEntries.isEmpty()) resourceDict.append(" /Font <<" + fontEntries + " >>");
  QByteArray xObjects = imageResources_;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    // Block names follow the order of blocks_, the same index + 1 that PlaceBlock used.
    const int object = WriteBlock(w, *blocks_[i], entriesOf());
    xObjects.append(" /Bk" + QByteArray::number(qsizetype(i) + 1) + ' ' + QByteArray::number(object) + " 0 R");
  }
  if (!xObjects.isEmpty()) resourceDict.append(" /XObject <<" + xObjects + " >>");
  if (!pageAlphaStates_.isEmpty()) resourceDict.append(" /ExtGState <<" + AlphaStateEntries(pageAlphaStates_) + " >>");
  w.WriteObject(resources_, resourceDict + " >>");
  w.WriteObject(pageTree_, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                               QByteArray::number(static_cast<qulonglong>(pageObjects_.size())) + " >>");
  QByteArray catalog = "<< /Type /Catalog /Pages " + QByteArray::number(pageTree_) + " 0 R";
  if (const int outline = WriteOutline(w, outline_, pageObjects_)) {
    catalog.append(" /Outlines " + QByteArray::number(outline) + " 0 R /PageMode /UseOutlines");
  }
  if (!labels_.empty()) catalog.append(" /PageLabels " + PageLabelsDictionary(labels_));
  // Viewers are asked to show the title in place of the file name only when there is a title.
  if (!title_.isEmpty()) catalog.append(" /ViewerPreferences << /DisplayDocTitle true >>");
  w.WriteObject(catalog_, catalog + " >>");
  QByteArray infoDict = InfoHead(sourceForm_);
  if (!title_.isEmpty()) infoDict.append(" /Title " + PdfTextString(title_));
  if (!creator_.isEmpty()) infoDict.append(" /Creator " + PdfTextString(creator_));
  infoDict.append(" /CreationDate (D:" +
                  QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z) >>");
  w.WriteObject(info_, infoDict);
  return w.Finish(catalog_, info_);
}

}  // namespace report
