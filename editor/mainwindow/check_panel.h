#pragma once
// The 检查表格 panel, docked at the bottom of the main window: the forms of a folder checked as
// `rosterpad-cli check` checks them (report::FormChecker), one row per problem (the form's file,
// 姓名, the field's caption, what is wrong) and a summary line of how many forms were checked and
// how many have problems. Below them, apart, the hints of the filling rules (HintList), one row
// per hint with the rule's name, and their own summary line. A double click on a row asks the
// window to open that form at that field, and at the resume's line for a hint about one
// (fieldRequested); the panel opens nothing itself.

#include <QDockWidget>
#include <QString>
#include <QStringList>

#include <string>

class QLabel;
class QProgressDialog;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {
class FormChecker;
}

namespace ui {

class CheckPanel : public QDockWidget {
  Q_OBJECT
 public:
  explicit CheckPanel(QWidget* parent = nullptr);

  // Checks every form under `folder` (report::ListFormFolder, sub-folders included) with `checker`
  // and lists their problems in place of what was listed. The forms are checked off the window's
  // thread, which goes on handling input; `progress` shows how far the check is, and its 取消
  // stops it: the forms checked so far are listed and the summary says the check was cancelled.
  // A form that cannot be read is a row with the reason. Raises rp::FileError when `folder`
  // cannot be listed (the list stays as it was).
  void CheckFolder(const QString& folder, report::FormChecker& checker, QProgressDialog& progress);

  // The lines naming what of the rules file could not be used (each once), shown with the hints'
  // summary from the next check on.
  void SetRulesFileProblems(const QStringList& problems) { rulesFileProblems_ = problems; }

  QTreeWidget* List() const { return list_; }
  QLabel* Summary() const { return summary_; }
  QTreeWidget* HintList() const { return hintList_; }
  QLabel* HintSummary() const { return hintSummary_; }

 signals:
  // The user double-clicked the problem or hint of the form at `path` in the record field `field`
  // (as ForEachRecordText names it; empty for the file, the photo and the family rows as a whole),
  // at the 1-based line `line` of the resume (0: none).
  void fieldRequested(const QString& path, const std::string& field, int line);

 private:
  struct Row {
    QString Path, File, Name;  // the form's path, its name as listed, 姓名
    std::string Field, Caption, Message;
    std::string Rule;  // a hint's rule id; empty for a problem
    int Line = 0;
  };
  void AddRow(const Row& row);
  void RowDoubleClicked(QTreeWidgetItem* item);

  QLabel* summary_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QLabel* hintSummary_ = nullptr;
  QTreeWidget* hintList_ = nullptr;
  QStringList rulesFileProblems_;
};

}  // namespace ui
