#pragma once
// Workbooks made by libxlsxwriter: the workbook file and the library's own scratch files named so
// that the library's file calls reach them (workbook_file_name.h).

#include <QString>

#include <xlsxwriter.h>

namespace report {

// A new workbook, written when closed into the existing (temporary) file `file`, its scratch files
// in the temporary folder; null when it cannot be made.
lxw_workbook* NewWorkbook(const QString& file);

}  // namespace report
