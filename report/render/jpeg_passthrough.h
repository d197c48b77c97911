#pragma once
// A paint engine that can place a JPEG file on the page as it is (a PDF keeps the photo's own bytes
// instead of an image decoded and encoded again). The renderer asks the painter's engine for it.

#include <QByteArray>
#include <QRectF>

namespace report {

class JpegPassThrough {
 public:
  virtual ~JpegPassThrough() = default;

  // Draws the JPEG file `jpeg` into `target` (logical coordinates) as it is. Returns false, drawing
  // nothing, when the engine cannot keep these bytes; the caller then draws the decoded image.
  virtual bool DrawJpeg(const QRectF& target, const QByteArray& jpeg) = 0;
};

}  // namespace report
