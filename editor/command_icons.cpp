/*
 * Builds a command's icon once from its pictures and caches it by name for the whole run; a load
 * that throws caches nothing, so a later call tries again.
 */
#include "editor/command_icons.h"

#include <QHash>

#include "editor/command_icon_pictures.h"

namespace ui {

QIcon CommandIcon(const QString& name) {
  static QHash<QString, QIcon> icons;
  const auto found = icons.constFind(name);
  if (found != icons.constEnd()) return *found;
  QIcon icon;
  for (const QPixmap& picture : CommandIconPictures(name)) icon.addPixmap(picture);
  icons.insert(name, icon);
  return icon;
}

}  // namespace ui
