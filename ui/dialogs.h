#pragma once
// The modal dialogs of the main window behind one interface, so that tests answer them from a
// script and nothing waits on a real dialog.

#include <QString>

class QWidget;

namespace ui {

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A Yes/No question; true for Yes.
  virtual bool AskYesNo(QWidget* parent, const QString& caption, const QString& text) = 0;
  // The open dialog for documents with the given Qt filter list; empty when cancelled.
  virtual QString ChooseFileToOpen(QWidget* parent, const QString& filters) = 0;
  // The save dialog for documents: no filter, no default extension, confirms replacing an
  // existing file; empty when cancelled.
  virtual QString ChooseFileToSave(QWidget* parent) = 0;
  // The open-picture and save-picture dialogs; empty when cancelled.
  virtual QString ChoosePictureToOpen(QWidget* parent) = 0;
  virtual QString ChoosePictureToSave(QWidget* parent) = 0;
  // Message boxes that only inform.
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
  virtual void ShowInfo(QWidget* parent, const QString& text) = 0;
};

// The real dialogs: QMessageBox and QFileDialog.
class QtDialogs : public Dialogs {
 public:
  bool AskYesNo(QWidget* parent, const QString& caption, const QString& text) override;
  QString ChooseFileToOpen(QWidget* parent, const QString& filters) override;
  QString ChooseFileToSave(QWidget* parent) override;
  QString ChoosePictureToOpen(QWidget* parent) override;
  QString ChoosePictureToSave(QWidget* parent) override;
  void ShowError(QWidget* parent, const QString& text) override;
  void ShowInfo(QWidget* parent, const QString& text) override;
};

// The caption of error and information boxes: the application title.
QString MessageCaption();

}  // namespace ui
