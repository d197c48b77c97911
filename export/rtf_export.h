#pragma once
// Export of built pages as a rich-text document that word processors open with the texts in
// their places.

#include <QByteArray>
#include <QString>

#include "report/render/prepared_pages.h"

namespace report {

// The pages as RTF: each page a section at its paper size holding one table laid on the page's
// grid (BuildGrid): a memo or rich-text view is a cell spanning its columns and rows (merged
// vertically), with its frame as cell borders, its alignment, its font, size and style; a picture
// is a PNG in its cell. Row heights and column widths are exact. Text outside ASCII is written as
// Unicode escapes. Raises rp::RosterpadError when there is no page.
QByteArray RenderRtf(const PreparedPages& pages);

// Writes RenderRtf to `path` through the atomic writer; errors name the file.
void ExportRtf(const PreparedPages& pages, const QString& path);

}  // namespace report
