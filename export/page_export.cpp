#include "export/page_export.h"

#include <QFileInfo>
#include <QPainter>

#include <utility>
#include <vector>

#include "core/io/rosterpad_error.h"
#include "export/export_file.h"
#include "export/png_encoder.h"
#include "pdf/pdf_block.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_drawing_cache.h"
#include "report/model/local_path.h"
#include "report/render/page_renderer.h"

namespace report {

namespace {

// The runs of static views drawn into blocks of one file, so that a run drawn again in it places its
// block again.
struct FileBlocks {
  std::vector<std::pair<PdfDrawingCache::BlockKey, std::shared_ptr<const PdfBlock>>> Runs;  // Previous unset
};

// Draws a run of static views: as a block this file placed already, or one recorded from the same
// views with this context after the same blocks as this file has so far (the block fonts of a file
// grow with its blocks in order, so the block is what this file would record itself), or recorded
// now and kept for the forms after it. So a file is the same whatever the context drew before.
void DrawStaticRun(PdfDocument& pdf, QPainter& painter, RenderContext& context, FileBlocks& file,
                   const PreparedPage& page, const PreparedView* begin, const PreparedView* end) {
  PdfDrawingCache& cache = PdfDrawingCache::Of(context);
  PdfDrawingCache::BlockKey key{nullptr, page.PaperWidth, page.PaperHeight, std::vector<PreparedView>(begin, end)};
  for (const auto& [run, block] : file.Runs) {
    if (run == key) return pdf.PlaceBlock(block);
  }
  key.Previous = pdf.LastBlock();
  std::shared_ptr<const PdfBlock> block = cache.Block(key);
  if (block) {
    pdf.PlaceBlock(block);
  } else {
    pdf.BeginBlock();
    for (const PreparedView* v = begin; v != end; ++v) RenderView(painter, *v->Object, v->Rect, context);
    block = pdf.EndBlock();
    cache.KeepBlock(key, block);
  }
  key.Previous = nullptr;
  if (block->Reusable) file.Runs.emplace_back(std::move(key), std::move(block));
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
  FileBlocks blocks;
  QPainter painter;
  if (!painter.begin(&pdf)) throw rp::RosterpadError("无法生成 PDF");
  for (std::size_t i = 0; i < pages.Pages.size(); ++i) {
    const PreparedPage& page = pages.Pages[i];
    if (i > 0) pdf.NewPage(paperOf(page));
    painter.resetTransform();
    painter.scale(PdfDocument::Resolution() / 25.4, PdfDocument::Resolution() / 25.4);
    RenderPage(painter, page, context, [&](const PreparedView* begin, const PreparedView* end) {
      DrawStaticRun(pdf, painter, context, blocks, page, begin, end);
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
