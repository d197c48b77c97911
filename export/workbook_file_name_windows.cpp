#include "export/workbook_file_name.h"

#include <windows.h>

#include <QDir>

namespace report {

std::string WorkbookFileName(const QString& path) {
  // The name in the ANSI code page when it holds every character (a Chinese user's temporary
  // folder on a Chinese system), else the short name the file system keeps, which is ASCII.
  const QString native = QDir::toNativeSeparators(path);
  const QByteArray ansi = native.toLocal8Bit();
  if (QString::fromLocal8Bit(ansi) == native) return ansi.toStdString();
  const std::wstring wide = native.toStdWString();
  const DWORD length = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (length == 0) return std::string();
  std::wstring shortName(length, L'\0');
  const DWORD written = GetShortPathNameW(wide.c_str(), shortName.data(), length);
  if (written == 0 || written >= length) return std::string();
  shortName.resize(written);
  const QString result = QString::fromStdWString(shortName);
  const QByteArray shortAnsi = result.toLocal8Bit();
  return QString::fromLocal8Bit(shortAnsi) == result ? shortAnsi.toStdString() : std::string();
}

}  // namespace report
