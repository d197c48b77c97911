/*
 * Builds the left pane: a collapsible tree of the file system that shows folders and .LRM files, a
 * label for the open form's name, and a context menu of folder commands. Apart from the roster,
 * double-clicks and menu commands do not do the work here; they emit signals carrying a path, a
 * folder or a list of forms. Reveal selects a path now and remembers it until the folder that
 * contains it has loaded, because the model fills in the background. Any user browsing cancels a
 * reveal still waiting. The roster command lists a folder's forms, asks for a file name and
 * encoding, writes xlsx or csv, and reports what happened.
 */
#include "editor/mainwindow/folder_pane.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

#include "core/clock.h"
#include "editor/error_guard.h"
#include "export/roster_export.h"
#include "form/roster/form_folder.h"
#include "form/roster/roster_table.h"
#include "report/model/local_path.h"

namespace ui {

namespace {

// Calls `onUserInput` when the user clicks, types or turns the wheel in the watched widget.
class UserInputWatcher : public QObject {
 public:
  UserInputWatcher(QObject* parent, std::function<void()> onUserInput)
      : QObject(parent), onUserInput_(std::move(onUserInput)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::KeyPress:
      case QEvent::Wheel:
        onUserInput_();
        break;
      default:
        break;
    }
    // The event is never consumed, so the tree still receives it.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onUserInput_;
};


struct RosterFormat {
  const char* filter;
  const char* extension;
};
// RosterExtension compares the dialog's selected filter with these filter strings character for
// character.
const RosterFormat kRosterFormats[] = {
    {"Excel 工作簿 (*.xlsx)", "xlsx"},
    {"CSV 文件（逗号分隔） (*.csv)", "csv"},
};

QString RosterFilters() {
  QStringList filters;
  for (const RosterFormat& f : kRosterFormats) filters << QString::fromUtf8(f.filter);
  // ";;" separates the filters in a Qt file dialog filter string.
  return filters.join(QStringLiteral(";;"));
}

// The extension of a roster file named `path` ("xlsx" or "csv"), adding the one of the filter
// chosen to a name given without any; empty for any other extension.
QString RosterExtension(QString& path, const QString& selectedFilter) {
  // "a.XLSX" gives "xlsx" and "a.txt" gives empty. "a" with the CSV filter chosen becomes "a.csv",
  // and the path is changed in place.
  const QString suffix = QFileInfo(path).suffix().toLower();
  for (const RosterFormat& f : kRosterFormats) {
    if (suffix == QLatin1String(f.extension)) return suffix;
  }
  if (!suffix.isEmpty()) return QString();
  for (const RosterFormat& f : kRosterFormats) {
    if (selectedFilter == QString::fromUtf8(f.filter)) {
      path += QLatin1Char('.') + QLatin1String(f.extension);
      return QLatin1String(f.extension);
    }
  }
  return QString();
}

// At most `limit` lines of `lines`, and how many more there are.
QString FirstLines(const QStringList& lines, int limit) {
  QString text = lines.mid(0, limit).join(QLatin1Char('\n'));
  // 13 lines with a limit of 10 give the first 10 lines and then a line counting 3 more.
  if (lines.size() > limit) text += QStringLiteral("\n……另有 %1 项").arg(lines.size() - limit);
  return text;
}

// The message after a roster was written: where, how many forms, which could not be read and
// which dates were listed as written.
QString RosterReport(const QString& path, const report::RosterTable& table, const QStringList& cutCells) {
  QString text = QStringLiteral("花名册已写入 %1\n共列出 %2 份任免审批表。")
                     .arg(QDir::toNativeSeparators(path))
                     .arg(table.Rows.size());
  // The failures and the warnings are each listed only when there are any.
  if (!table.Failures.isEmpty()) {
    text += QStringLiteral("\n\n其中 %1 份无法读取（在表中保留一行，姓名栏写明原因）：\n%2")
                .arg(table.Failures.size())
                .arg(FirstLines(table.Failures, 10));
  }
  if (!table.Warnings.isEmpty()) {
    text += QStringLiteral("\n\n以下日期不是年月，按原样列出：\n%1").arg(FirstLines(table.Warnings, 10));
  }
  if (!cutCells.isEmpty()) text += QStringLiteral("\n\n以下栏目太长，已截断：\n%1").arg(FirstLines(cutCells, 10));
  return text;
}


}  // namespace

FolderPane::FolderPane(Dialogs& dialogs, QWidget* parent) : QFrame(parent), dialogs_(&dialogs) {
  setObjectName(QStringLiteral("bsSkinExPanel1"));
  setFrameShape(QFrame::StyledPanel);
  setMinimumWidth(kClosedWidth);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);

  auto* captionBar = new QHBoxLayout();
  auto* caption = new QLabel(QStringLiteral("选择报表"), this);
  caption->setObjectName(QStringLiteral("bsSkinExPanel1Caption"));
  auto* collapse = new QToolButton(this);
  collapse->setObjectName(QStringLiteral("bsSkinExPanel1Roll"));
  collapse->setArrowType(Qt::LeftArrow);
  collapse->setAutoRaise(true);
  collapse->setFocusPolicy(Qt::NoFocus);
  captionBar->addWidget(caption, 1);
  captionBar->addWidget(collapse);
  layout->addLayout(captionBar);

  auto* strip = new QFrame(this);
  strip->setObjectName(QStringLiteral("bsSkinPanelName"));
  strip->setFrameShape(QFrame::StyledPanel);
  auto* stripLayout = new QHBoxLayout(strip);
  stripLayout->setContentsMargins(4, 4, 4, 4);
  fileNameLabel_ = new QLabel(strip);
  fileNameLabel_->setObjectName(QStringLiteral("cxLabelName"));
  QFont font(QStringLiteral("宋体"));
  font.setPixelSize(19);
  fileNameLabel_->setFont(font);
  fileNameLabel_->setStyleSheet(QStringLiteral("color: blue;"));
  fileNameLabel_->setMinimumHeight(26);
  stripLayout->addWidget(fileNameLabel_);
  layout->addWidget(strip);

  model_ = new QFileSystemModel(this);
  model_->setObjectName(QStringLiteral("JamShellModel"));
  // AllDirs lists folders whatever the name filters are; the name filters apply to files only.
  model_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setNameFilters({QStringLiteral("*.LRM")});  // no QDir::CaseSensitive: any case
  // With disabling turned off, files that do not match are hidden, not shown greyed out.
  model_->setNameFilterDisables(false);
  model_->setRootPath(QDir::rootPath());
  tree_ = new QTreeView(this);
  tree_->setObjectName(QStringLiteral("JamShellTree1"));
  tree_->setModel(model_);
  // Only the name column stays visible.
  for (int c = 1; c < model_->columnCount(); ++c) tree_->hideColumn(c);
  tree_->setHeaderHidden(true);
  tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);  // several forms for 打印正反面
  tree_->setRootIndex(model_->index(QDir::rootPath()));
  tree_->expand(model_->index(QDir::homePath()));
  // Reveal selects the home folder once the model has loaded it.
  Reveal(QDir::homePath());
  layout->addWidget(tree_, 1);

  connect(collapse, &QToolButton::clicked, this, [this, collapse, caption, strip] {
    // Takes the tree's visibility as open or closed, then switches the tree, name strip and
    // caption the other way.
    const bool open = tree_->isVisible();
    tree_->setVisible(!open);
    strip->setVisible(!open);
    caption->setVisible(!open);
    collapse->setArrowType(open ? Qt::RightArrow : Qt::LeftArrow);
    // Closed, the pane cannot grow past kClosedWidth; opened, it has no maximum again.
    setMaximumWidth(open ? kClosedWidth : QWIDGETSIZE_MAX);
    if (auto* splitter = qobject_cast<QSplitter*>(parentWidget())) {
      QList<int> sizes = splitter->sizes();
      // The two panes keep their combined width. For sizes of 300 and 900, closing gives
      // kClosedWidth and 1200 - kClosedWidth.
      const int total = sizes.value(0) + sizes.value(1);
      const int left = open ? kClosedWidth : kOpenWidth;
      splitter->setSizes({left, total - left});
    }
  });
  connect(tree_, &QTreeView::doubleClicked, this, [this] { DoubleClicked(); });
  ConnectBrowsing();
  BuildMenu();
}

void FolderPane::SetFileNameText(const QString& text) { fileNameLabel_->setText(text); }

void FolderPane::DoubleClicked() {
  const QModelIndex index = tree_->currentIndex();
  if (!index.isValid() || model_->isDir(index)) return;
  const QString path = model_->filePath(index);
  // The check ignores case, so ".lrm" and ".Lrm" also open.
  if (path.right(4).toUpper() != QStringLiteral(".LRM")) return;
  emit openRequested(path);
}

// ------------------------------------------------------------------------------ following a form

void FolderPane::ConnectBrowsing() {
  // A folder of the pending path loaded: the rows above it may have moved it, so it is shown again.
  connect(model_, &QFileSystemModel::directoryLoaded, this,
          [this](const QString& folder) { ShowPendingReveal(folder); });
  // What the user does in the tree wins over a reveal still waiting for its folder.
  const auto browsing = [this] { pendingReveal_.clear(); };
  connect(tree_, &QTreeView::expanded, this, browsing);
  connect(tree_, &QTreeView::collapsed, this, browsing);
  connect(tree_, &QTreeView::clicked, this, browsing);
  connect(tree_->verticalScrollBar(), &QScrollBar::actionTriggered, this, browsing);
  // Mouse and wheel events go to the viewport and key events to the tree, so the watcher is
  // installed on both.
  auto* watcher = new UserInputWatcher(tree_, browsing);
  tree_->installEventFilter(watcher);
  tree_->viewport()->installEventFilter(watcher);
}

void FolderPane::Reveal(const QString& path) {
  // A clean absolute path, so that it matches the folder paths reported by directoryLoaded.
  const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  const QModelIndex index = model_->index(absolute);
  // The index can be invalid while the folder is still loading. In that case only the pending
  // reveal below takes effect.
  if (index.isValid()) {
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
  }
  // Kept even when the index was found, because folders loading above it can move the row out of
  // view.
  pendingReveal_ = absolute;
}

void FolderPane::ShowPendingReveal(const QString& loadedFolder) {
  if (pendingReveal_.isEmpty()) return;
  const QString folder = QFileInfo(pendingReveal_).absolutePath();
  // Only the loading of the folder that directly contains the path shows it.
  if (QDir::cleanPath(loadedFolder) != folder) return;
  const QModelIndex index = model_->index(pendingReveal_);
  // Cleared before the index is checked, so each reveal gets a single retry.
  pendingReveal_.clear();
  if (!index.isValid()) return;
  tree_->setCurrentIndex(index);
  tree_->scrollTo(index);
}

// ------------------------------------------------------------------------------ the folder's commands

void FolderPane::BuildMenu() {
  rosterAction_ = new QAction(QStringLiteral("生成花名册…"), this);
  rosterAction_->setObjectName(QStringLiteral("actionRoster"));
  rosterAction_->setToolTip(QStringLiteral("把此文件夹（含子文件夹）中的全部任免审批表列成一张花名册"));
  connect(rosterAction_, &QAction::triggered, this,
          [this] { RunGuarded(*dialogs_, window(), [this] { WriteRosterOfFolder(); }); });
  checkAction_ = new QAction(QStringLiteral("检查表格"), this);
  checkAction_->setObjectName(QStringLiteral("actionCheckForms"));
  checkAction_->setToolTip(QStringLiteral("检查此文件夹（含子文件夹）中的全部任免审批表打印前的问题"));
  connect(checkAction_, &QAction::triggered, this, [this] {
    // The check command needs a current folder; a current file gives the message instead.
    const QString folder = SelectedFolder();
    if (folder.isEmpty()) {
      dialogs_->ShowInfo(window(), QStringLiteral("请先在左侧选中一个文件夹。"));
      return;
    }
    emit checkRequested(folder);
  });
  // 打印正反面 and 导出 PDF go through the forms the selection stands for.
  const auto roundAction = [this](const char* name, const char* caption, const char* tip,
                                  void (FolderPane::*request)(const QStringList&)) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(QString::fromUtf8(tip));
    connect(action, &QAction::triggered, this, [this, request] {
      RunGuarded(*dialogs_, window(), [this, request] {
        const QStringList forms = SelectedForms();
        if (forms.isEmpty()) {
          dialogs_->ShowInfo(window(), QStringLiteral("选中的位置没有任免审批表（.LRM 文件）。"));
          return;
        }
        // request is a pointer to one of the pane's own signals, called on this.
        emit(this->*request)(forms);
      });
    });
    return action;
  };
  printAction_ = roundAction("actionPrintRound", "打印正反面…", "把选中的表格（文件夹即其中全部表格）逐份打印正反面",
                             &FolderPane::printRoundRequested);
  exportAction_ = roundAction("actionExportRound", "导出 PDF…", "把选中的表格（文件夹即其中全部表格）导出为一个 PDF 文件，每人一个书签",
                              &FolderPane::exportRoundRequested);
  exportEachAction_ = roundAction("actionExportEach", "逐份导出 PDF…", "把选中的表格（文件夹即其中全部表格）逐份导出到一个文件夹，每份表格一个 PDF 文件",
                                  &FolderPane::exportEachRequested);
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowMenu(at); });
}

void FolderPane::ShowMenu(const QPoint& at) {
  const QModelIndex index = tree_->indexAt(at);
  if (!index.isValid()) return;
  // A click on an item of a selection of several keeps the selection (for 打印正反面); elsewhere it
  // selects that item alone.
  if (tree_->selectionModel()->isSelected(index)) {
    // NoUpdate moves the current index without touching the selection.
    tree_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  } else {
    tree_->setCurrentIndex(index);
  }
  // The roster and check commands need a folder. The print and export commands are always enabled,
  // because SelectedForms covers both folders and files.
  rosterAction_->setEnabled(model_->isDir(index));
  checkAction_->setEnabled(model_->isDir(index));
  QMenu menu(tree_);
  menu.setObjectName(QStringLiteral("FolderMenu"));
  menu.addAction(rosterAction_);
  menu.addAction(checkAction_);
  menu.addAction(printAction_);
  menu.addAction(exportAction_);
  menu.addAction(exportEachAction_);
  // exec blocks until the menu closes, so the menu can live on the stack.
  menu.exec(tree_->viewport()->mapToGlobal(at));
}

QString FolderPane::SelectedFolder() const {
  const QModelIndex index = tree_->currentIndex();
  return index.isValid() && model_->isDir(index) ? model_->filePath(index) : QString();
}

QStringList FolderPane::SelectedForms() const {
  QModelIndexList selected = tree_->selectionModel()->selectedRows();
  // With no selected rows, the current item stands for the selection.
  if (selected.isEmpty() && tree_->currentIndex().isValid()) selected << tree_->currentIndex();
  // The tree's order is the order the items are shown in, top to bottom.
  std::sort(selected.begin(), selected.end(), [this](const QModelIndex& a, const QModelIndex& b) {
    // Sorting by vertical position follows the order shown on screen, whichever order the items
    // were selected in.
    return tree_->visualRect(a).top() < tree_->visualRect(b).top();
  });
  QStringList forms;
  // A form is listed once even when both it and its folder are selected.
  const auto add = [&forms](const QString& path) {
    if (!forms.contains(path)) forms << path;
  };
  for (const QModelIndex& index : selected) {
    const QString path = model_->filePath(index);
    if (model_->isDir(index)) {
      for (const report::FormFile& form : report::ListFormFolder(report::LocalPath(path)).Forms) {
        add(report::FromLocalPath(form.Path));
      }
    } else if (path.endsWith(QStringLiteral(".lrm"), Qt::CaseInsensitive)) {
      add(path);
    }
  }
  return forms;
}

void FolderPane::WriteRosterOfFolder() {
  const QString folder = SelectedFolder();
  if (folder.isEmpty()) {
    dialogs_->ShowInfo(window(), QStringLiteral("请先在左侧选中一个文件夹。"));
    return;
  }
  // Checked before the file dialog, so an empty folder asks nothing.
  if (report::ListFormFolder(report::LocalPath(folder)).Forms.empty()) {
    dialogs_->ShowInfo(window(), QStringLiteral("文件夹 %1 中没有任免审批表（.LRM 文件），未生成花名册。")
                                  .arg(QDir::toNativeSeparators(folder)));
    return;
  }
  QString selected;
  const QString suggested = QDir(folder).dirName() + QStringLiteral(" 花名册.xlsx");
  QString path = dialogs_->ChooseExportFile(window(), RosterFilters(), &selected, QStringLiteral("生成花名册"), suggested);
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return;
  const QString extension = RosterExtension(path, selected);
  if (extension.isEmpty()) {
    dialogs_->ShowError(window(), QStringLiteral("无法识别的花名册格式：%1\n请使用 .xlsx 或 .csv 文件名。").arg(path));
    return;
  }
  // A CSV roster is written in the encoding the clerk chooses, as the CSV export is.
  report::CsvEncoding encoding = report::CsvEncoding::Utf8;
  if (extension == QLatin1String("csv")) {
    const int choice = dialogs_->ChooseOne(window(), QStringLiteral("生成花名册"), QStringLiteral("文字编码："),
                                           {QStringLiteral("UTF-8（通用）"), QStringLiteral("GBK（简体中文 Windows 程序）")});
    // A negative choice means the encoding dialog was cancelled; nothing is written.
    if (choice < 0) return;
    // Choice 1 is the second option, GBK; everything else is UTF-8.
    encoding = choice == 1 ? report::CsvEncoding::Gbk : report::CsvEncoding::Utf8;
  }
  const report::RosterTable table = report::BuildRosterTable(folder, rp::Today());
  const report::RosterSheet sheet{QStringLiteral("花名册"), report::RosterHeader(), table.Rows, table.UnreadRows};
  QStringList cutCells;
  if (extension == QLatin1String("csv")) {
    report::ExportRosterCsv(sheet, path, encoding);
  } else {
    // Only the xlsx export reports cells cut short; a CSV roster gives none.
    cutCells = report::ExportRosterXlsx(sheet, path);
  }
  const QString message = RosterReport(path, table, cutCells);
  // One failed form is enough to show the same report as an error instead of information.
  if (table.Failures.isEmpty()) {
    dialogs_->ShowInfo(window(), message);
  } else {
    dialogs_->ShowError(window(), message);
  }
}

}  // namespace ui
