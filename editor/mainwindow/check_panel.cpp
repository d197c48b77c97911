/*
 * Fills the check panel's two lists from a folder of forms. CheckFolder lists the folder, then
 * checks each form on a worker thread through RunRoundOffThread. Each form's rows are posted back
 * to the panel's thread, where AddRow sends a row with a rule id to the hint list and any other
 * row to the problem list. Counters shared with the worker are atomics, and the summaries are
 * written only after the pending rows have been delivered. A double click reads back the path,
 * field and line that AddRow stored in the row's first column and emits them.
 */
#include "editor/mainwindow/check_panel.h"

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <atomic>
#include <utility>
#include <vector>

#include "editor/mainwindow/round_thread.h"
#include "form/check/form_check.h"
#include "form/roster/form_folder.h"
#include "report/model/gbk_text.h"
#include "report/model/local_path.h"

namespace ui {

namespace {

// Both lists keep their hidden data on column 0, which kFile and kHintFile both name.
enum Column { kFile, kName, kCaption, kMessage };
enum HintColumn { kHintFile, kHintName, kHintCaption, kHintRule, kHintMessage };
constexpr int kPathRole = Qt::UserRole;
constexpr int kFieldRole = Qt::UserRole + 1;
// Only hint rows store a line; problem rows read it back as 0, since an unset QVariant converts to
// 0.
constexpr int kLineRole = Qt::UserRole + 2;

// What is wrong, without the caption that begins the message when the caption has its own column.
QString MessageAfterCaption(const std::string& caption, const std::string& message) {
  // The separator is the full-width colon the messages use. Example: caption "姓名" and message
  // "姓名：不能为空" give "不能为空".
  const std::string prefix = caption + "：";
  // An empty caption, or a message that does not start with it, leaves the message whole.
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
  hintSummary_ = new QLabel(body);
  hintSummary_->setObjectName(QStringLiteral("CheckHintSummary"));
  hintSummary_->setWordWrap(true);
  hintList_ = new QTreeWidget(body);
  hintList_->setObjectName(QStringLiteral("CheckHintList"));
  hintList_->setRootIsDecorated(false);
  hintList_->setUniformRowHeights(true);
  hintList_->setHeaderLabels({QStringLiteral("文件"), QStringLiteral("姓名"), QStringLiteral("栏目"),
                              QStringLiteral("填表规则"), QStringLiteral("提示")});
  hintList_->header()->setStretchLastSection(true);
  hintList_->setToolTip(QStringLiteral("双击一行，打开这份表格并转到这一栏目（简历转到这一行）"));
  // The print problems above, the rules' hints below; the clerk may move the line between them.
  auto* split = new QSplitter(Qt::Vertical, body);
  split->setObjectName(QStringLiteral("CheckSplit"));
  auto* problems = new QWidget(split);
  auto* problemsLayout = new QVBoxLayout(problems);
  problemsLayout->setContentsMargins(0, 0, 0, 0);
  problemsLayout->addWidget(summary_);
  problemsLayout->addWidget(list_, 1);
  auto* hints = new QWidget(split);
  auto* hintsLayout = new QVBoxLayout(hints);
  hintsLayout->setContentsMargins(0, 0, 0, 0);
  hintsLayout->addWidget(hintSummary_);
  hintsLayout->addWidget(hintList_, 1);
  split->addWidget(problems);
  split->addWidget(hints);
  split->setChildrenCollapsible(false);
  layout->addWidget(split, 1);
  setWidget(body);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { RowDoubleClicked(item); });
  connect(hintList_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { RowDoubleClicked(item); });
}

void CheckPanel::AddRow(const Row& row) {
  // A non-empty rule id marks a hint; such a row goes only to the hint list.
  if (!row.Rule.empty()) {
    auto* item = new QTreeWidgetItem(hintList_);
    item->setText(kHintFile, row.File);
    item->setText(kHintName, row.Name);
    item->setText(kHintCaption, QString::fromUtf8(row.Caption));
    item->setText(kHintRule, QString::fromStdString(report::RuleName(row.Rule)));
    item->setText(kHintMessage, MessageAfterCaption(row.Caption, row.Message));
    // The tooltip keeps the full message, caption included.
    item->setToolTip(kHintMessage, QString::fromUtf8(row.Message));
    item->setData(kFile, kPathRole, row.Path);
    item->setData(kFile, kFieldRole, QString::fromStdString(row.Field));
    item->setData(kFile, kLineRole, row.Line);
    return;
  }
  auto* item = new QTreeWidgetItem(list_);
  item->setText(kFile, row.File);
  item->setText(kName, row.Name);
  item->setText(kCaption, QString::fromUtf8(row.Caption));
  item->setText(kMessage, MessageAfterCaption(row.Caption, row.Message));
  item->setToolTip(kMessage, QString::fromUtf8(row.Message));
  item->setData(kFile, kPathRole, row.Path);
  item->setData(kFile, kFieldRole, QString::fromStdString(row.Field));
}

void CheckPanel::CheckFolder(const QString& folder, report::FormChecker& checker, QProgressDialog& progress) {
  // Listing comes before the lists are cleared, so a listing that raises leaves the shown rows
  // untouched.
  const std::string local = report::LocalPath(folder);
  const report::FormFolderListing listing = report::ListFormFolder(local);
  list_->clear();
  hintList_->clear();
  hintSummary_->clear();
  const int count = static_cast<int>(listing.Forms.size());
  // With no forms, only the summary changes and no progress round is started.
  if (count == 0) {
    summary_->setText(QStringLiteral("文件夹 %1 中没有任免审批表（.LRM 文件）。").arg(QDir::toNativeSeparators(folder)));
    return;
  }
  summary_->setText(QStringLiteral("正在检查 %1 份表格…").arg(count));
  // The forms are checked off the window's thread; each form's rows are added here as it is done.
  std::atomic<int> withProblems{0}, withHints{0}, hintCount{0};
  const RoundProgress went = RunRoundOffThread(
      progress, count,
      [&](int i) {
        return QStringLiteral("第 %1 份，共 %2 份：%3").arg(i + 1).arg(count).arg(report::DisplayPath(listing.Forms[i].Relative));
      },
      [&](int i) {
        const report::FormFile& form = listing.Forms[i];
        std::vector<Row> rows;
        const QString path = report::FromLocalPath(form.Path);
        const QString file = report::DisplayPath(form.Relative);
        if (!form.Failure.empty()) {
          std::string reason = form.Failure;
          // Newlines become "：" so a multi-line reason fits one row.
          for (std::size_t pos; (pos = reason.find('\n')) != std::string::npos;) reason.replace(pos, 1, "：");
          // Caption "文件" and a message beginning "文件：" let MessageAfterCaption show only the
          // reason in the problem column.
          rows.push_back({path, file, QString(), "", "文件", "文件：" + reason, "", 0});
        } else {
          const report::CheckedForm result = checker.CheckForm(form.Path);
          const QString name = report::FromGbk(result.Name).trimmed();
          for (const report::FormProblem& p : result.Problems) rows.push_back({path, file, name, p.Field, p.Caption, p.Message, "", 0});
          // Counted before the hints are added, so only forms with problems count here.
          if (!rows.empty()) ++withProblems;
          for (const report::RuleHint& h : result.Hints) {
            rows.push_back({path, file, name, h.Field, h.Caption, h.Message, h.Rule, h.Line});
          }
          if (!result.Hints.empty()) ++withHints;
          hintCount += static_cast<int>(result.Hints.size());
        }
        // A form with nothing to report posts nothing.
        if (rows.empty()) return;
        if (!form.Failure.empty()) ++withProblems;
        // Queued to the panel, so AddRow runs on the window's thread. The rows are moved into the
        // call because the worker's vector ends with this lambda.
        QMetaObject::invokeMethod(
            this, [this, rows = std::move(rows)] {
              for (const Row& row : rows) AddRow(row);
            },
            Qt::QueuedConnection);
      });
  // Rows still on their way are added before the summary is written.
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  // Counts come from the round, so after a cancel they cover only the forms handled.
  QString text = QStringLiteral("共检查 %1 份表格，%2 份有问题").arg(went.Handled).arg(withProblems.load());
  if (went.Cancelled) text += QStringLiteral("（已取消，还有 %1 份未检查）").arg(count - went.Handled);
  summary_->setText(text);
  QString hints = hintCount == 0 ? QStringLiteral("填表规则：没有提示")
                                 : QStringLiteral("填表规则：%1 份表格有 %2 条提示（不影响打印）").arg(withHints.load()).arg(hintCount.load());
  // The rules file's problems are appended to the hint summary on every check until they are
  // replaced.
  for (const QString& problem : rulesFileProblems_) hints += QLatin1Char('\n') + problem;
  hintSummary_->setText(hints);
  for (int column : {kFile, kName, kCaption}) list_->resizeColumnToContents(column);
  for (int column : {kHintFile, kHintName, kHintCaption, kHintRule}) hintList_->resizeColumnToContents(column);
}

void CheckPanel::RowDoubleClicked(QTreeWidgetItem* item) {
  if (!item) return;
  const QString path = item->data(kFile, kPathRole).toString();
  // The field goes back to std::string the way AddRow stored it, and a row without a stored line
  // reads as 0.
  const std::string field = item->data(kFile, kFieldRole).toString().toStdString();
  emit fieldRequested(path, field, item->data(kFile, kLineRole).toInt());
}

}  // namespace ui
