/*
 * Turns built pages into PDF bytes, page images and PNG files, and writes files through ExportFile
 * under a WriteRule. Each overload without a RenderContext makes a fresh one and forwards to the
 * overload that takes one, so only callers that pass their own context share what rendering keeps
 * between calls. PDF output opens the document at the first page's paper size and lets
 * PdfPagePainter add the later pages. PNG output renders, encodes and writes one page at a time.
 */
#include "export/page_export.h"

#include <QFileInfo>
#include <QPainter>

#include <utility>
#include <vector>

#include "core/io/rosterpad_error.h"
#include "export/export_file.h"
#include "export/pdf_page_painter.h"
#include "export/png_encoder.h"
#include "pdf/pdf_block.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_drawing_cache.h"
#include "report/model/local_path.h"
#include "report/render/page_renderer.h"

namespace report {

QByteArray RenderPdf(const PreparedPages& pages) {
  RenderContext fresh;
  return RenderPdf(pages, fresh);
}

QByteArray RenderPdf(const PreparedPages& pages, RenderContext& context, const QString& sourceForm) {
  // The empty check has to come before the document is made, since its paper size is read from the
  // first page.
  if (pages.Pages.empty()) throw rp::RosterpadError("没有可输出的页面");
  const PreparedPage& first = pages.Pages.front();
  PdfDocument pdf(QSizeF(first.PaperWidth, first.PaperHeight), QStringLiteral("Rosterpad"), context);
  pdf.SetSourceForm(sourceForm);
  PdfPagePainter painter(pdf, context);
  for (const PreparedPage& page : pages.Pages) painter.Draw(page);
  // End must run before Finish, so that painting on the document is over when it is finished.
  painter.End();
  return pdf.Finish();
}

void ExportPdf(const PreparedPages& pages, const QString& path) {
  RenderContext fresh;
  ExportPdf(pages, path, fresh);
}

void ExportPdf(const PreparedPages& pages, const QString& path, RenderContext& context, const rp::WriteRule& rule,
               const QString& sourceForm) {
  ExportFile(path, [&] { return RenderPdf(pages, context, sourceForm); }, rule);
}

QImage RenderPageImage(const PreparedPage& page, double dpi) {
  RenderContext fresh;
  return RenderPageImage(page, dpi, fresh);
}

QImage RenderPageImage(const PreparedPage& page, double dpi, RenderContext& context) {
  // The range test is negated so that a NaN dpi fails as well.
  if (!(dpi >= 10 && dpi <= 1200)) throw rp::RosterpadError("分辨率必须在 10 到 1200 dpi 之间");
  // Paper sizes are millimetres: 210 mm at 150 dpi gives 210 / 25.4 * 150, about 1240 pixels.
  const double w = page.PaperWidth / 25.4 * dpi, h = page.PaperHeight / 25.4 * dpi;
  // Negated again so that NaN or infinite sizes are refused along with sides of 20000 pixels or
  // more.
  if (!(w < 20000 && h < 20000)) throw rp::RosterpadError("页面太大，无法生成图像");
  // Each side rounds to at least one pixel, so a zero-sized paper still gives an image.
  QImage image(QSize(std::max(1, qRound(w)), std::max(1, qRound(h))), QImage::Format_RGB32);
  if (image.isNull()) throw rp::RosterpadError("页面太大，无法生成图像");
  // Dots per metre are dpi / 0.0254: 300 dpi gives 11811, which the PNG encoder stores as the
  // file's resolution.
  image.setDotsPerMeterX(qRound(dpi / 0.0254));
  image.setDotsPerMeterY(qRound(dpi / 0.0254));
  // The image starts as uninitialised memory, so it is filled white before drawing.
  image.fill(Qt::white);
  QPainter painter(&image);
  // Scaling by dots per millimetre lets RenderPage draw in the page's millimetres.
  painter.scale(dpi / 25.4, dpi / 25.4);
  RenderPage(painter, page, context);
  painter.end();
  return image;
}

QString PngPagePath(const QString& path, int index, int count) {
  if (count <= 1) return path;
  const QFileInfo info(path);
  const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  // The extension is cut from the whole path: "out/roster.png" as index 1 of 3 gives
  // "out/roster-2.png", and "out/roster" gives "out/roster-2".
  const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size());
  return stem + QLatin1Char('-') + QString::number(index + 1) + suffix;
}

QStringList ExportPng(const PreparedPages& pages, const QString& path, double dpi) {
  RenderContext fresh;
  return ExportPng(pages, path, dpi, fresh);
}

QStringList ExportPng(const PreparedPages& pages, const QString& path, double dpi, RenderContext& context,
                      const rp::WriteRule& rule) {
  if (pages.Pages.empty()) throw rp::FileError(LocalPath(path), "没有可输出的页面: " + LocalPath(path));
  QStringList written;
  for (std::size_t i = 0; i < pages.Pages.size(); ++i) {
    const QString target = PngPagePath(path, int(i), int(pages.Pages.size()));
    // If a later page throws, the files already written stay on disk, but the list naming them is
    // never returned.
    ExportFile(target, [&] { return EncodePng(RenderPageImage(pages.Pages[i], dpi, context)); }, rule);
    written << target;
  }
  return written;
}

}  // namespace report
