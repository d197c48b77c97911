/*
 * On POSIX, files are opened by the path's LocalPath form.
 */
#include "export/workbook_file_name.h"

#include "report/model/local_path.h"

namespace report {

std::string WorkbookFileName(const QString& path) { return LocalPath(path); }

}  // namespace report
