#pragma once
// The folder pane on the left of the main window: the caption with its collapse button, the name
// of the form shown, and the folder tree of the .LRM files. The tree starts at the user's home
// folder, follows the form opened last (Reveal) and otherwise stays where the user browsed to.
// Its context menu writes the roster of a folder (生成花名册…) and asks the window to check the
// forms of a folder (检查表格, checkRequested). A double click on a form asks the window to open it
// (openRequested); the pane opens nothing itself.

#include <QFrame>
#include <QString>

class QAction;
class QFileSystemModel;
class QLabel;
class QPoint;
class QTreeView;

namespace ui {

class Dialogs;

class FolderPane : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kOpenWidth = 257;   // the pane's width in the splitter, open
  static constexpr int kClosedWidth = 28;  // and collapsed to its caption button

  // `dialogs` answers the roster command's questions and shows its errors; it must outlive the
  // pane or be replaced through SetDialogs first.
  explicit FolderPane(Dialogs& dialogs, QWidget* parent = nullptr);

  void SetDialogs(Dialogs& dialogs) { dialogs_ = &dialogs; }

  // Shows `path` (a form or a folder) as the tree's current item, scrolled into view, now or once
  // its folder is loaded; the user's own browsing in the tree cancels a reveal not done yet.
  void Reveal(const QString& path);

  // The name shown above the tree (the form's name without its extension; empty: none).
  void SetFileNameText(const QString& text);

  // The tree's current item when it is a folder, else empty.
  QString SelectedFolder() const;

  // The forms the tree's selection stands for, in the tree's order, each once: a selected folder
  // for every form under it (ListFormFolder's order), a selected form for itself.
  QStringList SelectedForms() const;

  // 生成花名册…: every form under SelectedFolder() in one roster (.xlsx or .csv, through the export
  // dialog), then a message of how many forms were listed and which could not be read. A form that
  // cannot be read does not stop the roster; a folder without forms writes nothing. Raises what
  // writing the file raises.
  void WriteRosterOfFolder();

  QTreeView* Tree() const { return tree_; }
  QFileSystemModel* Model() const { return model_; }

 signals:
  // The user double-clicked the form at `path` (a file ending in .LRM, any case).
  void openRequested(const QString& path);
  // The user chose 检查表格 on the folder `folder`: every form under it is to be checked.
  void checkRequested(const QString& folder);
  // The user chose 打印正反面 on the forms `forms` (paths, in the tree's order; SelectedForms).
  void printRoundRequested(const QStringList& forms);
  // The user chose 导出 PDF on the forms `forms` (as for printRoundRequested).
  void exportRoundRequested(const QStringList& forms);
  // 逐份导出 PDF on the selection: one PDF per form into a folder.
  void exportEachRequested(const QStringList& forms);

 private:
  void ConnectBrowsing();
  void ShowPendingReveal(const QString& loadedFolder);
  void BuildMenu();
  void ShowMenu(const QPoint& at);
  void DoubleClicked();

  Dialogs* dialogs_;
  QLabel* fileNameLabel_ = nullptr;
  QTreeView* tree_ = nullptr;
  QFileSystemModel* model_ = nullptr;
  QAction* rosterAction_ = nullptr;
  QAction* checkAction_ = nullptr;
  QAction* printAction_ = nullptr;
  QAction* exportAction_ = nullptr;
  QAction* exportEachAction_ = nullptr;
  QString pendingReveal_;
};

}  // namespace ui
