#pragma once
// What would go wrong when a form is printed, found before it is: the one check behind
// `rosterpad-cli check` and the editor's 检查表格. Each problem names the field by the caption the
// editor shows for it.

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "core/day_number.h"
#include "core/layout_settings.h"
#include "form/check/filling_rules.h"
#include "form/check/rule_check.h"
#include "form/fill/fill_inputs.h"
#include "form/program_paths.h"
#include "report/model/report.h"
#include "report/render/render_context.h"

namespace report {

struct FormProblem {
  std::string Field;    // the record field, named as ForEachRecordText names it ("Csny", "CYCSNY[3]");
                        // empty for the file, the photo and the family rows as a whole
  std::string Caption;  // UTF-8: "出生年月", "家庭成员第 3 行的出生日期", "照片", "文件"
  std::string Kind;     // unreadable, refused, misread, age, overflow, family_rows, no_photo, empty
  std::string Message;  // UTF-8, one line that begins with the caption: "出生年月：未填写"
};

// What every form of a check is printed with: the templates of the paper, the layout settings,
// the paper and margins, the appointment matters (they belong to no form) and the day ages are
// counted to, and the program's paths (its default photo, NonPhoto.Jpg).
struct FormCheckSetup {
  Report Front, Back, Register;  // the templates of the paper; Register may be empty
  LayoutSettings Settings;
  Paper PaperKind = Paper::A4;
  bool MirroredMargins = true;
  AppointmentMatters Matters;
  rp::DayNumber Today = 0;
  ProgramPaths Paths;
  // The filling rules the forms are also checked against; none: only what would go wrong in print.
  std::optional<FillingRules> Rules;
};

// One form checked: whose it is and what is wrong with it.
struct CheckedForm {
  std::string Name;                   // 姓名 as the form holds it (GBK); empty when it cannot be read
  std::vector<FormProblem> Problems;  // as FormChecker::Check lists them
  std::vector<RuleHint> Hints;        // by the setup's filling rules (CheckFillingRules), the form's
                                      // date its 呈报日期 when the setup has one, else Today; empty
                                      // for a form that cannot be read
};

class FormChecker {
 public:
  // Raises rp::RosterpadError when the front or the back template is empty.
  explicit FormChecker(FormCheckSetup setup);

  // The problems of the form at `path` (bytes, as the file calls take it), in this order: the
  // file that cannot be read (then nothing else), 姓名, 性别 or 出生年月 empty, the year-months the
  // fill refuses or prints other than typed (the birth, the party entry, the start of work, the
  // family members' births), an age outside 0-120, text that does not fit its cell on the front
  // and the back page, family members beyond the rows of the back page and the registration
  // sheet, and no photo beside the form. Empty when the form is clean. Raises nothing for a form.
  std::vector<FormProblem> Check(const std::string& path) { return CheckForm(path).Problems; }
  // As Check, with the person's name.
  CheckedForm CheckForm(const std::string& path);

 private:
  FormCheckSetup setup_;
  RenderContext context_;
};

}  // namespace report
