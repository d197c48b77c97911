#include "export/page_export.h"

#include <QFileInfo>
#include <QPainter>

#include "core/io/rosterpad_error.h"
#include "export/export_file.h"
#include "export/png_encoder.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_drawing_cache.h"
#include "report/model/local_path.h"
#include "report/render/page_renderer.h"

namespace report {

namespace {

// Views drawn into a block, kept with it so that a later run is matched by value.
using StaticViews = std::vector<PreparedView>;

// What a run of static views is looked up by: the paper and each view's name and place.
QByteArray RunKey(const PreparedPage& page, const PreparedView* begin, const PreparedView* end) {
  QByteArray key = QByteArray::number(page.PaperWidth) + 'x' + QByteArray::number(page.PaperHeight);
  for (const PreparedView* v = begin; v != end; ++v) {
    key.append('|').append(v->Object->Name.toUtf8()).append('@');
    for (double edge : {v->Rect.x(), v->Rect.y(), v->Rect.width(), v->Rect.height()})
      key.append(QByteArray::number(edge, 'g', 17)).append(',');
  }
  return key;
}

bool SameViews(const StaticViews& kept, const PreparedView* begin, const PreparedView* end) {
  if (kept.size() != std::size_t(end - begin)) return false;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i].Rect != begin[i].Rect || !kept[i].Object->Equals(*begin[i].Object)) return false;
  }
  return true;
}

// Draws a run of static views: as the block recorded from the same views before with this context,
// or recorded now and kept for the forms after it. A block is taken only where this file would have
// recorded the same bytes itself: one this file placed already, or one another file recorded after
// the same blocks as this file has so far (the block fonts of a file grow with its blocks in order).
// So a file is the same whatever the context drew before.
void DrawStaticRun(PdfDocument& pdf, QPainter& painter, RenderContext& context, const PreparedPage& page,
                   const PreparedView* begin, const PreparedView* end) {
  PdfDrawingCache& cache = PdfDrawingCache::Of(context);
  const QByteArray key = RunKey(page, begin, end);
  const std::vector<PdfDrawingCache::KeptBlock> kept = cache.Blocks(key);
  const auto same = [&](const PdfDrawingCache::KeptBlock& k) {
    return SameViews(*std::static_pointer_cast<const StaticViews>(k.Source), begin, end);
  };
  for (const auto& k : kept) {
    if (pdf.HasBlock(k.Block.get()) && same(k)) return pdf.PlaceBlock(k.Block);
  }
  for (const auto& k : kept) {
    if (k.Previous == pdf.LastBlock() && same(k)) return pdf.PlaceBlock(k.Block);
  }
  const std::shared_ptr<const PdfBlock> previous = pdf.LastBlock();
  pdf.BeginBlock();
  for (const PreparedView* v = begin; v != end; ++v) RenderView(painter, *v->Object, v->Rect, context);
  cache.KeepBlock(key, previous, std::make_shared<const StaticViews>(begin, end), pdf.EndBlock());
}

}  // namespace

QByteArray RenderPdf(const PreparedPages& pages) {
  RenderContext fresh;
  return RenderPdf(pages, fresh);
}

QByteArray RenderPdf(const PreparedPages& pages, RenderContext& context) {
  if (pages.Pages.empty()) throw rp::RosterpadError("没有可输出的页面");
  auto paperOf = [](const PreparedPage& page) { return QSizeF(page.PaperWidth, page.PaperHeight); };
  PdfDocument pdf(paperOf(pages.Pages.front()), QStringLiteral("Rosterpad"), context);
  QPainter painter;
  if (!painter.begin(&pdf)) throw rp::RosterpadError("无法生成 PDF");
  for (std::size_t i = 0; i < pages.Pages.size(); ++i) {
    const PreparedPage& page = pages.Pages[i];
    if (i > 0) pdf.NewPage(paperOf(page));
    painter.resetTransform();
    painter.scale(PdfDocument::Resolution() / 25.4, PdfDocument::Resolution() / 25.4);
    RenderPage(painter, page, context, [&](const PreparedView* begin, const PreparedView* end) {
      DrawStaticRun(pdf, painter, context, page, begin, end);
    });
  }
  painter.end();
  return pdf.Finish();
}

void ExportPdf(const PreparedPages& pages, const QString& path) {
  RenderContext fresh;
  ExportPdf(pages, path, fresh);
}

void ExportPdf(const PreparedPages& pages, const QString& path, RenderContext& context) {
  ExportFile(path, [&] { return RenderPdf(pages, context); });
}

QImage RenderPageImage(const PreparedPage& page, double dpi) {
  RenderContext fresh;
  return RenderPageImage(page, dpi, fresh);
}

QImage RenderPageImage(const PreparedPage& page, double dpi, RenderContext& context) {
  if (!(dpi >= 10 && dpi <= 1200)) throw rp::RosterpadError("分辨率必须在 10 到 1200 dpi 之间");
  const double w = page.PaperWidth / 25.4 * dpi, h = page.PaperHeight / 25.4 * dpi;
  if (!(w < 20000 && h < 20000)) throw rp::RosterpadError("页面太大，无法生成图像");
  QImage image(QSize(std::max(1, qRound(w)), std::max(1, qRound(h))), QImage::Format_RGB32);
  if (image.isNull()) throw rp::RosterpadError("页面太大，无法生成图像");
  image.setDotsPerMeterX(qRound(dpi / 0.0254));
  image.setDotsPerMeterY(qRound(dpi / 0.0254));
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.scale(dpi / 25.4, dpi / 25.4);
  RenderPage(painter, page, context);
  painter.end();
  return image;
}

QStringList ExportPng(const PreparedPages& pages, const QString& path, double dpi) {
  RenderContext fresh;
  return ExportPng(pages, path, dpi, fresh);
}

QStringList ExportPng(const PreparedPages& pages, const QString& path, double dpi, RenderContext& context) {
  if (pages.Pages.empty()) throw rp::FileError(LocalPath(path), "没有可输出的页面: " + LocalPath(path));
  QStringList written;
  const QFileInfo info(path);
  for (std::size_t i = 0; i < pages.Pages.size(); ++i) {
    QString target = path;
    if (pages.Pages.size() > 1) {
      const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
      const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size());
      target = stem + QLatin1Char('-') + QString::number(i + 1) + suffix;
    }
    ExportFile(target, [&] { return EncodePng(RenderPageImage(pages.Pages[i], dpi, context)); });
    written << target;
  }
  return written;
}

}  // namespace report
