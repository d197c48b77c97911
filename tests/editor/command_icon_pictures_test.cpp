// The pictures of the command icons (editor/command_icon_pictures.h): every icon of
// resources/icons/commands at each toolbar size, drawn, and kept pixel for pixel by a PNG file,
// which is how the Windows build (no Qt Svg) carries them.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>

#include "editor/command_icon_pictures.h"

namespace gui_test {
namespace {

QImage Pixels(const QPixmap& picture) { return picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

bool Drawn(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) == 255) return true;
    }
  }
  return false;
}

TEST(CommandIconPictures, EveryIconAtEverySizeIsDrawnAndSurvivesAPngFileUnchanged) {
  const QStringList files = QDir(QStringLiteral(ROSTERPAD_SOURCE_DIR "/resources/icons/commands"))
                                .entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& file : files) {
    const QString name = file.chopped(4);
    SCOPED_TRACE(name.toStdString());
    const std::vector<QPixmap> pictures = ui::CommandIconPictures(name);
    ASSERT_EQ(pictures.size(), std::size(ui::kCommandIconSizes));
    for (size_t i = 0; i < pictures.size(); ++i) {
      const int size = ui::kCommandIconSizes[i];
      const QImage pixels = Pixels(pictures[i]);
      EXPECT_EQ(pixels.size(), QSize(size, size));
      EXPECT_TRUE(Drawn(pixels)) << size << " px: no opaque pixel";
      QByteArray png;
      QBuffer buffer(&png);
      ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
      ASSERT_TRUE(pictures[i].save(&buffer, "PNG"));
      QPixmap loaded;
      ASSERT_TRUE(loaded.loadFromData(png, "PNG"));
      EXPECT_EQ(Pixels(loaded), pixels) << size << " px";
    }
  }
}

}  // namespace
}  // namespace gui_test
