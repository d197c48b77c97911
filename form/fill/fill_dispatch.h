#pragma once
// Filling a report for a view mode, and the page margins of the two sides of the form.

#include <string>
#include <vector>

#include "core/layout_settings.h"
#include "form/fill/fill_inputs.h"
#include "form/fill/view_mode.h"
#include "report/model/report.h"
#include "report/render/rich_text_layout.h"

namespace report {

// Writes the left and right margin into the first printable page (page list entry 1) of `report`:
// mirrored, the paper's left and right margins, swapped on the back page; equal, the paper's equal
// margin on both sides. Raises "List index out of bounds (1)" for a report without that page.
void ApplyMargins(Report& report, ViewMode viewMode, Paper paper, bool mirroredMargins, const LayoutSettings& settings);

// Runs the fillers of the objects BindingTable() fills in `viewMode` on `report`, each once, in
// the table's order:
//   1 front page: basic data, photo, party entry, resume, education, then the margins;
//   2 back page: family with ages, rewards, evaluations, appointment matters, then the margins;
//   any other (3 registration sheet, 0 editing view): the front-page fillers, family with
//   year-months, appointment matters; the template's margins stay.
// The first error stops the fill there; what was written before it stays. Text laid out to count
// lines is kept in `lineBreaks` when given (the RenderContext of whoever fills many forms).
void FillCurrentReport(Report& report, ViewMode viewMode, const FillInputs& inputs,
                       LineBreakCache* lineBreaks = nullptr);

// The names of the objects FillCurrentReport writes for `viewMode`, in the order it writes them
// (whether or not a given template has them): the BindingTable() entries filled in that view.
std::vector<std::string> FilledObjectNames(ViewMode viewMode);

}  // namespace report
