#pragma once
// A page of a report: the data page (index 0 of the page list), a printable page, or a dialog page
// (kept, never printed). Paper and margins are in millimetres.

#include "report/model/report_object.h"

namespace report {

enum class Orientation { Portrait, Landscape };

class ReportPage : public ReportObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::ReportPage;
  // `kind` is DataPage, ReportPage or DialogPage.
  explicit ReportPage(ObjectKind kind = ObjectKind::ReportPage);
  REPORT_OBJECT_CLONE(ReportPage)

  bool IsPrintable() const { return Kind() == ObjectKind::ReportPage; }

  // Final sizes: for landscape pages the width is already the longer side.
  double PaperWidth = 210, PaperHeight = 297;
  int PaperSize = 9;  // 9 A4, 13 B5, 256 custom
  report::Orientation PageOrientation = Orientation::Portrait;
  double LeftMargin = 10, RightMargin = 10, TopMargin = 10, BottomMargin = 10;

 protected:
  ReportPage(const ReportPage&) = default;
};

}  // namespace report
