#include "form/template_loading.h"

#include "core/rosterpad_error.h"
#include "report/fr3/template_reader.h"

namespace report {

std::string TemplateKey(int viewMode, bool pageA4) {
  const char* side = viewMode == 1 ? "A" : viewMode == 2 ? "B" : viewMode == 3 ? "D" : nullptr;
  if (!side) throw rp::RosterpadError("invalid view mode " + std::to_string(viewMode) + " for a template");
  return std::string(side) + (pageA4 && viewMode != 3 ? "_A4" : "");
}

void LoadTemplate(TemplateState& state, Report& current, int viewMode, bool pageA4, const QString& dataPath,
                  std::vector<std::string>* warnings) {
  const std::string key = TemplateKey(viewMode, pageA4);
  if (key == state.FTemplateKey) return;
  state.FTemplateKey = key;
  state.FNeedPrepare[std::size_t(viewMode)] = true;
  report::LoadReportFile(current, dataPath + QStringLiteral("RMSPB") + QString::fromLatin1(key.c_str()) + QStringLiteral(".fr3"),
                       warnings);
}

}  // namespace report
