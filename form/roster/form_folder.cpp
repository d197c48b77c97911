#include "form/roster/form_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace report {

QStringList FindFormFiles(const QString& dir) {
  const QDir base(dir);
  QStringList forms;
  QDirIterator it(dir, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (QFileInfo(path).fileName().endsWith(QLatin1String(".LRM"), Qt::CaseInsensitive)) {
      forms << base.relativeFilePath(path);
    }
  }
  std::sort(forms.begin(), forms.end());
  return forms;
}

}  // namespace report
