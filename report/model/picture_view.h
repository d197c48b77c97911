#pragma once
// A picture box (`TfrxPictureView`). It keeps its own copy of the image file bytes.

#include <QByteArray>
#include <QImage>

#include "report/model/report_object.h"

namespace report {

class PictureView : public ReportObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Picture;
  PictureView() : ReportObject(kKind, QStringLiteral("TfrxPictureView")) {}
  REPORT_OBJECT_CLONE(PictureView)

  // Replaces the picture by the image file `bytes` (PNG, JPEG, BMP, ...). Returns false and leaves
  // the view empty when the bytes are not an image Qt can decode; empty bytes clear the picture.
  bool SetImageData(const QByteArray& bytes);
  void Clear() { ImageData.clear(); Image = QImage(); }

  QByteArray ImageData;  // the image file as loaded
  QImage Image;          // decoded from ImageData
  bool Center = false;
  bool KeepAspectRatio = true;
  bool Stretched = true;  // false: never enlarged beyond the image's size at 96 dpi
  Frame Border;
  QColor Fill;

 protected:
  PictureView(const PictureView&) = default;
};

}  // namespace report
