/*
 * Keeps and restores the original templates. IsIn decides whether a save target is a template of
 * the program. KeepShippedTemplate copies the shipped file once into 原始模板/ before the first save
 * over it. BackupFor finds the copy to restore from, trying the file's own folder first and then
 * the program folder. RestoreTemplate checks that the copy reads as a printable template before
 * writing it back atomically.
 */
#include "form/template_backup.h"

#include <QDir>
#include <QFileInfo>

#include "core/io/atomic_file_writer.h"
#include "core/io/file_bytes.h"
#include "core/io/file_system_entries.h"
#include "core/io/printable_text.h"
#include "core/io/rosterpad_error.h"
#include "report/fr3/template_reader.h"
#include "report/model/local_path.h"

namespace report {

namespace {

const QString kBackupFolder = QStringLiteral("原始模板");

bool IsFile(const QString& path) {
  return rp::StatPath(LocalPath(path), true).kind == rp::PathKind::Regular;
}

// Whether `path` names a file directly in `folder` (ending with '/').
bool IsIn(const QString& path, const QString& folder) {
  // An empty folder never matches, so an unset path cannot make every file look like a program
  // template.
  if (folder.isEmpty()) return false;
  const QFileInfo file(path);
  // QDir comparison rather than string comparison, so `folder`'s trailing '/' does not prevent a
  // match.
  return QDir(file.absolutePath()) == QDir(folder);
}

void Copy(const QString& from, const QString& to) {
  rp::WriteFileAtomically(LocalPath(to), rp::ReadFileBytes(LocalPath(from)));
}

}  // namespace

QString TemplateBackupPath(const QString& templatePath) {
  const QFileInfo file(templatePath);
  return file.absolutePath() + QLatin1Char('/') + kBackupFolder + QLatin1Char('/') + file.fileName();
}

QString KeepShippedTemplate(const ProgramPaths& paths, const QString& target) {
  const bool program = IsIn(target, paths.DataPath) ||
                       (!paths.UserPath.isEmpty() && IsIn(target, paths.UserPath + QStringLiteral("Data/")));
  if (!program) return QString();
  const QString backup = TemplateBackupPath(target);
  // An existing backup is never replaced, so later saves cannot overwrite the first kept original.
  if (IsFile(backup)) return QString();
  const QString shipped = paths.DataPath + QFileInfo(target).fileName();
  // The program folder's file is preferred even when the target is the user's copy, so the backup
  // holds the shipped bytes. Only when there is no shipped file is the target itself, as it is
  // now, kept.
  const QString source = IsFile(shipped) ? shipped : target;
  if (!IsFile(source)) return QString();
  QDir().mkpath(QFileInfo(backup).absolutePath());
  Copy(source, backup);
  return backup;
}

QString BackupFor(const ProgramPaths& paths, const QString& templatePath) {
  const QString own = TemplateBackupPath(templatePath);
  if (IsFile(own)) return own;
  // Example: a user copy …/Data/RMSPBA_A4.fr3 with no 原始模板 of its own falls back to DataPath +
  // "原始模板/RMSPBA_A4.fr3".
  const QString program = TemplateBackupPath(paths.DataPath + QFileInfo(templatePath).fileName());
  return IsFile(program) ? program : QString();
}

void RestoreTemplate(const QString& backup, const QString& templatePath) {
  const std::string bytes = rp::ReadFileBytes(LocalPath(backup), rp::kTemplateFileLimit);
  // A kept copy that is damaged (emptied, cut short, written over by something else) would put a
  // template that cannot be read in place of one that may still print.
  std::string problem;
  try {
    const Report kept = ReadTemplate(QByteArray::fromStdString(bytes), backup);
    // A parsed template with fewer than 2 pages is treated as having no page to print.
    if (kept.Pages.size() < 2) problem = "没有可以打印的页";
  } catch (const rp::RosterpadError& e) {
    problem = e.what();
  }
  if (!problem.empty()) {
    throw rp::RosterpadError("保存的原始模板 " + rp::PrintableText(LocalPath(backup)) + " 不是可用的模板（" + problem +
                             "），没有恢复 " + rp::PrintableText(LocalPath(templatePath)));
  }
  rp::WriteRule rule;
  // With followLinks off, the atomic writer refuses a symbolic link at the target instead of
  // writing through it.
  rule.followLinks = false;
  rp::WriteFileAtomically(LocalPath(templatePath), bytes, rp::Durability::Synced, rule);
}

}  // namespace report
