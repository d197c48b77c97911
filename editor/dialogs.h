#pragma once
// The modal dialogs of the main window behind one interface, so that tests answer them from a
// script and nothing waits on a real dialog.

#include <QString>
#include <QStringList>

class QPrinter;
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
  // The print dialog for `printer` (page range 1 to `pageCount`); true when the user confirms,
  // with the printer set up as chosen.
  virtual bool SetUpPrinter(QWidget* parent, QPrinter& printer, int pageCount) = 0;
  // The save dialog of an export with the given Qt filter list; `selectedFilter` (may be null)
  // receives the filter chosen. Confirms replacing an existing file. Empty when cancelled, which
  // is also the answer of a dialog set that does not override it.
  virtual QString ChooseExportFile(QWidget* parent, const QString& filters, QString* selectedFilter);
  // A choice of one of `options` (the first offered); its index, or -1 when cancelled, which is
  // also the answer of a dialog set that does not override it.
  virtual int ChooseOne(QWidget* parent, const QString& caption, const QString& text, const QStringList& options);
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
  bool SetUpPrinter(QWidget* parent, QPrinter& printer, int pageCount) override;
  QString ChooseExportFile(QWidget* parent, const QString& filters, QString* selectedFilter) override;
  int ChooseOne(QWidget* parent, const QString& caption, const QString& text, const QStringList& options) override;
  void ShowError(QWidget* parent, const QString& text) override;
  void ShowInfo(QWidget* parent, const QString& text) override;
};

// The caption of error and information boxes: the application title.
QString MessageCaption();

}  // namespace ui
