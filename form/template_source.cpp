/*
 * Resolves a template name either against a plain folder or through the program paths, where the
 * user's saved copy comes first.
 */
#include "form/template_source.h"

namespace report {

TemplateSource::TemplateSource(const QString& dataPath) : dataPath_(dataPath) {}

TemplateSource::TemplateSource(const ProgramPaths& paths) : dataPath_(paths.DataPath), paths_(paths), program_(true) {}

QString TemplateSource::FileOf(const QString& name) const {
  // Folder form: plain concatenation, so dataPath_ must already end with '/'.
  return program_ ? paths_.SettingReadPath(QStringLiteral("Data/") + name) : dataPath_ + name;
}

}  // namespace report
