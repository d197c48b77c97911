#pragma once
// Exports of built pages to PDF and PNG, drawn by the page renderer. Each takes the RenderContext of
// whoever exports many pages (a batch worker, the preview); without one a fresh context is used, so
// a one-off export keeps nothing.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include "report/render/prepared_pages.h"
#include "report/render/render_context.h"

namespace report {

// The pages as a PDF document: one PDF page per page at its paper size, fonts embedded. Raises
// rp::RosterpadError when there is no page or the PDF cannot be made.
QByteArray RenderPdf(const PreparedPages& pages, RenderContext& context);
QByteArray RenderPdf(const PreparedPages& pages);

// Writes RenderPdf to `path` through the atomic writer; errors name the file.
void ExportPdf(const PreparedPages& pages, const QString& path, RenderContext& context);
void ExportPdf(const PreparedPages& pages, const QString& path);

// One page as an image at `dpi` (10 to 1200), white paper.
QImage RenderPageImage(const PreparedPage& page, double dpi, RenderContext& context);
QImage RenderPageImage(const PreparedPage& page, double dpi);

// Writes each page as a PNG at `dpi`: a single page to `path` itself, several pages to `path`
// with "-1", "-2", ... before the extension. Returns the files written. Errors name the file.
QStringList ExportPng(const PreparedPages& pages, const QString& path, double dpi, RenderContext& context);
QStringList ExportPng(const PreparedPages& pages, const QString& path, double dpi);

}  // namespace report
