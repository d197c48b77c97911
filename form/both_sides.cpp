/*
 * Builds the front side and then the back side into one set of prepared pages, filling each side's
 * template and showing it to an optional observer before its pages are built. If any step throws,
 * a guard forgets the template key ("_").
 */
#include "form/both_sides.h"

#include "form/fill/fill_dispatch.h"

namespace report {

PreparedPages BuildBothSides(TemplateState& templates, const FillInputs& inputs, const TemplateSource& source) {
  return BuildBothSides(templates, inputs, source, nullptr);
}

PreparedPages BuildBothSides(TemplateState& templates, const FillInputs& inputs, const TemplateSource& source,
                             const FilledSideObserver& observe) {
  // Set to "_" on every exit except the one after both sides are appended, so any exception from
  // loading, filling, observing or building forgets the key.
  struct ForgetKeyUnlessDone {
    TemplateState& templates;
    bool done = false;
    ~ForgetKeyUnlessDone() {
      if (!done) templates.FTemplateKey = "_";
    }
  } forget{templates};

  Report report;
  LoadTemplate(templates, report, ViewMode::Front, inputs.PaperKind, source);
  FillCurrentReport(report, ViewMode::Front, inputs);
  if (observe) observe(report, ViewMode::Front, 0);
  PreparedPages pages = BuildPages(report);

  LoadTemplate(templates, report, ViewMode::Back, inputs.PaperKind, source);
  FillCurrentReport(report, ViewMode::Back, inputs);
  // The front's page count is the index of the back's first page: one front page gives 1.
  if (observe) observe(report, ViewMode::Back, pages.Count());
  AppendPages(pages, report);
  forget.done = true;
  return pages;
}

}  // namespace report
