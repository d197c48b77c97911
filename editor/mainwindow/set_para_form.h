#pragma once
// The report parameter editor: the layout settings file as plain text. Every close writes the
// whole text back; the caller reads the layout settings afresh afterwards.

#include <QDialog>
#include <QString>

#include <string>

class QPlainTextEdit;
class QPushButton;

namespace ui {

class Dialogs;

// `bytes` with every lone CR, lone LF and CR LF made CR LF.
std::string NormaliseLineBreaks(const std::string& bytes);

class TSetParaForm : public QDialog {
  Q_OBJECT
 public:
  // Edits the file at `path` (the program folder's "Zolv.ini"); error boxes go through `dialogs`,
  // which must outlive the window.
  TSetParaForm(const QString& path, Dialogs& dialogs, QWidget* parent = nullptr);
  // Reads the file at `readPath` and saves to `savePath` (the user's copy when the program folder
  // cannot be written: ProgramPaths::SettingReadPath and SettingWritePath).
  TSetParaForm(const QString& readPath, const QString& savePath, Dialogs& dialogs, QWidget* parent = nullptr);

  // Replaces the editor's text with the file's content, read as GBK bytes with its line breaks
  // made CR LF. A file that cannot be read is reported (naming the file and the system's reason)
  // and the editor is left empty.
  void FormShow();
  // Writes the editor's whole text to the file (GBK, CR LF, no line break added at the end)
  // through the atomic writer. On failure the error naming the file is shown and false returned;
  // after a second failure in a row the user is asked whether to close without saving, and true
  // is returned when they agree.
  bool FormClose();

  // The editor's text as it would be written.
  std::string TextBytes() const;

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The controls; tests find them by their objectName ("bsSkinButtonOpen", "cxMemoPara").
  QPushButton* finishButton_ = nullptr;
  QPlainTextEdit* textEdit_ = nullptr;

  QString path_;
  QString savePath_;
  Dialogs& dialogs_;
  bool shown_ = false;
  int failedWrites_ = 0;
};

}  // namespace ui
