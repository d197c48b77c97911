#pragma once
// The names print jobs carry (shown in the printer queue, and the file name a PDF printer gives).

#include <QString>

#include <string>

#include "form/fill/view_mode.h"

namespace report {

// "<姓名> 任免审批表 正面" for the front page, "... 背面" for the back, "<姓名> 登记表" for the
// registration sheet and "<姓名> 任免审批表 正反面" for both sides (ViewMode::Edit, printed from
// the editing view). `gbkName` is the person's name as the record keeps it; without a name the
// text starts with the form's own name.
QString PrintJobName(const std::string& gbkName, ViewMode view);

}  // namespace report
