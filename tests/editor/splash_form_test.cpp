// The splash window: the shipped picture with its alpha, the window's size and opacity, and no
// splash and no error when the picture is missing or broken.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "editor/mainwindow/splash_form.h"

namespace {

using ui::TSplashForm;

TEST(SplashForm, ShippedPictureKeepsItsAlphaAndShowsCentredTranslucent) {
  TSplashForm splash(QStringLiteral(ROSTERPAD_SOURCE_DIR "/resources/Splash.png"));
  ASSERT_TRUE(splash.HasPicture());
  const QImage& picture = splash.Picture();
  EXPECT_EQ(picture.size(), QSize(433, 300));
  EXPECT_TRUE(picture.hasAlphaChannel());
  EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);      // a transparent corner
  EXPECT_EQ(qAlpha(picture.pixel(216, 150)), 255);  // an opaque middle
  EXPECT_TRUE(splash.ShowCentred());
  EXPECT_TRUE(splash.isVisible());
  EXPECT_EQ(splash.size(), QSize(433, 300));
  EXPECT_NEAR(splash.windowOpacity(), 210 / 255.0, 0.01);
  EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
}

TEST(SplashForm, MissingOrBrokenPictureGivesNoSplash) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString broken = dir.filePath(QStringLiteral("Splash.png"));
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("\x89PNG not really");
  file.close();
  for (const QString& path : {dir.filePath(QStringLiteral("missing.png")), broken}) {
    TSplashForm splash(path);
    EXPECT_FALSE(splash.HasPicture());
    EXPECT_FALSE(splash.ShowCentred());
    EXPECT_FALSE(splash.isVisible());
  }
}

}  // namespace
