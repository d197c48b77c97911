/*
 * Draws every size in kCommandIconSizes from one renderer of the command's SVG resource; a missing
 * or unreadable SVG raises rp::FileError before anything is drawn.
 */
#include "editor/command_icon_pictures.h"

#include "core/io/rosterpad_error.h"
#include "editor/command_icon_drawing.h"

namespace ui {

std::vector<QPixmap> CommandIconPictures(const QString& name) {
  const QString file = QStringLiteral(":/icons/commands/%1.svg").arg(name);
  QSvgRenderer renderer(file);
  if (!renderer.isValid()) throw rp::FileError(file.toStdString(), "无法读取图标 " + file.toStdString());
  std::vector<QPixmap> pictures;
  for (const int size : kCommandIconSizes) pictures.push_back(DrawCommandIcon(renderer, size));
  return pictures;
}

}  // namespace ui
