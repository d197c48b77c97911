#pragma once
// The shipped templates kept before the designer first saves over them, and bringing them back.
// A template of the program (a file of the program folder's Data/, or the user's copy of one in
// the settings folder's Data/) is kept once, before the first save over it, as 原始模板/<name> in
// the folder of the file saved: Data/原始模板/RMSPBA_A4.fr3 beside Data/RMSPBA_A4.fr3.

#include <QString>

#include "form/program_paths.h"

namespace report {

// Where the backup of the template file `templatePath` is kept: its folder, "原始模板/", its name.
QString TemplateBackupPath(const QString& templatePath);

// Before a save over `target`: when `target` is a template of the program whose backup is not kept
// yet, keeps the shipped file (paths.DataPath + its name, else `target` as it is now) byte for byte
// as TemplateBackupPath(target), making the folder. Returns the backup made, or empty when none was
// needed (not a template of the program, kept already, or no shipped file to keep).
// rp::FileError names the file that cannot be read or written.
QString KeepShippedTemplate(const ProgramPaths& paths, const QString& target);

// The backup that restores `templatePath`: TemplateBackupPath(templatePath) when it exists, else
// the program folder's backup of a template of the same name; empty when there is none.
QString BackupFor(const ProgramPaths& paths, const QString& templatePath);

// Writes the bytes of `backup` over `templatePath` through the atomic writer, once they have been
// read as a template with a page to print; a backup that is not one (empty, cut short, another
// file) raises rp::RosterpadError naming it and the reason, and nothing is written. A symbolic link
// at `templatePath` is refused, not written through: it may lead to any file. rp::FileError names
// the file that cannot be read or written.
void RestoreTemplate(const QString& backup, const QString& templatePath);

}  // namespace report
