/*
 * Backs the dialog interface with real Qt message and file boxes; each call blocks until the user
 * answers, and the file choosers return an empty string when cancelled.
 */
#include "ui/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace ui {

namespace {

// Qt filter list split by ";;": picture extensions first, then all files; both picture dialogs
// share it.
const char kPictureFilters[] =
    "图片文件 (*.jpg *.jpeg *.png *.bmp *.gif);;所有文件 (*)";

}  // namespace

QString MessageCaption() { return QStringLiteral("Rostersys"); }

bool QtDialogs::AskYesNo(QWidget* parent, const QString& caption, const QString& text) {
  // Yes is also the default button; any other answer, including closing the box, gives false.
  return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
}

QString QtDialogs::ChooseFileToOpen(QWidget* parent, const QString& filters) {
  return QFileDialog::getOpenFileName(parent, QString(), QString(), filters);
}

QString QtDialogs::ChooseFileToSave(QWidget* parent) {
  return QFileDialog::getSaveFileName(parent);
}

QString QtDialogs::ChoosePictureToOpen(QWidget* parent) {
  return QFileDialog::getOpenFileName(parent, QString(), QString(), QString::fromUtf8(kPictureFilters));
}

QString QtDialogs::ChoosePictureToSave(QWidget* parent) {
  return QFileDialog::getSaveFileName(parent, QString(), QString(), QString::fromUtf8(kPictureFilters));
}

void QtDialogs::ShowError(QWidget* parent, const QString& text) {
  // Error and info boxes use the fixed caption, while AskYesNo takes the caller's caption.
  QMessageBox::critical(parent, MessageCaption(), text);
}

void QtDialogs::ShowInfo(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, MessageCaption(), text);
}

}  // namespace ui
