#pragma once
// The forms of a folder.

#include <QString>
#include <QStringList>

namespace report {

// Every entry under `dir` (sub-folders included, hidden ones too) whose name ends in ".LRM" in any
// letter case, as paths relative to `dir`, sorted. Entries that are not readable files (a dangling
// link, a folder named like a form) are listed too, so that the caller can report them.
QStringList FindFormFiles(const QString& dir);

}  // namespace report
