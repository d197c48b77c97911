/*
 * Builds the splash window once from a picture file: it decodes the image without orientation or
 * colour handling and keeps it premultiplied. It shows only when decoding succeeded, centred on
 * the primary screen, and paints over a cleared, fully transparent background.
 */
#include "editor/mainwindow/splash_form.h"

#include <QColorSpace>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>

namespace ui {

TSplashForm::TSplashForm(const QString& picturePath, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("SplashForm"));
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(kWidth, kHeight);
  setWindowOpacity(kAlpha / 255.0);

  QImageReader reader(picturePath);
  // The orientation stored in the file is not applied, so the pixels are shown as stored.
  reader.setAutoTransform(false);
  QImage image = reader.read();
  if (!image.isNull()) {
    image.setColorSpace(QColorSpace());  // no colour management
    picture_ = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
}

bool TSplashForm::ShowCentred() {
  if (!HasPicture()) return false;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // The full screen geometry is used here, not the area left free by task bars.
    move(area.x() + (area.width() - kWidth) / 2, area.y() + (area.height() - kHeight) / 2);
  }
  show();
  return true;
}

void TSplashForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Source mode replaces the old pixels with transparent ones instead of blending onto them.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(rect(), Qt::transparent);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // A picture of another size is centred in the window and clipped to it.
  const QPoint at((kWidth - picture_.width()) / 2, (kHeight - picture_.height()) / 2);
  painter.drawImage(at, picture_);
}

}  // namespace ui
