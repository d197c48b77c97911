#pragma once
// The report parameter editor: the layout settings file as plain text. 保存 (and closing the
// window) checks the values the program reads and writes the whole text back only when all can be
// used, a wrong value marked on its line with the reason; 取消 and Esc close without writing;
// 恢复默认 puts the shipped settings in the editor. The caller reads the layout settings afresh
// afterwards.

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class QLabel;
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
  // through the atomic writer, after full-width digits and commas are made ASCII and the values
  // are checked (CheckLayoutSettingsText): a value that cannot be used is marked on its line and
  // listed below the text with its reason, nothing is written and false returned. On a failed
  // write the error naming the file is shown and false returned; after a second failure in a row
  // the user is asked whether to close without saving, and true is returned when they agree.
  bool FormClose();

  // The editor's text as it would be written.
  std::string TextBytes() const;

  // The problems listed below the text, one line each; empty when none.
  QString ProblemText() const;
  // The 1-based lines of the text marked as wrong.
  QList<int> MarkedLines() const;

  // 恢复默认: the shipped settings replace the text (written only by 保存).
  void RestoreDefaults();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // 保存 when the checks pass and the file is written (or the user agrees to close without it).
  void SaveAndClose();
  void MarkProblems(const std::vector<int>& lines, const QStringList& reasons);

  // The controls; tests find them by their objectName ("bsSkinButtonOpen" for 保存,
  // "ButtonCancel", "ButtonDefaults", "cxMemoPara", "ProblemLabel").
  QPushButton* saveButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* defaultsButton_ = nullptr;
  QPlainTextEdit* textEdit_ = nullptr;
  QLabel* problemLabel_ = nullptr;
  QList<int> markedLines_;

  QString path_;
  QString savePath_;
  Dialogs& dialogs_;
  bool shown_ = false;
  int failedWrites_ = 0;
};

}  // namespace ui
