#pragma once
// Which template a report slot holds, and when a slot needs a full build.

#include <QString>

#include <array>
#include <string>

#include "form/template_source.h"
#include "form/fill/view_mode.h"
#include "report/model/report.h"

namespace report {

struct TemplateState {
  // Key of the template loaded last by any slot; "_" equals no key.
  std::string FTemplateKey = "_";
  // Per view mode 1..3 (index 0 unused): true when that mode's report must be shown with a full
  // build the next time its tab is shown.
  std::array<bool, 4> FNeedPrepare{{false, true, true, true}};
};

// The template key for a view mode (1 front "A", 2 back "B", 3 registration sheet "D") and paper:
// "_A4" follows for A4 except for the registration sheet. Other view modes raise rp::RosterpadError.
std::string TemplateKey(ViewMode viewMode, Paper paper);

// The file name of the template of a view mode and paper: "RMSPB" + TemplateKey + ".fr3"
// ("RMSPBA_A4.fr3", "RMSPBD.fr3"). Raises as TemplateKey does.
std::string TemplateFileName(ViewMode viewMode, Paper paper);

// Loads the template of `viewMode` and paper into `current` unless its key equals
// state.FTemplateKey (then nothing changes). Otherwise sets the key and FNeedPrepare[viewMode],
// then calls report::LoadReportFile(current, source.FileOf(TemplateFileName(...))): a missing file
// leaves the report empty without an error; a broken file raises its error with the report empty
// and the bookkeeping already updated. Reading warnings go to `warnings`.
void LoadTemplate(TemplateState& state, Report& current, ViewMode viewMode, Paper paper, const TemplateSource& source,
                  std::vector<std::string>* warnings = nullptr);

}  // namespace report
