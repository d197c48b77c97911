#include "form/both_sides.h"

#include "form/fill_dispatch.h"

namespace report {

PreparedPages BuildBothSides(TemplateState& templates, const FillInputs& inputs, const QString& dataPath) {
  struct ForgetKeyUnlessDone {
    TemplateState& templates;
    bool done = false;
    ~ForgetKeyUnlessDone() {
      if (!done) templates.FTemplateKey = "_";
    }
  } forget{templates};

  Report report;
  LoadTemplate(templates, report, kViewFront, inputs.PageA4, dataPath);
  FillCurrentReport(report, kViewFront, inputs);
  PreparedPages pages = BuildPages(report);

  LoadTemplate(templates, report, kViewBack, inputs.PageA4, dataPath);
  FillCurrentReport(report, kViewBack, inputs);
  AppendPages(pages, report);
  forget.done = true;
  return pages;
}

}  // namespace report
