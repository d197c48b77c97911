#pragma once
// Fast lossless PNG encoding of rendered pages.

#include <QByteArray>
#include <QImage>

namespace report {

// `image` as PNG bytes, losslessly: a page holding only greys is stored as 8-bit grey, anything else
// as 24-bit colour (alpha is dropped: pages are opaque). Rows are stored unfiltered and deflated at
// the fastest level, which suits pages that are mostly white. The resolution is kept (pHYs).
QByteArray EncodePng(const QImage& image);

}  // namespace report
