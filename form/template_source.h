#pragma once
// Where the report templates are read from.

#include <QString>

#include "form/program_paths.h"

namespace report {

// A folder of templates, or the program's own templates with the user's copies first.
class TemplateSource {
 public:
  // The templates of the folder `dataPath` (ending with '/'), e.g. the CLI's --data.
  TemplateSource(const QString& dataPath);  // NOLINT: a folder name converts
  // The program's templates: the user's copy saved by the designer when there is one, else the
  // program folder's (paths.SettingReadPath("Data/" + name)).
  TemplateSource(const ProgramPaths& paths);  // NOLINT: the program's paths convert

  // The file of the template `name` ("RMSPBA_A4.fr3").
  QString FileOf(const QString& name) const;

 private:
  QString dataPath_;
  ProgramPaths paths_;
  bool program_ = false;
};

}  // namespace report
