#pragma once
// The names libxlsxwriter opens its files by. The library's own file calls take a name in
// the C library's 8-bit encoding: on Linux the local file-name encoding (as LocalPath), on Windows,
// built with MinGW, fopen's ANSI code page, not the UTF-8 the core takes. One implementation per
// platform: workbook_file_name_posix.cpp, workbook_file_name_windows.cpp.

#include <QString>

#include <string>

namespace report {

// The name libxlsxwriter can open the existing file or folder `path` by (the workbook's temporary
// file, the temporary folder for its scratch files); empty when the system has none (on Windows: a
// name outside the ANSI code page on a drive without short names).
std::string WorkbookFileName(const QString& path);

}  // namespace report
