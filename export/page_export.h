#pragma once
// Exports of built pages to PDF and PNG, drawn by the page renderer. Each takes the RenderContext of
// whoever exports many pages (a batch worker, the preview); without one a fresh context is used, so
// a one-off export keeps nothing.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include "core/io/atomic_file_writer.h"
#include "report/render/prepared_pages.h"
#include "report/render/render_context.h"

namespace report {

// The pages as a PDF document: one PDF page per page at its paper size, fonts embedded. Raises
// rp::RosterpadError when there is no page or the PDF cannot be made. A `sourceForm` is kept in the
// file as the form it was made of (PdfDocument::SetSourceForm).
QByteArray RenderPdf(const PreparedPages& pages, RenderContext& context, const QString& sourceForm = QString());
QByteArray RenderPdf(const PreparedPages& pages);

// Writes RenderPdf to `path` through the atomic writer, as `rule` allows; errors name the file.
void ExportPdf(const PreparedPages& pages, const QString& path, RenderContext& context,
               const rp::WriteRule& rule = rp::WriteRule(), const QString& sourceForm = QString());
void ExportPdf(const PreparedPages& pages, const QString& path);

// One page as an image at `dpi` (10 to 1200), white paper.
QImage RenderPageImage(const PreparedPage& page, double dpi, RenderContext& context);
QImage RenderPageImage(const PreparedPage& page, double dpi);

// The file of page `index` (from 0) of `count` pages written as PNG to `path`: `path` itself for
// one page, else `path` with "-1", "-2", ... before the extension.
QString PngPagePath(const QString& path, int index, int count);

// Writes each page as a PNG at `dpi`: a single page to `path` itself, several pages to `path`
// with "-1", "-2", ... before the extension, each as `rule` allows. Returns the files written.
// Errors name the file.
QStringList ExportPng(const PreparedPages& pages, const QString& path, double dpi, RenderContext& context,
                      const rp::WriteRule& rule = rp::WriteRule());
QStringList ExportPng(const PreparedPages& pages, const QString& path, double dpi);

}  // namespace report
