#pragma once
// The objects of a report that the form's fill writes (the person's texts and photo): whether
// they hold anything, and emptying them so that a template is saved without a person's data.

#include <QStringList>

#include "report/model/report.h"

namespace ui {

// True when one of the memos, rich texts or pictures named in `names` holds text or a picture.
bool HoldsFilledContent(const report::Report& report, const QStringList& names);

// Empties the memos, rich texts and pictures named in `names`; other objects and every format
// stay as they are.
void EmptyFilledObjects(report::Report& report, const QStringList& names);

}  // namespace ui
