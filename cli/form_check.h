#pragma once
// What would go wrong when a form is printed, found before it is: the check behind
// `rosterpad-cli check`. Each problem names the field by the caption the editor shows for it.

#include <string>
#include <vector>

#include "cli/fill_job.h"
#include "report/model/report.h"
#include "report/render/render_context.h"

namespace cli {

struct FormProblem {
  std::string Field;    // the record field, named as ForEachRecordText names it ("Csny", "CYCSNY[3]");
                        // empty for the file, the photo and the family rows as a whole
  std::string Caption;  // UTF-8: "出生年月", "家庭成员第 3 行的出生日期", "照片", "文件"
  std::string Kind;     // unreadable, refused, misread, age, overflow, family_rows, no_photo, empty
  std::string Message;  // UTF-8, one line that begins with the caption: "出生年月：未填写"
};

// Checks forms with the templates, settings and day of `options` (read once here).
class FormChecker {
 public:
  // Raises rp::RosterpadError when the settings cannot be used or the front or back template of
  // the paper is missing.
  explicit FormChecker(FillOptions options);

  // The problems of the form at `path` (bytes, as the file calls take it), in this order: the
  // file that cannot be read (then nothing else), 姓名, 性别 or 出生年月 empty, the year-months the
  // fill refuses or prints other than typed (the birth, the party entry, the start of work, the
  // family members' births), an age outside 0-120, text that does not fit its cell on the front
  // and the back page, family members beyond the rows of the back page and the registration
  // sheet, and no photo beside the form. Empty when the form is clean. Raises nothing for a form.
  std::vector<FormProblem> Check(const std::string& path);

 private:
  FillOptions options_;
  report::Report front_, back_, sheet_;
  report::RenderContext context_;
};

}  // namespace cli
