#pragma once
// Small helpers of the window's building code.

#include <QFont>
#include <QObject>
#include <QString>

namespace ui {

// `widget` with its objectName set to `name` (the names tests and tools find the widgets by).
template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The font of the editing tabs: 宋体 at `pixels` pixels.
inline QFont SongFont(int pixels) {
  QFont font(QStringLiteral("宋体"));
  font.setPixelSize(pixels);
  return font;
}

}  // namespace ui
