#pragma once
// A geometric shape (`TfrxShapeView`) outlined with the frame's top line and filled with Fill.

#include "report/model/report_object.h"

namespace report {

enum class ShapeKind { Rectangle, RoundRectangle, Ellipse, Triangle, Diamond, Diagonal1, Diagonal2 };

class ShapeView : public ReportObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Shape;
  ShapeView() : ReportObject(kKind, QStringLiteral("TfrxShapeView")) {}
  REPORT_OBJECT_CLONE(ShapeView)

  ShapeKind Shape = ShapeKind::Rectangle;
  Frame Border;
  QColor Fill;

 protected:
  ShapeView(const ShapeView&) = default;
};

}  // namespace report
