/*
 * Replaces a picture from encoded bytes after Clear(); empty bytes succeed, and bytes that QImage
 * cannot decode return false.
 */
#include "report/model/picture_view.h"

namespace report {

bool PictureView::SetImageData(const QByteArray& bytes) {
  Clear();
  if (bytes.isEmpty()) return true;
  QImage image;
  if (!image.loadFromData(bytes)) return false;
  ImageData = bytes;
  Image = image;
  return true;
}

}  // namespace report
