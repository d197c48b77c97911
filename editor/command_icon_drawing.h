#pragma once
// A command icon's picture at one size, drawn from its SVG file: the editor's own drawing on Linux
// (command_icon_pictures_posix.cpp) and, for the Windows build, tools/icons/rasterize_icons, which
// draws the pictures once at build time. Needs Qt Svg.

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace ui {

// The whole picture of `renderer` drawn into a transparent square of `size` pixels, smoothed.
inline QPixmap DrawCommandIcon(QSvgRenderer& renderer, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  painter.end();
  return pixmap;
}

}  // namespace ui
