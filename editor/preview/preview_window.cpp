/*
 * Runs print preview as a modal dialog. A toolbar and keyboard shortcuts drive a TPreviewControl
 * that owns the pages, and printing, export and find all read those pages through Pages().
 * Questions and errors go through the Dialogs object, and results are written to the status label
 * under the preview. Find keeps the last text and match index between calls, so repeated calls
 * step through the matches. A red frame in the viewport marks the current match and is moved
 * whenever the zoom or either scroll bar changes.
 */
#include "editor/preview/preview_window.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "core/io/rosterpad_error.h"
#include "editor/command_icons.h"
#include "editor/dialogs.h"
#include "editor/preview/preview_control.h"
#include "export/export_format.h"
#include "export/page_cells.h"

namespace ui {

namespace {

// Stands in for RunModal and is shared by every window. A function-local static exists on first
// use; when empty, the real modal loop runs.
std::function<void(TPreviewWindow&)>& ModalRunner() {
  static std::function<void(TPreviewWindow&)> runner;
  return runner;
}

// PNG resolutions in dots per inch, offered in this order; preset index 2 picks 300.
const double kPngResolutions[] = {96, 150, 300, 600};
// The resolution offered first: sharp enough to print from or paste into a document.
constexpr std::size_t kPngResolutionPreset = 2;
static_assert(kPngResolutionPreset < std::size(kPngResolutions));

// A match of the find command: page index and place of the cell.
struct Match {
  int page;
  QRectF rect;
};

}  // namespace

// One filter per export format, in the order ExportFormats() lists them, joined with ";;" as Qt
// file dialogs expect.
QString ExportFilters() {
  QStringList filters;
  for (const report::ExportFormatInfo& f : report::ExportFormats()) filters << QString::fromUtf8(f.Filter);
  return filters.join(QStringLiteral(";;"));
}

// An extension that names a format wins over the filter chosen in the dialog, even if the two
// disagree.
bool ExportFormatOf(QString& path, const QString& selectedFilter, ExportFormat& format) {
  if (const report::ExportFormatInfo* f = report::ExportFormatOfPath(path)) {
    format = f->Format;
    return true;
  }
  // A suffix that named no format above fails here, whatever filter was chosen. Only a bare name
  // takes the filter's format and gets "." plus that format's extension appended.
  if (!QFileInfo(path).suffix().isEmpty()) return false;
  for (const report::ExportFormatInfo& f : report::ExportFormats()) {
    if (selectedFilter == QString::fromUtf8(f.Filter)) {
      format = f.Format;
      path += QLatin1Char('.') + QLatin1String(f.Extension);
      return true;
    }
  }
  return false;
}

TPreviewWindow::TPreviewWindow(report::PreparedPages pages, report::ZoomMode zoomMode, Dialogs& dialogs,
                               QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
  setObjectName(QStringLiteral("PreviewWindow"));
  setWindowTitle(QStringLiteral("打印预览"));
  setModal(true);
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
  setAttribute(Qt::WA_AlwaysShowToolTips);  // hints on hover, also before the window was clicked
  // Restored from maximised, the window keeps four fifths of the screen, centred on it.
  if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    // For an available area of 1920×1040 the window is 1536×832, placed 192 px in and 104 px down.
    const QSize size = available.size() * 4 / 5;
    setGeometry(QRect(available.topLeft() + QPoint((available.width() - size.width()) / 2,
                                                   (available.height() - size.height()) / 2),
                      size));
  }
  preview_ = new TPreviewControl(this);
  preview_->setObjectName(QStringLiteral("PreviewControl"));
  BuildToolBar();
  statusLabel_ = new QLabel(this);
  statusLabel_->setObjectName(QStringLiteral("StatusLabel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar_);
  layout->addWidget(preview_, 1);
  layout->addWidget(statusLabel_);

  // The marker is a child of the viewport, so its geometry is in viewport pixels. It lets mouse
  // events pass through to the pages beneath.
  findMarker_ = new QFrame(preview_->viewport());
  findMarker_->setObjectName(QStringLiteral("FindMarker"));
  findMarker_->setFrameShape(QFrame::Box);
  findMarker_->setStyleSheet(QStringLiteral("QFrame#FindMarker { border: 2px solid #d00000; background: transparent; }"));
  findMarker_->setAttribute(Qt::WA_TransparentForMouseEvents);
  findMarker_->hide();

  // Page changes refresh the toolbar's page label. Zoom and scroll changes move the find marker,
  // which would otherwise stay where the match used to be on screen.
  connect(preview_, &TPreviewControl::PageChanged, this, [this] { UpdatePageText(); });
  connect(preview_, &TPreviewControl::ZoomChanged, this, [this] { PlaceFindMarker(); });
  connect(preview_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceFindMarker(); });
  connect(preview_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceFindMarker(); });

  // The zoom mode is applied once the pages are in place; SetZoomMode redisplays at once.
  preview_->ShowPreparedPages(std::move(pages));
  preview_->SetZoomMode(zoomMode);
  preview_->setFocus(Qt::OtherFocusReason);
  UpdatePageText();
}

TPreviewWindow::~TPreviewWindow() = default;

const report::PreparedPages& TPreviewWindow::Pages() const { return preview_->Pages(); }

void TPreviewWindow::SetModalRunnerForTesting(std::function<void(TPreviewWindow&)> runner) {
  ModalRunner() = std::move(runner);
}

// With a runner stored, the runner is called and the window is never shown modally. Otherwise the
// window is maximized before exec blocks until it closes.
void TPreviewWindow::RunModal() {
  if (ModalRunner()) {
    ModalRunner()(*this);
    return;
  }
  setWindowState(windowState() | Qt::WindowMaximized);
  exec();
}

void TPreviewWindow::BuildToolBar() {
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("PreviewToolBar"));
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  auto add = [this](const char* name, const char* caption, const char* tip, const char* icon, auto&& slot) {
    QAction* action = toolBar_->addAction(CommandIcon(QString::fromLatin1(icon)), QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(QString::fromUtf8(tip));
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  add("PrintButton", "打印", "打印 (Ctrl+P)", "print", [this] { Print(); });
  add("ExportButton", "导出", "导出为 PDF、PNG、CSV、RTF 或 Excel 文件", "export", [this] { Export(); });
  toolBar_->addSeparator();
  add("WholePageButton", "整页", "整页显示", "zoom-whole-page",
      [this] { preview_->SetZoomMode(report::ZoomMode::WholePage); });
  add("PageWidthButton", "页宽", "按页宽显示", "zoom-page-width",
      [this] { preview_->SetZoomMode(report::ZoomMode::PageWidth); });
  add("ActualSizeButton", "100%", "按实际大小显示 (100%)", "zoom-100",
      [this] { preview_->SetZoom(1.0); });
  add("ZoomInButton", "放大", "放大", "zoom-in", [this] { preview_->ZoomIn(); });
  add("ZoomOutButton", "缩小", "缩小", "zoom-out", [this] { preview_->ZoomOut(); });
  toolBar_->addSeparator();
  add("FirstPageButton", "首页", "第一页 (Home)", "first-page", [this] { preview_->First(); });
  add("PriorPageButton", "上一页", "上一页 (PgUp)", "prior-page", [this] { preview_->Prior(); });
  pageLabel_ = new QLabel(toolBar_);
  pageLabel_->setObjectName(QStringLiteral("PageLabel"));
  pageLabel_->setContentsMargins(8, 0, 8, 0);
  toolBar_->addWidget(pageLabel_);
  add("NextPageButton", "下一页", "下一页 (PgDn)", "next-page", [this] { preview_->Next(); });
  add("LastPageButton", "末页", "最后一页 (End)", "last-page", [this] { preview_->Last(); });
  toolBar_->addSeparator();
  findEdit_ = new QLineEdit(toolBar_);
  findEdit_->setObjectName(QStringLiteral("FindEdit"));
  findEdit_->setPlaceholderText(QStringLiteral("查找文字"));
  findEdit_->setToolTip(QStringLiteral("要查找的文字 (Ctrl+F)"));
  findEdit_->setMaximumWidth(220);
  toolBar_->addWidget(findEdit_);
  add("FindButton", "查找", "查找下一处 (Ctrl+F, Enter)", "find",
      [this] { Find(findEdit_->text()); });
  connect(findEdit_, &QLineEdit::returnPressed, this, [this] { Find(findEdit_->text()); });
  toolBar_->addSeparator();
  add("CloseButton", "关闭", "关闭 (Esc)", "close", [this] { reject(); });

  // These shortcuts are parented to the window, so they act wherever the focus lies inside it.
  const std::pair<QKeySequence, std::function<void()>> keys[] = {
      {QKeySequence(Qt::Key_PageUp), [this] { preview_->Prior(); }},
      {QKeySequence(Qt::Key_PageDown), [this] { preview_->Next(); }},
      {QKeySequence(Qt::Key_Home), [this] { preview_->First(); }},
      {QKeySequence(Qt::Key_End), [this] { preview_->Last(); }},
      {QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Print(); }},
      {QKeySequence(Qt::CTRL | Qt::Key_F),
       [this] {
         // Selecting the old text means typing replaces the last search.
         findEdit_->setFocus(Qt::ShortcutFocusReason);
         findEdit_->selectAll();
       }},
  };
  for (const auto& [key, slot] : keys) {
    auto* shortcut = new QShortcut(key, this);
    connect(shortcut, &QShortcut::activated, this, slot);
  }
}

QString TPreviewWindow::PageText() const {
  return QStringLiteral("第 %1 页 / 共 %2 页").arg(preview_->PageNo()).arg(preview_->PageCount());
}

// The previous bar is deleted before the new one takes its place, so the layout holds at most one
// bar, just above the status label.
void TPreviewWindow::SetWarningBar(QWidget* bar) {
  if (!bar) return;
  delete warningBar_;
  warningBar_ = bar;
  bar->setParent(this);
  // The layout is the QVBoxLayout set in the constructor.
  auto* box = static_cast<QVBoxLayout*>(layout());
  box->insertWidget(box->indexOf(statusLabel_), bar);
}

void TPreviewWindow::UpdatePageText() { pageLabel_->setText(PageText()); }

bool TPreviewWindow::Print() {
  QPrinter printer(QPrinter::HighResolution);
  if (!documentName_.isEmpty()) printer.setDocName(documentName_);
  // Cancelling the printer set-up returns false with no message. Only a failing PrintPages, with
  // no pages or a printer that cannot start, shows an error.
  if (!dialogs_.SetUpPrinter(this, printer, preview_->PageCount())) return false;
  if (!PrintPages(printer, Pages())) {
    dialogs_.ShowError(this, QStringLiteral("打印失败：打印机无法开始打印"));
    return false;
  }
  statusLabel_->setText(QStringLiteral("已打印"));
  return true;
}

QStringList TPreviewWindow::ExportTo(const QString& path, ExportFormat format, report::CsvEncoding encoding,
                                     double dpi) const {
  return report::ExportPages(Pages(), path, format, {dpi, encoding, {}});
}

bool TPreviewWindow::Export() {
  QString selected;
  // The file offered is named as the print job: "<姓名> 任免审批表 正反面.pdf".
  const QString suggested = documentName_.isEmpty() ? QString() : documentName_ + QStringLiteral(".pdf");
  QString path = dialogs_.ChooseExportFile(this, ExportFilters(), &selected, QString(), suggested);
  if (path.isEmpty()) return false;
  ExportFormat format = ExportFormat::Pdf;
  if (!ExportFormatOf(path, selected, format)) {
    const QString extensions = report::ExportExtensionList(QStringLiteral("、"), QStringLiteral(" 或 "));
    dialogs_.ShowError(this, QStringLiteral("无法识别的导出格式：%1\n请使用 %2 文件名。").arg(path, extensions));
    return false;
  }
  report::CsvEncoding encoding = report::CsvEncoding::Utf8;
  // Formats other than PNG are passed 150 dpi.
  double dpi = 150;
  if (format == ExportFormat::Csv) {
    const int choice = dialogs_.ChooseOne(this, QStringLiteral("导出 CSV"), QStringLiteral("文字编码："),
                                          {QStringLiteral("UTF-8（通用）"), QStringLiteral("GBK（简体中文 Windows 程序）")});
    // A negative choice means the question was cancelled; the export ends without a message.
    if (choice < 0) return false;
    encoding = choice == 1 ? report::CsvEncoding::Gbk : report::CsvEncoding::Utf8;
  } else if (format == ExportFormat::Png) {
    QStringList options;
    for (double r : kPngResolutions) options << QStringLiteral("%1 点/英寸").arg(r);
    const int choice = dialogs_.ChooseOne(this, QStringLiteral("导出 PNG"), QStringLiteral("分辨率（每页一个文件）："), options,
                                          static_cast<int>(kPngResolutionPreset));
    if (choice < 0) return false;
    // The answer is clamped to the last entry, so any index above 3 gives 600.
    dpi = kPngResolutions[std::min<std::size_t>(static_cast<std::size_t>(choice), std::size(kPngResolutions) - 1)];
  }
  QStringList written;
  // Any std::exception from the export is shown as its message and makes the export return false.
  try {
    written = ExportTo(path, format, encoding, dpi);
  } catch (const std::exception& e) {
    dialogs_.ShowError(this, QString::fromUtf8(e.what()));
    return false;
  }
  // Every file written, by name, in the folder named once.
  QStringList names;
  for (const QString& file : written) names << QFileInfo(file).fileName();
  statusLabel_->setText(QStringLiteral("已导出到 %1：%2").arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()),
                                                          names.join(QStringLiteral("、"))));
  // The tooltip holds the full paths, one per line.
  statusLabel_->setToolTip(written.join(QLatin1Char('\n')));
  return true;
}

// Each call rebuilds the match list, scanning pages in order and, within a page, the cells row by
// row as CellRows groups them.
bool TPreviewWindow::Find(const QString& text) {
  if (text.isEmpty()) return false;
  std::vector<Match> matches;
  const auto& pages = Pages().Pages;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    for (const auto& row : report::CellRows(report::TextCells(pages[i]))) {
      for (const report::PageCell& cell : row) {
        // A cell whose text breaks across lines also matches the text typed without the break, so
        // "张\n三" is found by "张三".
        QString flat = cell.Text;
        flat.remove(QLatin1Char('\r'));
        flat.remove(QLatin1Char('\n'));
        if (cell.Text.contains(text, Qt::CaseInsensitive) || flat.contains(text, Qt::CaseInsensitive)) {
          matches.push_back({static_cast<int>(i), cell.Rect});
        }
      }
    }
  }
  // A new text starts again at the first match; the same text steps on from the last one.
  if (text != lastFind_) foundIndex_ = -1;
  lastFind_ = text;
  if (matches.empty()) {
    foundIndex_ = -1;
    foundPage_ = 0;
    foundRect_ = QRectF();
    findMarker_->hide();
    statusLabel_->setText(QStringLiteral("未找到“%1”").arg(text));
    return false;
  }
  // Steps to the next match and wraps: with 3 matches and index 2 the next is 0, and a fresh
  // search goes from -1 to 0.
  foundIndex_ = (foundIndex_ + 1) % static_cast<int>(matches.size());
  const Match& m = matches[static_cast<std::size_t>(foundIndex_)];
  foundPage_ = m.page + 1;
  foundRect_ = m.rect;
  preview_->SetPageNo(foundPage_);
  // Bring the cell into view: a third from the top when it lies below the visible area.
  const double pxPerMm = 96.0 / 25.4 * preview_->Zoom();
  const QRect pageRect = preview_->PageRect(m.page);
  const int top = pageRect.top() + qRound(m.rect.top() * pxPerMm);
  const int left = pageRect.left() + qRound(m.rect.left() * pxPerMm);
  QScrollBar* v = preview_->verticalScrollBar();
  QScrollBar* h = preview_->horizontalScrollBar();
  const int viewHeight = preview_->viewport()->height(), viewWidth = preview_->viewport()->width();
  // A cell partly or wholly outside the view is scrolled to a third of the view height from the
  // top. With a 600 px viewport and the cell at content y 1500, the value becomes 1300; the scroll
  // bar keeps values within its range.
  if (top < v->value() || top + qRound(m.rect.height() * pxPerMm) > v->value() + viewHeight) {
    v->setValue(top - viewHeight / 3);
  }
  // The same rule applies horizontally, using a third of the view width.
  if (left < h->value() || left + qRound(m.rect.width() * pxPerMm) > h->value() + viewWidth) {
    h->setValue(left - viewWidth / 3);
  }
  PlaceFindMarker();
  statusLabel_->setText(QStringLiteral("找到“%1”：第 %2 页（第 %3 处，共 %4 处）")
                            .arg(text)
                            .arg(foundPage_)
                            .arg(foundIndex_ + 1)
                            .arg(matches.size()));
  UpdatePageText();
  return true;
}

void TPreviewWindow::PlaceFindMarker() {
  // A page outside the current pages hides the marker, including page 0 after a failed search.
  if (foundPage_ <= 0 || foundPage_ > preview_->PageCount()) {
    findMarker_->hide();
    return;
  }
  const double pxPerMm = 96.0 / 25.4 * preview_->Zoom();
  const QRect pageRect = preview_->PageRect(foundPage_ - 1);
  // The frame is at least 4 px each way: a 0.5 mm wide cell at zoom 1.0 rounds to 2 px and is
  // drawn 4 px wide.
  const QRect content(pageRect.left() + qRound(foundRect_.left() * pxPerMm),
                      pageRect.top() + qRound(foundRect_.top() * pxPerMm),
                      std::max(4, qRound(foundRect_.width() * pxPerMm)), std::max(4, qRound(foundRect_.height() * pxPerMm)));
  // Subtracting the scroll offsets turns content coordinates into the viewport coordinates the
  // marker lives in.
  findMarker_->setGeometry(content.translated(-preview_->horizontalScrollBar()->value(),
                                              -preview_->verticalScrollBar()->value()));
  findMarker_->show();
  findMarker_->raise();
}

}  // namespace ui
