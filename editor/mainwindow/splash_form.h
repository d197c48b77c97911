#pragma once
// The splash window: a frameless, translucent picture centred on the screen while the program
// starts. It has no controls and takes no input.

#include <QImage>
#include <QWidget>

namespace ui {

class TSplashForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 433, kHeight = 300;
  static constexpr int kAlpha = 210;  // constant opacity over the picture's own alpha, of 255

  // Decodes `picturePath` (default "Splash.png" in the working folder) once, keeping its alpha
  // channel. A missing or undecodable file gives a splash without a picture; no error is raised.
  explicit TSplashForm(const QString& picturePath = QStringLiteral("Splash.png"), QWidget* parent = nullptr);

  bool HasPicture() const { return !picture_.isNull(); }
  const QImage& Picture() const { return picture_; }

  // Shows the window centred on the primary screen, only when there is a picture; returns whether
  // it was shown.
  bool ShowCentred();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace ui
