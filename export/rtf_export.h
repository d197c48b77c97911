#pragma once
// Export of built pages as a rich-text document that word processors open with the texts in
// their places.

#include <QByteArray>
#include <QString>

#include "core/io/atomic_file_writer.h"
#include "report/render/prepared_pages.h"

namespace report {

// The pages as RTF: each page a section at its paper size holding one table laid on the page's
// grid (BuildGrid): a memo or rich-text view is a cell spanning its columns and rows (merged
// vertically), with its frame as cell borders, its alignment, its font, size and style; a picture
// is a PNG scaled to its cell. The document keeps to the page as printed: rows of exact height,
// the table at the page's place, fonts in the family and size the page draws them in, exact line
// spacing, and each text's column such that a word processor breaks it into the page's lines.
// Text outside ASCII is written as Unicode escapes. Raises rp::RosterpadError when there is no
// page.
QByteArray RenderRtf(const PreparedPages& pages);

// Writes RenderRtf to `path` through the atomic writer; errors name the file.
void ExportRtf(const PreparedPages& pages, const QString& path, const rp::WriteRule& rule = rp::WriteRule());

}  // namespace report
