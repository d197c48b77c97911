#include "editor/mainwindow/check_panel.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "form/check/form_check.h"
#include "form/roster/form_folder.h"
#include "report/model/gbk_text.h"
#include "report/model/local_path.h"

namespace ui {

namespace {

enum Column { kFile, kName, kCaption, kMessage };
constexpr int kPathRole = Qt::UserRole;
constexpr int kFieldRole = Qt::UserRole + 1;

// What is wrong, without the caption that begins the message when the caption has its own column.
QString MessageAfterCaption(const std::string& caption, const std::string& message) {
  const std::string prefix = caption + "：";
  const bool begins = !caption.empty() && message.compare(0, prefix.size(), prefix) == 0;
  return QString::fromUtf8(begins ? message.substr(prefix.size()) : message);
}

}  // namespace

CheckPanel::CheckPanel(QWidget* parent) : QDockWidget(QStringLiteral("检查表格"), parent) {
  setObjectName(QStringLiteral("CheckPanel"));
  setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);
  summary_ = new QLabel(body);
  summary_->setObjectName(QStringLiteral("CheckSummary"));
  list_ = new QTreeWidget(body);
  list_->setObjectName(QStringLiteral("CheckList"));
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setHeaderLabels({QStringLiteral("文件"), QStringLiteral("姓名"), QStringLiteral("栏目"), QStringLiteral("问题")});
  list_->header()->setStretchLastSection(true);
  list_->setToolTip(QStringLiteral("双击一行，打开这份表格并转到这一栏目"));
  layout->addWidget(summary_);
  layout->addWidget(list_, 1);
  setWidget(body);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { RowDoubleClicked(item); });
}

void CheckPanel::AddRow(const QString& path, const QString& file, const QString& name, const std::string& field,
                        const std::string& caption, const std::string& message) {
  auto* item = new QTreeWidgetItem(list_);
  item->setText(kFile, file);
  item->setText(kName, name);
  item->setText(kCaption, QString::fromUtf8(caption));
  item->setText(kMessage, MessageAfterCaption(caption, message));
  item->setToolTip(kMessage, QString::fromUtf8(message));
  item->setData(kFile, kPathRole, path);
  item->setData(kFile, kFieldRole, QString::fromStdString(field));
}

void CheckPanel::CheckFolder(const QString& folder, report::FormChecker& checker) {
  const std::string local = report::LocalPath(folder);
  const report::FormFolderListing listing = report::ListFormFolder(local);
  list_->clear();
  const int count = static_cast<int>(listing.Forms.size());
  if (count == 0) {
    summary_->setText(QStringLiteral("文件夹 %1 中没有任免审批表（.LRM 文件）。").arg(QDir::toNativeSeparators(folder)));
    return;
  }
  // Shown only when the check takes a while; cancelled between two forms.
  QProgressDialog progress(QStringLiteral("正在检查表格…"), QStringLiteral("取消"), 0, count, window());
  progress.setWindowTitle(QStringLiteral("检查表格"));
  progress.setWindowModality(Qt::WindowModal);
  int checked = 0;
  int withProblems = 0;
  for (const report::FormFile& form : listing.Forms) {
    progress.setValue(checked);
    if (progress.wasCanceled()) break;
    const QString path = report::FromLocalPath(form.Path);
    const QString file = report::DisplayPath(form.Relative);
    ++checked;
    if (!form.Failure.empty()) {
      std::string reason = form.Failure;
      for (std::size_t pos; (pos = reason.find('\n')) != std::string::npos;) reason.replace(pos, 1, "：");
      AddRow(path, file, QString(), "", "文件", "文件：" + reason);
      ++withProblems;
      continue;
    }
    const report::CheckedForm result = checker.CheckForm(form.Path);
    const QString name = report::FromGbk(result.Name).trimmed();
    for (const report::FormProblem& p : result.Problems) AddRow(path, file, name, p.Field, p.Caption, p.Message);
    withProblems += !result.Problems.empty();
  }
  const bool cancelled = checked < count;
  progress.setValue(count);
  QString text = QStringLiteral("共检查 %1 份表格，%2 份有问题").arg(checked).arg(withProblems);
  if (cancelled) text += QStringLiteral("（已取消，还有 %1 份未检查）").arg(count - checked);
  summary_->setText(text);
  for (int column : {kFile, kName, kCaption}) list_->resizeColumnToContents(column);
}

void CheckPanel::RowDoubleClicked(QTreeWidgetItem* item) {
  if (!item) return;
  const QString path = item->data(kFile, kPathRole).toString();
  const std::string field = item->data(kFile, kFieldRole).toString().toStdString();
  emit fieldRequested(path, field);
}

}  // namespace ui
