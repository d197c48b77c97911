#pragma once
// The modal dialogs of the main window behind one interface, so that tests answer them from a
// script and nothing waits on a real dialog.

#include <QString>
#include <QStringList>

#include "editor/folder_memory.h"

class QPrinter;
class QWidget;

namespace ui {

struct RoundSummary;

// The answers to the question asked before a form with unsaved changes is left.
enum class SaveAnswer { Save, Discard, Cancel };
// The answers to "the file was changed by someone else since it was opened": 覆盖 / 另存为 / 取消.
enum class ChangedFileAnswer { Overwrite, SaveAs, Cancel };

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A Yes/No question; true for Yes.
  virtual bool AskYesNo(QWidget* parent, const QString& caption, const QString& text) = 0;
  // The question before a form with unsaved changes is left: 保存, 不保存 or 取消. A dialog set
  // that does not override it answers Cancel, so that nothing is lost unasked.
  virtual SaveAnswer AskSaveChanges(QWidget* parent, const QString& text);
  // Asks whether to overwrite a file someone else changed, save under another name or cancel
  // (closing the box cancels). The default answers Cancel.
  virtual ChangedFileAnswer AskChangedFile(QWidget* parent, const QString& text);
  // Asks whether to restore a form kept before the program ended unexpectedly: 恢复 (true) or
  // 丢弃 (false). The default asks it as a yes/no question.
  virtual bool AskRecover(QWidget* parent, const QString& text);
  // Tells that a kept form is damaged and is thrown away: the box offers 丢弃 only. The default
  // shows it as an error.
  virtual void TellDamagedRecovery(QWidget* parent, const QString& text);
  // The open dialog for documents with the given Qt filter list; empty when cancelled.
  virtual QString ChooseFileToOpen(QWidget* parent, const QString& filters) = 0;
  // The save dialog for documents: no filter, no default extension, confirms replacing an
  // existing file; empty when cancelled.
  virtual QString ChooseFileToSave(QWidget* parent) = 0;
  // The open-picture and save-picture dialogs; empty when cancelled. The save dialog adds the
  // extension of the picture type chosen to a name given without one.
  virtual QString ChoosePictureToOpen(QWidget* parent) = 0;
  virtual QString ChoosePictureToSave(QWidget* parent) = 0;
  // The designer's open and save-as dialogs for template files (.fr3). The save dialog starts at
  // `suggested` (the template's own file) when given and adds ".fr3" to a name without an
  // extension. A dialog set that does not override them answers through ChooseFileToOpen and
  // ChooseFileToSave.
  virtual QString ChooseTemplateToOpen(QWidget* parent);
  virtual QString ChooseTemplateToSave(QWidget* parent, const QString& suggested);
  // Tells the dialogs that the file `path` of `kind` was used outside them (a form opened from
  // the folder tree, for one): the next dialog for that kind starts in its folder. Ignored by a
  // dialog set that does not override it.
  virtual void RememberFile(FileKind kind, const QString& path);
  // The print dialog for `printer` (page range 1 to `pageCount`); true when the user confirms,
  // with the printer set up as chosen.
  virtual bool SetUpPrinter(QWidget* parent, QPrinter& printer, int pageCount) = 0;
  // The save dialog of an export with the given Qt filter list; `selectedFilter` (may be null)
  // receives the filter chosen. `caption` titles it (empty: 导出) and `suggestedName` is the file
  // name it offers (empty: none). Confirms replacing an existing file. Empty when cancelled, which
  // is also the answer of a dialog set that does not override it.
  virtual QString ChooseExportFile(QWidget* parent, const QString& filters, QString* selectedFilter,
                                   const QString& caption = QString(), const QString& suggestedName = QString());
  // A folder to write into, titled `caption`, starting in `start` (empty: the export folder last
  // used). Empty when cancelled, which is also the answer of a dialog set that does not override it.
  virtual QString ChooseFolder(QWidget* parent, const QString& caption, const QString& start = QString());
  // A choice of one of `options` (the one at `preset` offered first); its index, or -1 when
  // cancelled, which is also the answer of a dialog set that does not override it.
  virtual int ChooseOne(QWidget* parent, const QString& caption, const QString& text, const QStringList& options,
                        int preset = 0);
  // Message boxes that only inform.
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
  virtual void ShowInfo(QWidget* parent, const QString& text) = 0;
  // The summary at the end of a round of forms. A dialog set that does not override it shows the
  // summary's text through ShowError when the round failed or names forms left out, else through
  // ShowInfo.
  virtual void ShowRoundSummary(QWidget* parent, const RoundSummary& summary);
};

// The Qt filter list of template files.
QString TemplateFilters();

// The real dialogs: QMessageBox and QFileDialog. Each file dialog starts in the folder last used
// for its kind of file (kept by a FolderMemory, between runs), else in the user's home folder.
class QtDialogs : public Dialogs {
 public:
  // `settingsFile` as for FolderMemory: empty means the user's own.
  explicit QtDialogs(const QString& settingsFile = QString());

  bool AskYesNo(QWidget* parent, const QString& caption, const QString& text) override;
  SaveAnswer AskSaveChanges(QWidget* parent, const QString& text) override;
  ChangedFileAnswer AskChangedFile(QWidget* parent, const QString& text) override;
  bool AskRecover(QWidget* parent, const QString& text) override;
  void TellDamagedRecovery(QWidget* parent, const QString& text) override;
  QString ChooseFileToOpen(QWidget* parent, const QString& filters) override;
  QString ChooseFileToSave(QWidget* parent) override;
  QString ChoosePictureToOpen(QWidget* parent) override;
  QString ChoosePictureToSave(QWidget* parent) override;
  bool SetUpPrinter(QWidget* parent, QPrinter& printer, int pageCount) override;
  QString ChooseTemplateToOpen(QWidget* parent) override;
  QString ChooseTemplateToSave(QWidget* parent, const QString& suggested) override;
  void RememberFile(FileKind kind, const QString& path) override;
  QString ChooseExportFile(QWidget* parent, const QString& filters, QString* selectedFilter,
                           const QString& caption = QString(), const QString& suggestedName = QString()) override;
  QString ChooseFolder(QWidget* parent, const QString& caption, const QString& start = QString()) override;
  int ChooseOne(QWidget* parent, const QString& caption, const QString& text, const QStringList& options,
                int preset = 0) override;
  void ShowError(QWidget* parent, const QString& text) override;
  void ShowInfo(QWidget* parent, const QString& text) override;
  void ShowRoundSummary(QWidget* parent, const RoundSummary& summary) override;

  const FolderMemory& Folders() const { return folders_; }

 private:
  // The folder a dialog for `kind` starts in.
  QString StartFolder(FileKind kind) const;

  FolderMemory folders_;
};

// The captions of error and information boxes.
QString ErrorCaption();
QString MessageCaption();

}  // namespace ui
