#pragma once
// Where the pictures of a command's icon come from. One implementation per platform:
// command_icon_pictures_posix.cpp draws them from resources/icons/commands/NAME.svg with Qt Svg;
// command_icon_pictures_windows.cpp, where Qt Svg is not built, loads NAME-SIZE.png, drawn from
// the same SVG files by the same code (command_icon_drawing.h) at build time by
// tools/icons/rasterize_icons, so both show the same pixels.

#include <QPixmap>
#include <QString>

#include <vector>

namespace ui {

// The sizes each icon is drawn at: the usual toolbar sizes.
inline constexpr int kCommandIconSizes[] = {16, 20, 24, 32, 48};

// The pictures of the command `name`, one for each of kCommandIconSizes in that order. Raises
// rp::FileError naming the file when there is no such icon or it cannot be read.
std::vector<QPixmap> CommandIconPictures(const QString& name);

}  // namespace ui
