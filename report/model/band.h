#pragma once
// A band of a printable page (`TfrxReportTitle`, `TfrxPageHeader`, `TfrxMasterData`, ...). It holds
// views; where it lands on the page is decided when the pages are built.

#include "report/model/report_object.h"

namespace report {

class Band : public ReportObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Band;
  explicit Band(QString className = QStringLiteral("TfrxReportTitle")) : ReportObject(kKind, std::move(className)) {}
  REPORT_OBJECT_CLONE(Band)

  // Whether an element name names a band class.
  static bool IsBandClass(const QString& className);

  bool IsPageFooter() const { return ClassName == QLatin1String("TfrxPageFooter"); }
  bool IsOverlay() const { return ClassName == QLatin1String("TfrxOverlay"); }

 protected:
  Band(const Band&) = default;
};

}  // namespace report
