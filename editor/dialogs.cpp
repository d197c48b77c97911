#include "editor/dialogs.h"

#include <algorithm>

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace ui {

namespace {

const char kPictureFilters[] =
    "图片文件 (*.jpg *.jpeg *.png *.bmp *.gif);;所有文件 (*)";

}  // namespace

QString MessageCaption() { return QStringLiteral("Rostersys"); }

bool QtDialogs::AskYesNo(QWidget* parent, const QString& caption, const QString& text) {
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

bool QtDialogs::SetUpPrinter(QWidget* parent, QPrinter& printer, int pageCount) {
  QPrintDialog dialog(&printer, parent);
  dialog.setMinMax(1, std::max(1, pageCount));
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, pageCount > 0);
  return dialog.exec() == QDialog::Accepted;
}

QString Dialogs::ChooseExportFile(QWidget*, const QString&, QString*) { return QString(); }

int Dialogs::ChooseOne(QWidget*, const QString&, const QString&, const QStringList&) { return -1; }

QString QtDialogs::ChooseExportFile(QWidget* parent, const QString& filters, QString* selectedFilter) {
  return QFileDialog::getSaveFileName(parent, QStringLiteral("导出"), QString(), filters, selectedFilter);
}

int QtDialogs::ChooseOne(QWidget* parent, const QString& caption, const QString& text, const QStringList& options) {
  bool ok = false;
  const QString item = QInputDialog::getItem(parent, caption, text, options, 0, false, &ok);
  return ok ? static_cast<int>(options.indexOf(item)) : -1;
}

void QtDialogs::ShowError(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, MessageCaption(), text);
}

void QtDialogs::ShowInfo(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, MessageCaption(), text);
}

}  // namespace ui
