/*
 * Builds a page of the given kind under its template class name.
 */
#include "report/model/report_page.h"

namespace report {

namespace {
QString ClassFor(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::DataPage: return QStringLiteral("TfrxDataPage");
    case ObjectKind::DialogPage: return QStringLiteral("TfrxDialogPage");
    default: return QStringLiteral("TfrxReportPage");
  }
}
}  // namespace

ReportPage::ReportPage(ObjectKind kind) : ReportObject(kind, ClassFor(kind)) {
  // Only the data page gets a fixed name and a 1000 by 1000 size.
  if (kind == ObjectKind::DataPage) {
    Name = QStringLiteral("Data");
    Width = Height = 1000;
  }
}

}  // namespace report
