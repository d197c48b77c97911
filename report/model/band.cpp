/*
 * Holds the exact, case-sensitive list of element names that mark a band class.
 */
#include "report/model/band.h"

namespace report {

bool Band::IsBandClass(const QString& className) {
  static const char* const kBands[] = {
      "TfrxReportTitle", "TfrxReportSummary", "TfrxPageHeader",  "TfrxPageFooter",    "TfrxHeader",
      "TfrxFooter",      "TfrxMasterData",    "TfrxDetailData",  "TfrxSubdetailData", "TfrxDataBand4",
      "TfrxDataBand5",   "TfrxDataBand6",     "TfrxGroupHeader", "TfrxGroupFooter",   "TfrxChild",
      "TfrxColumnHeader", "TfrxColumnFooter", "TfrxOverlay",     "TfrxNullBand",      "TfrxVerticalBand"};
  // A linear scan over the twenty names; any other name, including one that differs only in case,
  // returns false.
  for (const char* band : kBands) {
    if (className == QLatin1String(band)) return true;
  }
  return false;
}

}  // namespace report
