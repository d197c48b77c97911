/*
 * Reloads the three report slots for a new paper with three LoadTemplate calls: front, back, then
 * register, all sharing state, source and warnings.
 */
#include "form/paper_switch.h"

namespace report {

void ReloadTemplatesForPaper(TemplateState& state, Report& front, Report& back, Report& sheet, Paper paper,
                             const TemplateSource& source, std::vector<std::string>* warnings) {
  LoadTemplate(state, front, ViewMode::Front, paper, source, warnings);
  LoadTemplate(state, back, ViewMode::Back, paper, source, warnings);
  LoadTemplate(state, sheet, ViewMode::Register, paper, source, warnings);
}

}  // namespace report
