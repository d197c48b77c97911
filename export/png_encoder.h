#pragma once
// Lossless PNG encoding of rendered pages through libpng.

#include <QByteArray>
#include <QImage>

namespace report {

// `image` as PNG bytes, losslessly: a page holding only greys is stored as 8-bit grey, anything else
// as 24-bit colour (alpha is dropped: pages are opaque). Rows are handed to libpng one at a time, so
// no second copy of the raw image is made; they are stored unfiltered and deflated at the fastest
// level, which suits pages that are mostly white. The resolution is kept (pHYs), and a text chunk
// kPngMarkKey = kPngMarkText before the image data marks the file as this program's page. Throws
// rp::RosterpadError when libpng reports a failure.
QByteArray EncodePng(const QImage& image);

inline constexpr char kPngMarkKey[] = "Software";
inline constexpr char kPngMarkText[] = "Rosterpad";

}  // namespace report
