#include "editor/mainwindow/photo_box.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "core/io/file_bytes.h"
#include "core/io/rosterpad_error.h"
#include "report/model/local_path.h"

namespace ui {

TPhotoBox::TPhotoBox(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
}

bool TPhotoBox::LoadFromFile(const QString& path) {
  Clear();
  QByteArray bytes;
  try {
    bytes = QByteArray::fromStdString(rp::ReadFileBytes(report::LocalPath(path)));
  } catch (const rp::FileError&) {
    return false;
  }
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
