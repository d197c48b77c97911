#pragma once
// Dialogs for the benchmarks of the windows: every question is answered No or cancelled, an error
// message stops the program (nothing may fail while measuring), information is dropped.

#include <QtGlobal>

#include "editor/dialogs.h"

class SilentDialogs : public ui::Dialogs {
 public:
  bool AskYesNo(QWidget*, const QString&, const QString&) override { return false; }
  QString ChooseFileToOpen(QWidget*, const QString&) override { return QString(); }
  QString ChooseFileToSave(QWidget*) override { return QString(); }
  QString ChoosePictureToOpen(QWidget*) override { return QString(); }
  QString ChoosePictureToSave(QWidget*) override { return QString(); }
  bool SetUpPrinter(QWidget*, QPrinter&, int) override { return false; }
  void ShowError(QWidget*, const QString& text) override { qFatal("error: %s", qPrintable(text)); }
  void ShowInfo(QWidget*, const QString&) override {}
};
