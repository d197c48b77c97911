/*
 * Output guards for the command line. OutputRule builds the write rule each command passes to its
 * exports, with links refused. RunInputs records each regular file a run reads by device and
 * inode, so a file named by another path or by a link is still recognised. Refuse raises before an
 * output would overwrite one of them.
 */
#include "cli/run_outputs.h"

#include "core/io/file_reason.h"
#include "core/io/file_system_entries.h"
#include "core/io/rosterpad_error.h"

namespace cli {

rp::WriteRule OutputRule(bool replace) {
  rp::WriteRule rule;
  rule.replace = replace;
  rule.followLinks = false;
  return rule;
}

void RunInputs::Add(const std::string& path) {
  if (path.empty()) return;
  const rp::PathStatus status = rp::StatPath(path, true);
  // Only regular files are recorded; a missing file, a folder or a failed stat adds nothing.
  if (status.error == 0 && status.kind == rp::PathKind::Regular) files_.insert({status.device, status.inode});
}

bool RunInputs::Has(const std::string& path) const {
  const rp::PathStatus status = rp::StatPath(path, true);
  // The match is on file identity, not on path text.
  return status.error == 0 && status.kind == rp::PathKind::Regular && files_.count({status.device, status.inode}) > 0;
}

void RunInputs::Refuse(const std::string& output) const {
  if (Has(output)) {
    throw rp::FileError(output, rp::FileErrorMessage("无法写入文件", output, rp::kInputOfRun), rp::kInputOfRun);
  }
}

}  // namespace cli
