#include "form/paper_switch.h"

namespace report {

void ReloadTemplatesForPaper(TemplateState& state, Report& front, Report& back, Report& sheet, Paper paper,
                             const QString& dataPath, std::vector<std::string>* warnings) {
  LoadTemplate(state, front, ViewMode::Front, paper, dataPath, warnings);
  LoadTemplate(state, back, ViewMode::Back, paper, dataPath, warnings);
  LoadTemplate(state, sheet, ViewMode::Register, paper, dataPath, warnings);
}

}  // namespace report
