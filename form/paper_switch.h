#pragma once
// The paper switch: the three report slots take the templates of the new paper.

#include <QString>

#include <string>
#include <vector>

#include "form/template_loading.h"
#include "report/model/report.h"

namespace report {

// Loads the templates of the front page, the back page and the registration sheet for `paper`
// into `front`, `back` and `sheet`, in that order, each as LoadTemplate does for view modes 1, 2
// and 3 (so every FNeedPrepare flag becomes true). The caller's view mode and current report are
// not touched, so they are as they were also when a load fails; the error is passed on.
void ReloadTemplatesForPaper(TemplateState& state, Report& front, Report& back, Report& sheet, Paper paper,
                             const TemplateSource& source, std::vector<std::string>* warnings = nullptr);

}  // namespace report
