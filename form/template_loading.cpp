/*
 * Maps a view mode and paper to a template key and file name, and loads that template into a
 * report slot. TemplateState holds the single last-loaded key shared by all slots, so a load
 * happens only when the wanted key differs. Each load marks that view mode for a full build.
 */
#include "form/template_loading.h"

#include "core/io/rosterpad_error.h"
#include "report/fr3/template_reader.h"

namespace report {

std::string TemplateKey(ViewMode viewMode, Paper paper) {
  const char* side = viewMode == ViewMode::Front ? "A"
                     : viewMode == ViewMode::Back ? "B"
                     : viewMode == ViewMode::Register ? "D"
                                                      : nullptr;
  if (!side) {
    throw rp::RosterpadError("invalid view mode " + std::to_string(static_cast<int>(viewMode)) + " for a template");
  }
  // Examples: Front + A4 gives "A_A4"; Back on other paper gives "B"; Register + A4 gives "D".
  return std::string(side) + (paper == Paper::A4 && viewMode != ViewMode::Register ? "_A4" : "");
}

namespace {

std::string FileNameOfKey(const std::string& key) { return "RMSPB" + key + ".fr3"; }

}  // namespace

std::string TemplateFileName(ViewMode viewMode, Paper paper) { return FileNameOfKey(TemplateKey(viewMode, paper)); }

void LoadTemplate(TemplateState& state, Report& current, ViewMode viewMode, Paper paper, const TemplateSource& source,
                  std::vector<std::string>* warnings) {
  const std::string key = TemplateKey(viewMode, paper);
  // The key is shared by all slots, so returning to a mode after another mode was loaded reloads
  // it.
  if (key == state.FTemplateKey) return;
  state.FTemplateKey = key;
  // The key and the rebuild flag are set before loading, so they are already updated when
  // LoadReportFile throws.
  state.FNeedPrepare[std::size_t(viewMode)] = true;
  report::LoadReportFile(current, source.FileOf(QString::fromStdString(FileNameOfKey(key))), warnings);
}

}  // namespace report
