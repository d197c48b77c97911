#pragma once
// An object of a class the engine does not draw (bar codes, sub-reports, ...): it keeps its class,
// name and geometry so that FindObject still finds it, and every other attribute as RawAttributes so
// that writing the template gives it back.

#include "report/model/report_object.h"

namespace report {

class UnknownView : public ReportObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Unknown;
  explicit UnknownView(QString className) : ReportObject(kKind, std::move(className)) {}
  REPORT_OBJECT_CLONE(UnknownView)

 protected:
  UnknownView(const UnknownView&) = default;
};

}  // namespace report
