#include "report/model/local_path.h"

#include <QDir>

namespace report {

// The core's Windows file calls convert UTF-8 to the wide names the system takes, so a name in
// any script reaches the file; '\' becomes '/' as everywhere else in the program.
std::string LocalPath(const QString& path) { return QDir::fromNativeSeparators(path).toStdString(); }

QString FromLocalPath(const std::string& path) { return QDir::fromNativeSeparators(QString::fromStdString(path)); }

}  // namespace report
