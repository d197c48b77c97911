#pragma once
// A plain text box (`TfrxMemoView`, also `TfrxSysMemoView`).

#include "report/model/report_object.h"

namespace report {

enum class HAlign { Left, Center, Right, Block };  // Block: justified
enum class VAlign { Top, Center, Bottom };

class MemoView : public ReportObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Memo;
  explicit MemoView(QString className = QStringLiteral("TfrxMemoView")) : ReportObject(kKind, std::move(className)) {}
  REPORT_OBJECT_CLONE(MemoView)

  QString Text;  // the whole text; CR LF, CR and LF each break a line
  FontSpec Font;
  HAlign HorzAlign = HAlign::Left;
  VAlign VertAlign = VAlign::Top;
  bool WordWrap = true;
  bool AutoWidth = false;
  double GapX = 2, GapY = 1, LineSpacing = 2;  // px
  double Rotation = 0;                          // degrees, counter-clockwise
  bool Clipped = true;
  Frame Border;
  QColor Fill;  // invalid: transparent
  QString DisplayFormatKind, DisplayFormatStr;  // kept for the template; never applied to our texts

 protected:
  MemoView(const MemoView&) = default;
};

}  // namespace report
