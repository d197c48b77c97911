/*
 * Loads one PNG resource per size in kCommandIconSizes, named NAME-SIZE.png, in that order; a file
 * that is missing, unreadable or not exactly SIZE by SIZE pixels raises rp::FileError naming it.
 */
#include "editor/command_icon_pictures.h"

#include "core/io/rosterpad_error.h"

namespace ui {

std::vector<QPixmap> CommandIconPictures(const QString& name) {
  std::vector<QPixmap> pictures;
  for (const int size : kCommandIconSizes) {
    const QString file = QStringLiteral(":/icons/commands/%1-%2.png").arg(name).arg(size);
    QPixmap pixmap;
    if (!pixmap.load(file, "PNG") || pixmap.size() != QSize(size, size)) {
      throw rp::FileError(file.toStdString(), "无法读取图标 " + file.toStdString());
    }
    pictures.push_back(pixmap);
  }
  return pictures;
}

}  // namespace ui
