#include "editor/mainwindow/photo_box.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QtEndian>

#include "core/io/file_bytes.h"
#include "core/io/rosterpad_error.h"
#include "report/model/local_path.h"

namespace ui {

namespace {

// Whether `bytes` are a JPEG or BMP file cut short. Their decoders fill in what is missing without
// failing, so such a file would show as half a picture: a JPEG whose last scan has no end marker
// after it, a BMP shorter than the size its header gives.
bool CutShort(const QByteArray& bytes) {
  if (bytes.startsWith(QByteArrayView("\xFF\xD8", 2))) {
    return bytes.lastIndexOf(QByteArrayView("\xFF\xD9", 2)) < bytes.lastIndexOf(QByteArrayView("\xFF\xDA", 2));
  }
  if (bytes.startsWith("BM") && bytes.size() >= 6) {
    return qFromLittleEndian<quint32>(bytes.constData() + 2) > static_cast<quint32>(bytes.size());
  }
  return false;
}

}  // namespace

TPhotoBox::TPhotoBox(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
}

bool TPhotoBox::LoadFromFile(const QString& path) {
  Clear();
  QByteArray bytes;
  try {
    bytes = QByteArray::fromStdString(rp::ReadFileBytes(report::LocalPath(path), rp::kPhotoFileLimit));
  } catch (const rp::FileError&) {
    return false;
  }
  return LoadFromBytes(std::move(bytes));
}

bool TPhotoBox::LoadFromBytes(QByteArray bytes) {
  Clear();
  if (CutShort(bytes)) return false;
  QImage image = QImage::fromData(bytes);
  if (image.isNull()) return false;
  bytes_ = std::move(bytes);
  image_ = std::move(image);
  update();
  return true;
}

void TPhotoBox::Clear() {
  bytes_.clear();
  image_ = QImage();
  update();
}

void TPhotoBox::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QSize size = image_.size();
  if (size.width() > width() || size.height() > height()) size.scale(this->size(), Qt::KeepAspectRatio);
  QRect target(QPoint(0, 0), size);
  target.moveCenter(rect().center());
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image_);
}

void TPhotoBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* load = menu.addAction(QStringLiteral("载入照片"));
  load->setObjectName(QStringLiteral("N1"));
  QAction* save = menu.addAction(QStringLiteral("另存照片"));
  save->setObjectName(QStringLiteral("N2"));
  QAction* chosen = menu.exec(event->globalPos());
  if (chosen == load) emit LoadRequested();
  if (chosen == save) emit SaveRequested();
}

}  // namespace ui
