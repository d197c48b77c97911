// The folder tree's context menu and its command 生成花名册…: the roster of every form under the
// chosen folder, written by the same code as `rosterpad-cli roster`, to a file the user names.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMenu>
#include <QTreeView>

#include "core/clock.h"
#include "editor/mainwindow/main_form.h"
#include "export/roster_export.h"
#include "form/roster/form_folder.h"
#include "form/roster/roster_table.h"
#include "report/model/local_path.h"

namespace ui {

namespace {

struct RosterFormat {
  const char* filter;
  const char* extension;
};
const RosterFormat kRosterFormats[] = {
    {"Excel 工作簿 (*.xlsx)", "xlsx"},
    {"CSV 文件（逗号分隔） (*.csv)", "csv"},
};

QString RosterFilters() {
  QStringList filters;
  for (const RosterFormat& f : kRosterFormats) filters << QString::fromUtf8(f.filter);
  return filters.join(QStringLiteral(";;"));
}

// The extension of a roster file named `path` ("xlsx" or "csv"), adding the one of the filter
// chosen to a name given without any; empty for any other extension.
QString RosterExtension(QString& path, const QString& selectedFilter) {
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
  if (lines.size() > limit) text += QStringLiteral("\n……另有 %1 项").arg(lines.size() - limit);
  return text;
}

// The message after a roster was written: where, how many forms, which could not be read and
// which dates were listed as written.
QString RosterReport(const QString& path, const report::RosterTable& table) {
  QString text = QStringLiteral("花名册已写入 %1\n共列出 %2 份任免审批表。")
                     .arg(QDir::toNativeSeparators(path))
                     .arg(table.Rows.size());
  if (!table.Failures.isEmpty()) {
    text += QStringLiteral("\n\n其中 %1 份无法读取（在表中保留一行，姓名栏写明原因）：\n%2")
                .arg(table.Failures.size())
                .arg(FirstLines(table.Failures, 10));
  }
  if (!table.Warnings.isEmpty()) {
    text += QStringLiteral("\n\n以下日期不是年月，按原样列出：\n%1").arg(FirstLines(table.Warnings, 10));
  }
  return text;
}

}  // namespace

void TMainForm::BuildFolderMenu() {
  rosterAction_ = new QAction(QStringLiteral("生成花名册…"), this);
  rosterAction_->setObjectName(QStringLiteral("actionRoster"));
  rosterAction_->setToolTip(QStringLiteral("把此文件夹（含子文件夹）中的全部任免审批表列成一张花名册"));
  connect(rosterAction_, &QAction::triggered, this, [this] { Guard([this] { WriteRosterOfFolder(); }); });
  folderTree_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(folderTree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowFolderMenu(at); });
}

void TMainForm::ShowFolderMenu(const QPoint& at) {
  const QModelIndex index = folderTree_->indexAt(at);
  if (!index.isValid()) return;
  folderTree_->setCurrentIndex(index);
  rosterAction_->setEnabled(folderModel_->isDir(index));
  QMenu menu(folderTree_);
  menu.setObjectName(QStringLiteral("FolderMenu"));
  menu.addAction(rosterAction_);
  menu.exec(folderTree_->viewport()->mapToGlobal(at));
}

QString TMainForm::SelectedFolder() const {
  const QModelIndex index = folderTree_->currentIndex();
  return index.isValid() && folderModel_->isDir(index) ? folderModel_->filePath(index) : QString();
}

void TMainForm::WriteRosterOfFolder() {
  const QString folder = SelectedFolder();
  if (folder.isEmpty()) {
    dialogs_->ShowInfo(this, QStringLiteral("请先在左侧选中一个文件夹。"));
    return;
  }
  if (report::ListFormFolder(report::LocalPath(folder)).Forms.empty()) {
    dialogs_->ShowInfo(this, QStringLiteral("文件夹 %1 中没有任免审批表（.LRM 文件），未生成花名册。")
                                  .arg(QDir::toNativeSeparators(folder)));
    return;
  }
  QString selected;
  QString path = dialogs_->ChooseExportFile(this, RosterFilters(), &selected);
  if (path.isEmpty()) return;
  const QString extension = RosterExtension(path, selected);
  if (extension.isEmpty()) {
    dialogs_->ShowError(this, QStringLiteral("无法识别的花名册格式：%1\n请使用 .xlsx 或 .csv 文件名。").arg(path));
    return;
  }
  const report::RosterTable table = report::BuildRosterTable(folder, rp::Today());
  const report::RosterSheet sheet{QStringLiteral("花名册"), report::RosterHeader(), table.Rows};
  if (extension == QLatin1String("csv")) {
    report::ExportRosterCsv(sheet, path, report::CsvEncoding::Utf8);
  } else {
    report::ExportRosterXlsx(sheet, path);
  }
  const QString message = RosterReport(path, table);
  if (table.Failures.isEmpty()) {
    dialogs_->ShowInfo(this, message);
  } else {
    dialogs_->ShowError(this, message);
  }
}

}  // namespace ui
