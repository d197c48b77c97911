#include "form/paper_switch.h"

namespace report {

void ReloadTemplatesForPaper(TemplateState& state, Report& front, Report& back, Report& sheet, bool pageA4,
                             const QString& dataPath, std::vector<std::string>* warnings) {
  LoadTemplate(state, front, 1, pageA4, dataPath, warnings);
  LoadTemplate(state, back, 2, pageA4, dataPath, warnings);
  LoadTemplate(state, sheet, 3, pageA4, dataPath, warnings);
}

}  // namespace report
