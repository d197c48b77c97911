#pragma once
// The icons of the editor's commands, drawn from our own SVG files (resources/icons/commands/,
// compiled into the editor; see command_icon_pictures.h), so that a command shows the same picture
// in every window.

#include <QIcon>
#include <QString>

namespace ui {

// The icon of the command `name` ("print", "print-both", "zoom-whole-page", "zoom-page-width",
// "zoom-100", "open", "save", "new", "export", ...), rendered at the usual toolbar sizes. The same
// name gives the same icon (equal cacheKey) for the whole run. Raises rp::RosterpadError naming
// the file when there is no such icon or it cannot be drawn.
QIcon CommandIcon(const QString& name);

}  // namespace ui
