#pragma once
// The picture control of the photo: keeps the bytes of the picture file it was loaded from,
// unchanged, and the decoded image, which it draws centred and shrunk to fit, never enlarged.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

namespace ui {

class TPhotoBox : public QWidget {
  Q_OBJECT
 public:
  explicit TPhotoBox(QWidget* parent = nullptr);

  // Loads the picture file at `path`. A file that cannot be read or decoded, or a JPEG or BMP file
  // cut short (which would show as half a picture), leaves the control empty and returns false;
  // the caller reports it.
  bool LoadFromFile(const QString& path);
  // As LoadFromFile, from the picture file's bytes.
  bool LoadFromBytes(QByteArray bytes);
  void Clear();
  bool IsEmpty() const { return image_.isNull(); }

  // The bytes of the loaded file (empty when the control is empty) and the decoded picture.
  const QByteArray& Bytes() const { return bytes_; }
  const QImage& Image() const { return image_; }

 signals:
  // The context menu asks for these commands.
  void LoadRequested();
  void SaveRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QByteArray bytes_;
  QImage image_;
};

}  // namespace ui
