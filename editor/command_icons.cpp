#include "editor/command_icons.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "core/io/rosterpad_error.h"

namespace ui {

QIcon CommandIcon(const QString& name) {
  static QHash<QString, QIcon> icons;
  const auto found = icons.constFind(name);
  if (found != icons.constEnd()) return *found;
  const QString file = QStringLiteral(":/icons/commands/%1.svg").arg(name);
  QSvgRenderer renderer(file);
  if (!renderer.isValid()) throw rp::FileError(file.toStdString(), "无法读取图标 " + file.toStdString());
  QIcon icon;
  for (const int size : {16, 20, 24, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  icons.insert(name, icon);
  return icon;
}

}  // namespace ui
