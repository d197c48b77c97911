/*
 * Creates a libxlsxwriter workbook, converting both the file name and the temporary folder with
 * WorkbookFileName; null when the file name cannot be converted.
 */
#include "export/new_workbook.h"

#include <QDir>

#include <string>

#include "export/workbook_file_name.h"

namespace report {

lxw_workbook* NewWorkbook(const QString& file) {
  const std::string name = WorkbookFileName(file);
  if (name.empty()) return nullptr;
  std::string scratch = WorkbookFileName(QDir::tempPath());  // the library keeps a copy
  lxw_workbook_options options{};
  options.tmpdir = scratch.empty() ? nullptr : scratch.data();
  return workbook_new_opt(name.c_str(), &options);
}

}  // namespace report
