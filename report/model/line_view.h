#pragma once
// A rule (`TfrxLineView`): horizontal or vertical unless Diagonal; width and height may be negative.
// Its pen is the frame's top line (width, colour, style).

#include "report/model/report_object.h"

namespace report {

class LineView : public ReportObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Line;
  LineView() : ReportObject(kKind, QStringLiteral("TfrxLineView")) {}
  REPORT_OBJECT_CLONE(LineView)

  bool Diagonal = false;
  Frame Border;

 protected:
  LineView(const LineView&) = default;
};

}  // namespace report
