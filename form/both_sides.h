#pragma once
// Both sides of the form, front then back, built for printing together.

#include <QString>

#include <functional>

#include "form/fill/fill_inputs.h"
#include "form/template_loading.h"
#include "report/render/prepared_pages.h"

namespace report {

// Builds the front page and then the back page of the form from `inputs` (record, photo,
// appointment matters, paper, margins, layout settings, today) into one set of prepared pages.
// Both templates of `inputs.PaperKind` are loaded from `source` into a report of
// its own, as LoadTemplate does with `templates`, so the bookkeeping of the report slots follows
// as it does for any load; no report slot is touched. The first failing step raises its error,
// and then the template key is forgotten ("_"), so that the next load of the template that step
// may have recorded as loaded last is not skipped.
PreparedPages BuildBothSides(TemplateState& templates, const FillInputs& inputs, const TemplateSource& source);

// Called with each side's filled report, its view mode and the index (0-based) its first page has
// among the pages built, so a caller can check what the side prints (overflows, family rows).
using FilledSideObserver = std::function<void(const Report& filled, ViewMode viewMode, int firstPageIndex)>;
PreparedPages BuildBothSides(TemplateState& templates, const FillInputs& inputs, const TemplateSource& source,
                             const FilledSideObserver& observe);

}  // namespace report
