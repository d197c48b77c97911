#pragma once
// The fill primitive: writes a text into a named memo of a report.

#include <string>

#include "report/model/report.h"

namespace report {

// Finds `name` (GBK, compared without regard to ASCII case) in `report` and replaces the memo's text
// by `gbkText` converted to Unicode, exactly: CR LF pairs inside it break lines, and an empty text
// leaves one empty line. No object of that name: nothing happens. An object of another kind:
// rp::RosterpadError "Invalid class typecast", the report unchanged.
void SetMemoText(Report& report, const std::string& gbkText, const std::string& name);

}  // namespace report
