/*
 * Hosts the report designer: one document over the caller's report, shared by the central canvas,
 * the object list dock and the property panel dock. Actions are made with object names and found
 * again by name for the menus, the toolbar and enabling. Guarded commands first commit any text
 * pending in the panel, and every edit goes to the document as an undo command. Saving either
 * writes the edits into the template bytes the file held, or writes a whole template, asking first
 * when filled-in values would be stored. Exec shows the window modally and blocks until closeEvent
 * accepts and emits Closed.
 */
#include "editor/designer/designer_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/io/atomic_file_writer.h"
#include "core/io/file_bytes.h"
#include "core/io/rosterpad_error.h"
#include "editor/designer/commands/undo_delete_objects.h"
#include "editor/designer/commands/undo_delete_page.h"
#include "editor/designer/commands/undo_insert_objects.h"
#include "editor/designer/commands/undo_insert_page.h"
#include "editor/designer/commands/undo_move_objects.h"
#include "editor/designer/commands/undo_reorder_children.h"
#include "editor/designer/designer_canvas.h"
#include "editor/designer/designer_defaults.h"
#include "editor/designer/designer_document.h"
#include "editor/designer/designer_object_list.h"
#include "editor/designer/designer_property_panel.h"
#include "editor/designer/filled_objects.h"
#include "editor/dialogs.h"
#include "editor/error_guard.h"
#include "form/program_paths.h"
#include "form/template_backup.h"
#include "report/fr3/template_changes.h"
#include "report/fr3/template_reader.h"
#include "report/fr3/template_writer.h"
#include "report/model/local_path.h"
#include "report/model/report_page.h"

namespace ui {

namespace {

using report::MmToPx;
using report::PxToMm;

// The menu text of an alignment, also the name of its undo step.
QString AlignmentText(TDesignerWindow::Alignment alignment) {
  // SameHeight, and any value not listed, takes the text after the switch.
  switch (alignment) {
    case TDesignerWindow::Alignment::Left: return QStringLiteral("左对齐");
    case TDesignerWindow::Alignment::Right: return QStringLiteral("右对齐");
    case TDesignerWindow::Alignment::Top: return QStringLiteral("顶端对齐");
    case TDesignerWindow::Alignment::Bottom: return QStringLiteral("底端对齐");
    case TDesignerWindow::Alignment::SameWidth: return QStringLiteral("相同宽度");
    case TDesignerWindow::Alignment::SameHeight: break;
  }
  return QStringLiteral("相同高度");
}

// The menu text of a change of the drawing order, also the name of its undo step.
QString OrderChangeText(TDesignerWindow::OrderChange change) {
  // ToBack, and any value not listed, takes the text after the switch.
  switch (change) {
    case TDesignerWindow::OrderChange::Forward: return QStringLiteral("上移一层");
    case TDesignerWindow::OrderChange::Backward: return QStringLiteral("下移一层");
    case TDesignerWindow::OrderChange::ToFront: return QStringLiteral("置于顶层");
    case TDesignerWindow::OrderChange::ToBack: break;
  }
  return QStringLiteral("置于底层");
}

// The offset in millimetres, added to both Left and Top, for duplicates and for pastes that would
// land exactly on an existing view.
constexpr double kCloneOffsetMm = 5;

// What "复制" and "剪切" put aside, for every designer window of the run: copies of the views and
// the names of what held them.
struct Clipboard {
  std::vector<std::unique_ptr<report::ReportObject>> Objects;
  std::vector<QString> ParentNames;
};
Clipboard& DesignerClipboard() {
  // A function-local static: one clipboard for the whole run, shared by every window and outliving
  // each of them.
  static Clipboard clipboard;
  return clipboard;
}

const QString kCaption = QStringLiteral("报表设计器");

// Every object of `object`'s tree, each before its children.
void Flatten(report::ReportObject& object, std::vector<report::ReportObject*>& out) {
  // A pre-order walk: the object itself first, then each child's subtree in child order.
  out.push_back(&object);
  for (auto& child : object.Children) Flatten(*child, out);
}

}  // namespace

// The window owns a new document built over the caller's report, so the report must outlive the
// window.
TDesignerWindow::TDesignerWindow(report::Report& report, Dialogs& dialogs, const QString& fileName, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      document_(std::make_unique<TDesignerDocument>(report)),
      paths_(report::ProgramPaths::ForRunningProgram()) {
  setObjectName(QStringLiteral("DesignerWindow"));
  document_->SetFileName(fileName);
  // The stack starts clean, so the title shows no unsaved mark until the first edit.
  document_->UndoStack().setClean();
  // The template as its file holds it, for the saves: the report may hold a form's filled values.
  if (!fileName.isEmpty()) {
    // The bytes are read from the settings read path for the given name, which may differ from the
    // name itself.
    const QString file = paths_.SettingReadPathFor(fileName);
    std::string bytes;
    try {
      if (rp::ReadFileBytesIfPresent(report::LocalPath(file), bytes)) {
        // The parsed report is discarded; only the throw matters, since a throw here skips
        // TakeTemplate and leaves the save base empty.
        report::ReadTemplate(QByteArray::fromStdString(bytes), file);  // a template, or no changes to write into
        // TakeTemplate snapshots the current report as the state these bytes hold; later saves
        // write the difference from that snapshot into the bytes.
        TakeTemplate(QByteArray::fromStdString(bytes));
      }
    } catch (const rp::RosterpadError&) {
      // Unreadable or broken: saving writes the report as it is, as for a report without a file.
    }
  }

  // The views are built after the template step, and all of them share the one document.
  canvas_ = new TDesignerCanvas(*document_);
  setCentralWidget(canvas_);
  objectList_ = new TDesignerObjectList(*document_);
  panel_ = new TDesignerPropertyPanel(*document_, dialogs_);
  auto* listDock = new QDockWidget(QStringLiteral("对象列表"), this);
  listDock->setObjectName(QStringLiteral("DesignerObjectDock"));
  listDock->setWidget(objectList_);
  listDock->setFeatures(QDockWidget::DockWidgetMovable);
  addDockWidget(Qt::LeftDockWidgetArea, listDock);
  auto* panelDock = new QDockWidget(QStringLiteral("属性"), this);
  panelDock->setObjectName(QStringLiteral("DesignerPropertyDock"));
  panelDock->setWidget(panel_);
  panelDock->setFeatures(QDockWidget::DockWidgetMovable);
  addDockWidget(Qt::RightDockWidgetArea, panelDock);
  resizeDocks({listDock, panelDock}, {280, 300}, Qt::Horizontal);

  // The menus and the toolbar look actions up by name, so the actions must exist first. The
  // toolbar also creates the page combo that UpdatePageCombo fills below.
  BuildActions();
  BuildMenus();
  BuildToolBars();

  positionLabel_ = new QLabel;
  zoomLabel_ = new QLabel;
  statusBar()->addPermanentWidget(positionLabel_);
  statusBar()->addPermanentWidget(zoomLabel_);
  // The canvas reports the mouse position in millimetres; it is shown with one decimal.
  connect(canvas_, &TDesignerCanvas::MousePositionChanged, this, [this](const QPointF& mm) {
    positionLabel_->setText(QStringLiteral("X: %1 毫米  Y: %2 毫米").arg(mm.x(), 0, 'f', 1).arg(mm.y(), 0, 'f', 1));
  });
  // The zoom is a factor, so 1.25 shows as 125%.
  const auto showZoom = [this](double zoom) { zoomLabel_->setText(QStringLiteral("%1%").arg(std::lround(zoom * 100))); };
  connect(canvas_, &TDesignerCanvas::ZoomChanged, this, showZoom);
  showZoom(canvas_->Zoom());
  connect(canvas_, &TDesignerCanvas::EditRequested, this, [this] { panel_->EditText(); });

  connect(document_.get(), &TDesignerDocument::SelectionChanged, this, &TDesignerWindow::UpdateActions);
  // Any document change can alter which actions apply and which page names the combo lists.
  connect(document_.get(), &TDesignerDocument::Changed, this, [this] {
    UpdateActions();
    UpdatePageCombo();
  });
  connect(document_.get(), &TDesignerDocument::PageChanged, this, &TDesignerWindow::UpdatePageCombo);
  connect(document_.get(), &TDesignerDocument::FileNameChanged, this, &TDesignerWindow::UpdateTitle);
  // Undoing or redoing back to the saved state also updates the title's unsaved mark.
  connect(&document_->UndoStack(), &QUndoStack::cleanChanged, this, &TDesignerWindow::UpdateTitle);
  UpdateTitle();
  UpdateActions();
  UpdatePageCombo();
  resize(1200, 800);
}

TDesignerWindow::~TDesignerWindow() {
  // The views refer to the document: they go first.
  delete takeCentralWidget();
  // Members are destroyed before QMainWindow deletes its child widgets, so without these deletions
  // the canvas, list and panel would outlive document_.
  qDeleteAll(findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

// The window is modal for the whole application; this call blocks in a local event loop until
// Closed is emitted.
void TDesignerWindow::Exec() {
  setWindowModality(Qt::ApplicationModal);
  // The whole screen also where no window manager maximizes.
  if (QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
    // The window takes the available geometry of the parent's screen, or of the primary screen
    // when there is no parent.
    setGeometry(screen->availableGeometry());
  }
  showMaximized();
  canvas_->FitPage();
  QEventLoop loop;
  connect(this, &TDesignerWindow::Closed, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::DialogExec);
}

// Finds an action by object name among the window's children; a name that was never made gives
// nullptr.
QAction* TDesignerWindow::Action(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }

// ------------------------------------------------------------------------------ actions and menus

QAction* TDesignerWindow::MakeAction(const char* name, const QString& text, const QKeySequence& keys) {
  // The action is parented to the window so that Action can find it by name; an empty key sequence
  // sets no shortcut.
  auto* action = new QAction(text, this);
  action->setObjectName(QString::fromLatin1(name));
  if (!keys.isEmpty()) action->setShortcut(keys);
  return action;
}

void TDesignerWindow::BuildActions() {
  // Wraps a command: the panel's pending text is committed first, and then the body runs under
  // RunGuarded with the window's dialogs.
  const auto guarded = [this](QAction* action, auto body) {
    connect(action, &QAction::triggered, this, [this, body] {
      // A text being typed in the panel counts before the command (a shortcut leaves the focus there).
      panel_->CommitText();
      RunGuarded(dialogs_, this, body);
    });
  };
  guarded(MakeAction("actionNew", QStringLiteral("新建报表"), QKeySequence::New), [this] { NewReport(); });
  guarded(MakeAction("actionOpen", QStringLiteral("打开…"), QKeySequence::Open), [this] { OpenTemplate(); });
  guarded(MakeAction("actionSave", QStringLiteral("保存"), QKeySequence::Save), [this] { Save(); });
  guarded(MakeAction("actionSaveAs", QStringLiteral("另存为…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)),
          [this] { SaveAs(); });
  guarded(MakeAction("actionRestoreTemplate", QStringLiteral("恢复默认模板…")), [this] { RestoreShippedTemplate(); });
  // Close is not guarded but goes through close(), so closeEvent commits the text and asks about
  // saving.
  connect(MakeAction("actionClose", QStringLiteral("关闭设计器"), QKeySequence(Qt::CTRL | Qt::Key_W)), &QAction::triggered, this, &QWidget::close);

  // These are Qt's stack actions: each is enabled only when there is a step to take, and its text
  // names that step.
  QAction* undo = document_->UndoStack().createUndoAction(this, QStringLiteral("撤销"));
  undo->setObjectName(QStringLiteral("actionUndo"));
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = document_->UndoStack().createRedoAction(this, QStringLiteral("重做"));
  redo->setObjectName(QStringLiteral("actionRedo"));
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  // The menu names the step ("撤销 插入文本对象"); the toolbar keeps a fixed label so that it does
  // not grow with the step's name.
  undo->setIconText(QStringLiteral("撤销"));
  redo->setIconText(QStringLiteral("重做"));
  guarded(MakeAction("actionCut", QStringLiteral("剪切"), QKeySequence::Cut), [this] { CutSelection(); });
  guarded(MakeAction("actionCopy", QStringLiteral("复制"), QKeySequence::Copy), [this] { CopySelection(); });
  guarded(MakeAction("actionPaste", QStringLiteral("粘贴"), QKeySequence::Paste), [this] { Paste(); });
  guarded(MakeAction("actionDuplicate", QStringLiteral("创建副本"), QKeySequence(Qt::CTRL | Qt::Key_D)),
          [this] { DuplicateSelection(); });
  guarded(MakeAction("actionDelete", QStringLiteral("删除"), QKeySequence::Delete), [this] { DeleteSelection(); });
  guarded(MakeAction("actionSelectAll", QStringLiteral("全选"), QKeySequence::SelectAll), [this] { SelectAll(); });

  guarded(MakeAction("actionInsertMemo", QStringLiteral("文本对象")), [this] { InsertView(report::ObjectKind::Memo); });
  guarded(MakeAction("actionInsertPicture", QStringLiteral("图片对象")),
          [this] { InsertView(report::ObjectKind::Picture); });
  guarded(MakeAction("actionInsertRich", QStringLiteral("富文本对象")), [this] { InsertView(report::ObjectKind::Rich); });
  guarded(MakeAction("actionInsertLine", QStringLiteral("线条")), [this] { InsertView(report::ObjectKind::Line); });
  guarded(MakeAction("actionInsertShape", QStringLiteral("图形")), [this] { InsertView(report::ObjectKind::Shape); });
  guarded(MakeAction("actionInsertPage", QStringLiteral("新页面")), [this] { InsertPage(); });
  guarded(MakeAction("actionDeletePage", QStringLiteral("删除页面")), [this] { DeletePage(); });

  const struct {
    const char* name;
    Alignment alignment;
  } aligns[] = {{"actionAlignLeft", Alignment::Left},         {"actionAlignRight", Alignment::Right},
                {"actionAlignTop", Alignment::Top},           {"actionAlignBottom", Alignment::Bottom},
                {"actionSameWidth", Alignment::SameWidth},    {"actionSameHeight", Alignment::SameHeight}};
  for (const auto& a : aligns) {
    // The value is copied into a local so that each lambda holds its own alignment.
    const Alignment alignment = a.alignment;
    guarded(MakeAction(a.name, AlignmentText(alignment)), [this, alignment] { AlignSelection(alignment); });
  }
  const struct {
    const char* name;
    OrderChange change;
  } orders[] = {{"actionBringForward", OrderChange::Forward},
                {"actionSendBackward", OrderChange::Backward},
                {"actionBringToFront", OrderChange::ToFront},
                {"actionSendToBack", OrderChange::ToBack}};
  for (const auto& o : orders) {
    const OrderChange change = o.change;
    guarded(MakeAction(o.name, OrderChangeText(change)), [this, change] { ChangeOrder(change); });
  }

  // Zoom and snap act on the canvas directly, without committing the panel's text first.
  connect(MakeAction("actionZoomIn", QStringLiteral("放大"), QKeySequence::ZoomIn), &QAction::triggered, canvas_,
          &TDesignerCanvas::ZoomIn);
  connect(MakeAction("actionZoomOut", QStringLiteral("缩小"), QKeySequence::ZoomOut), &QAction::triggered, canvas_,
          &TDesignerCanvas::ZoomOut);
  connect(MakeAction("actionZoom100", QStringLiteral("实际大小 (100%)"), QKeySequence(Qt::CTRL | Qt::Key_0)),
          &QAction::triggered, canvas_, [this] { canvas_->SetZoom(1.0); });
  connect(MakeAction("actionZoomFit", QStringLiteral("适合页面")), &QAction::triggered, canvas_,
          &TDesignerCanvas::FitPage);
  Action("actionZoom100")->setIconText(QStringLiteral("100%"));
  QAction* snap = MakeAction("actionSnapToGrid", QStringLiteral("对齐到网格 (1 毫米)"));
  snap->setIconText(QStringLiteral("网格"));
  snap->setCheckable(true);
  // The check state starts from the canvas's setting, and each toggle writes it back.
  snap->setChecked(canvas_->SnapToGrid());
  connect(snap, &QAction::toggled, canvas_, &TDesignerCanvas::SetSnapToGrid);
}

void TDesignerWindow::BuildMenus() {
  // A null name in the list adds a separator.
  const auto add = [this](QMenu* menu, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      if (!name) menu->addSeparator();
      else menu->addAction(Action(name));
    }
  };
  add(menuBar()->addMenu(QStringLiteral("文件(&F)")),
      {"actionNew", "actionOpen", nullptr, "actionSave", "actionSaveAs", nullptr, "actionRestoreTemplate", nullptr,
       "actionClose"});
  add(menuBar()->addMenu(QStringLiteral("编辑(&E)")),
      {"actionUndo", "actionRedo", nullptr, "actionCut", "actionCopy", "actionPaste", "actionDuplicate",
       "actionDelete", nullptr, "actionSelectAll"});
  add(menuBar()->addMenu(QStringLiteral("插入(&I)")),
      {"actionInsertMemo", "actionInsertPicture", "actionInsertRich", "actionInsertLine", "actionInsertShape",
       nullptr, "actionInsertPage", "actionDeletePage"});
  add(menuBar()->addMenu(QStringLiteral("排列(&A)")),
      {"actionAlignLeft", "actionAlignRight", "actionAlignTop", "actionAlignBottom", nullptr, "actionSameWidth",
       "actionSameHeight", nullptr, "actionBringForward", "actionSendBackward", "actionBringToFront",
       "actionSendToBack"});
  add(menuBar()->addMenu(QStringLiteral("视图(&V)")),
      {"actionZoomIn", "actionZoomOut", "actionZoom100", "actionZoomFit", nullptr, "actionSnapToGrid"});
}

void TDesignerWindow::BuildToolBars() {
  QToolBar* bar = addToolBar(QStringLiteral("工具栏"));
  bar->setObjectName(QStringLiteral("DesignerToolBar"));
  bar->setMovable(false);
  for (const char* name : std::initializer_list<const char*>{"actionOpen", "actionSave", nullptr, "actionUndo", "actionRedo", nullptr,
                           "actionInsertMemo", "actionInsertPicture", "actionInsertRich", "actionInsertLine", nullptr,
                           "actionAlignLeft", "actionAlignRight", "actionAlignTop", "actionAlignBottom",
                           "actionSameWidth", "actionSameHeight", nullptr, "actionZoomIn", "actionZoomOut",
                           "actionZoom100", "actionZoomFit", "actionSnapToGrid"}) {
    if (!name) bar->addSeparator();
    else bar->addAction(Action(name));
  }
  bar->addSeparator();
  bar->addWidget(new QLabel(QStringLiteral(" 页面 ")));
  pageCombo_ = new QComboBox;
  pageCombo_->setObjectName(QStringLiteral("DesignerPageCombo"));
  pageCombo_->setMinimumContentsLength(8);
  bar->addWidget(pageCombo_);
  // Emitted on the user's choice. Row i maps to entry i of PrintablePageIndexes, the same list
  // UpdatePageCombo fills from; for example, indexes {0, 2} make row 1 select Pages[2].
  connect(pageCombo_, &QComboBox::activated, this, [this](int row) {
    const std::vector<int> pages = document_->PrintablePageIndexes();
    if (row >= 0 && row < int(pages.size())) {
      document_->SetCurrentPage(document_->Report().Pages[std::size_t(pages[std::size_t(row)])].get());
    }
  });
}

void TDesignerWindow::UpdateTitle() {
  // A document without a file shows a placeholder, and " *" follows IsModified, giving for example
  // "<caption> - a.fr3 *".
  const QString file = document_->FileName().isEmpty() ? QStringLiteral("（未保存到文件）")
                                                       : QFileInfo(document_->FileName()).fileName();
  setWindowTitle(QStringLiteral("%1 - %2%3").arg(kCaption, file, document_->IsModified() ? QStringLiteral(" *") : QString()));
}

void TDesignerWindow::UpdateActions() {
  // Selected views are counted apart from the whole selection. Delete takes any selected object;
  // cut, copy, duplicate and ordering need at least one view; the alignments need two, the first
  // being the reference.
  const std::size_t views = document_->SelectedViews().size();
  const bool any = !document_->Selection().empty();
  const bool page = document_->CurrentPage() != nullptr;
  for (const char* name : {"actionCut", "actionCopy", "actionDuplicate"}) Action(name)->setEnabled(views > 0);
  Action("actionDelete")->setEnabled(any);
  // Paste needs a shown page and something on the shared clipboard; CopySelection calls this again
  // after filling it.
  Action("actionPaste")->setEnabled(page && !DesignerClipboard().Objects.empty());
  for (const char* name : {"actionAlignLeft", "actionAlignRight", "actionAlignTop", "actionAlignBottom",
                           "actionSameWidth", "actionSameHeight"}) {
    Action(name)->setEnabled(views > 1);
  }
  for (const char* name : {"actionBringForward", "actionSendBackward", "actionBringToFront", "actionSendToBack"}) {
    Action(name)->setEnabled(views > 0);
  }
  for (const char* name : {"actionInsertMemo", "actionInsertPicture", "actionInsertRich", "actionInsertLine",
                           "actionInsertShape", "actionSelectAll", "actionDeletePage"}) {
    Action(name)->setEnabled(page);
  }
}

void TDesignerWindow::UpdatePageCombo() {
  // The combo emits nothing while its rows are rebuilt.
  const QSignalBlocker quiet(pageCombo_);
  pageCombo_->clear();
  for (int index : document_->PrintablePageIndexes()) {
    pageCombo_->addItem(document_->Report().Pages[std::size_t(index)]->Name);
    // When the current page has no row, the first added row stays current, since Qt makes the
    // first item of an empty combo current.
    if (index == document_->CurrentPageIndex()) pageCombo_->setCurrentIndex(pageCombo_->count() - 1);
  }
}

// ------------------------------------------------------------------------------ files

bool TDesignerWindow::AskToSave() {
  // True means the caller may go on: there was nothing to save, the changes were discarded, or
  // they were saved.
  if (!document_->IsModified()) return true;
  switch (dialogs_.AskSaveChanges(this, QStringLiteral("报表已修改，是否保存到文件？"))) {
    case ui::SaveAnswer::Cancel: return false;
    case ui::SaveAnswer::Discard: return true;
    case ui::SaveAnswer::Save: break;
  }
  bool saved = false;
  // saved stays false unless Save returns true, so a cancelled file dialog, a declined choice or a
  // failed write makes the caller stop.
  RunGuarded(dialogs_, this, [this, &saved] { saved = Save(); });
  return saved;
}

void TDesignerWindow::NewReport() {
  if (!AskToSave()) return;
  // The new report has neither a file name nor template bytes, so its first save goes through Save
  // As and writes a whole template.
  document_->ReplaceReport(ui::NewReport(), QString());
  TakeTemplate(QByteArray());
  statusBar()->showMessage(QStringLiteral("已新建报表"), 5000);
}

void TDesignerWindow::OpenTemplate() {
  if (!AskToSave()) return;
  const QString path = dialogs_.ChooseTemplateToOpen(this);
  if (path.isEmpty()) return;
  std::vector<std::string> warnings;
  // A read or parse error throws before the document is touched, and the guarded action handles
  // it.
  const QByteArray bytes = QByteArray::fromStdString(rp::ReadFileBytes(report::LocalPath(path)));
  report::Report opened = report::ReadTemplate(bytes, path, &warnings);
  document_->ReplaceReport(std::move(opened), path);
  // This is called after ReplaceReport, so the snapshot is the report just opened.
  TakeTemplate(bytes);
  statusBar()->showMessage(warnings.empty() ? QStringLiteral("已打开 %1").arg(QFileInfo(path).fileName())
                                            : QStringLiteral("已打开 %1，有 %2 处内容不受支持，已跳过")
                                                  .arg(QFileInfo(path).fileName())
                                                  .arg(warnings.size()),
                           8000);
}

void TDesignerWindow::SetFilledObjects(const QStringList& names, const QString& personName) {
  // These values are consulted only when a template is written without original bytes.
  filledObjects_ = names;
  personName_ = personName;
}

void TDesignerWindow::TakeTemplate(const QByteArray& bytes) {
  templateBytes_ = bytes;
  // Empty bytes pair with a default Report; otherwise the current report is copied as the state
  // the bytes describe.
  templateBefore_ = bytes.isEmpty() ? report::Report() : document_->Report();
}

bool TDesignerWindow::WriteTemplate(const QString& path) {
  QByteArray bytes;
  // With original bytes, the differences between the snapshot and the current report are written
  // into those bytes, and no question about filled content is asked.
  if (!templateBytes_.isEmpty()) {
    bytes = report::WriteTemplateChanges(templateBytes_, templateBefore_, document_->Report());
  } else if (!HoldsFilledContent(document_->Report(), filledObjects_)) {
    bytes = report::WriteTemplate(document_->Report());
  } else {
    const QString who = personName_.trimmed().isEmpty() ? QStringLiteral("当前人员")
                                                        : QStringLiteral("“%1”").arg(personName_.trimmed());
    const int choice = dialogs_.ChooseOne(
        this, QStringLiteral("保存报表模板"),
        QStringLiteral("报表中现有%1的内容（姓名、照片、简历等）。\n直接保存会把这些内容一并存入模板文件。请选择：").arg(who),
        {QStringLiteral("清空填入的内容后保存模板（推荐）"), QStringLiteral("连同%1的内容一起保存").arg(who)});
    // A closed choice returns false, and nothing is written.
    if (choice < 0) return false;
    report::Report written = document_->Report();
    // Emptying works on a copy, so the designer keeps showing the filled values after saving.
    if (choice == 0) EmptyFilledObjects(written, filledObjects_);
    bytes = report::WriteTemplate(written);
  }
  // KeepShippedTemplate is called before the atomic write replaces the file at `path`.
  report::KeepShippedTemplate(paths_, path);
  rp::WriteFileAtomically(report::LocalPath(path), bytes.toStdString());
  // The written bytes become the new base, so the next save writes only the edits made after this
  // one.
  TakeTemplate(bytes);
  return true;
}

bool TDesignerWindow::RestoreShippedTemplate() {
  const QString file = document_->FileName();
  // Restoring needs a file name, and a new report has none.
  if (file.isEmpty()) {
    dialogs_.ShowError(this, QStringLiteral("当前报表没有对应的模板文件，无法恢复默认模板。"));
    return false;
  }
  const QString target = paths_.SettingReadPathFor(file);
  const QString backup = report::BackupFor(paths_, target);
  // An empty backup path means nothing was kept for this template.
  if (backup.isEmpty()) {
    dialogs_.ShowError(this, QStringLiteral("没有找到 %1 的原始模板（%2）。\n设计器在第一次保存模板前才留存原始模板，"
                                            "这个模板还没有被设计器保存过，无需恢复。")
                                 .arg(QFileInfo(target).fileName(), report::TemplateBackupPath(target)));
    return false;
  }
  if (!dialogs_.AskYesNo(this, kCaption,
                         QStringLiteral("恢复默认模板会用原始模板替换 %1，在设计器中对它做过的全部修改都将丢失。\n"
                                        "是否恢复？")
                             .arg(QFileInfo(target).fileName()))) {
    return false;
  }
  // The restored file is read back and replaces the report, with the settings read path as the
  // document's file name.
  report::RestoreTemplate(backup, target);
  const QByteArray bytes = QByteArray::fromStdString(rp::ReadFileBytes(report::LocalPath(target)));
  document_->ReplaceReport(report::ReadTemplate(bytes, target), target);
  TakeTemplate(bytes);
  statusBar()->showMessage(QStringLiteral("已恢复默认模板 %1").arg(QFileInfo(target).fileName()), 8000);
  return true;
}

bool TDesignerWindow::Save() {
  // With no file name yet, saving becomes Save As.
  if (document_->FileName().isEmpty()) return SaveAs();
  // A template of the program folder the user cannot write goes to the user's own copy.
  const QString target = paths_.SettingWritePathFor(document_->FileName());
  if (!WriteTemplate(target)) return false;
  // The file name becomes the path actually written, so later saves and the title use it.
  document_->SetFileName(target);
  // The stack is marked clean only after a successful write, which removes the title's unsaved
  // mark.
  document_->UndoStack().setClean();
  statusBar()->showMessage(QStringLiteral("已保存到 %1").arg(document_->FileName()), 8000);
  return true;
}

bool TDesignerWindow::SaveAs() {
  QString path = dialogs_.ChooseTemplateToSave(this, document_->FileName());
  if (path.isEmpty()) return false;
  // A name without a suffix gets ".fr3", so "report" becomes "report.fr3"; the path then goes
  // through the settings write path, as in Save.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".fr3");
  path = paths_.SettingWritePathFor(path);
  if (!WriteTemplate(path)) return false;
  document_->SetFileName(path);
  document_->UndoStack().setClean();
  statusBar()->showMessage(QStringLiteral("已保存到 %1").arg(path), 8000);
  return true;
}

void TDesignerWindow::closeEvent(QCloseEvent* event) {
  // A text being typed in the panel counts as an edit.
  panel_->CommitText();
  // Cancelling keeps the window open; Closed, which ends Exec's loop, is emitted only when the
  // close is accepted.
  if (!AskToSave()) {
    event->ignore();
    return;
  }
  event->accept();
  emit Closed();
}

// ------------------------------------------------------------------------------ objects

void TDesignerWindow::InsertView(report::ObjectKind kind) {
  report::ReportPage* page = document_->CurrentPage();
  if (!page) return;
  // The printable area in millimetres, inside the four margins.
  const QRectF printable(page->LeftMargin, page->TopMargin, page->PaperWidth - page->LeftMargin - page->RightMargin,
                         page->PaperHeight - page->TopMargin - page->BottomMargin);
  QPointF at = canvas_->InsertPoint();
  // An insert point outside the printable area falls back to its top-left corner.
  if (!printable.contains(at)) at = printable.topLeft();
  // A band under the point becomes the holder, and the offset is taken from its placed corner;
  // otherwise the page holds the view, measured from the printable corner. With 10 mm margins and
  // a point at (50, 30) outside any band, the offset is (40, 20) mm.
  report::ReportObject* holder = canvas_->BandAt(at);
  const QPointF origin = holder ? canvas_->PlacedRect(holder).topLeft() : printable.topLeft();
  if (!holder) holder = page;
  QPointF offset = at - origin;
  // Snapping rounds the offset to whole millimetres.
  if (canvas_->SnapToGrid()) offset = QPointF(std::round(offset.x()), std::round(offset.y()));

  std::unique_ptr<report::ReportObject> view = NewView(kind);
  // A kind that NewView does not make inserts nothing.
  if (!view) return;
  view->Name = document_->FreeName(NamePrefix(kind));
  view->Left = MmToPx(offset.x());
  view->Top = MmToPx(offset.y());
  report::ReportObject* raw = view.get();
  std::vector<ObjectInsertion> insertions;
  // The view is appended after the holder's existing children, and it is selected once the step is
  // pushed.
  insertions.push_back(ObjectInsertion{holder, holder->Children.size(), std::move(view)});
  document_->Push(new TUndoInsertObjects(QStringLiteral("插入%1").arg(KindText(kind)), std::move(insertions)));
  document_->SetSelection({raw});
}

void TDesignerWindow::InsertClones(const std::vector<const report::ReportObject*>& objects,
                                   const std::vector<QString>& parentNames, double offsetMm, const QString& text) {
  report::ReportPage* page = document_->CurrentPage();
  // objects and parentNames are indexed together and must be the same length; without a shown
  // page, nothing is inserted.
  if (!page || objects.empty()) return;
  std::set<QString> batch;  // names given in this batch, upper-cased
  const auto freeName = [this, &batch](const QString& wanted, report::ObjectKind kind) {
    QString name = wanted;
    // A wanted name is kept unless it is empty, already in the document, or given earlier in this
    // batch (compared upper-cased, so "a1" clashes with "A1"). Otherwise the kind's prefix is
    // tried with 1, 2, 3 and so on, until a number is free in both.
    if (name.isEmpty() || document_->NameTaken(name) || batch.count(name.toUpper())) {
      for (int n = 1;; ++n) {
        name = NamePrefix(kind) + QString::number(n);
        if (!document_->NameTaken(name) && !batch.count(name.toUpper())) break;
      }
    }
    batch.insert(name.toUpper());
    return name;
  };
  std::vector<ObjectInsertion> insertions;
  std::vector<report::ReportObject*> inserted;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Back into the band of that name on the shown page, or onto the page itself.
    report::ReportObject* holder = parentNames[i].isEmpty() ? nullptr : page->FindObject(parentNames[i]);
    // A missing name, a name not found on the shown page, or an object that is not a band all send
    // the clone to the page itself.
    if (!holder || holder->Kind() != report::ObjectKind::Band) holder = page;
    std::unique_ptr<report::ReportObject> clone = objects[i]->Clone();
    std::vector<report::ReportObject*> tree;
    Flatten(*clone, tree);
    // Every object in the clone's tree is renamed, children included.
    for (report::ReportObject* o : tree) o->Name = freeName(o->Name, o->Kind());
    // Only the clone's top object gets the offset.
    clone->Left += MmToPx(offsetMm);
    clone->Top += MmToPx(offsetMm);
    inserted.push_back(clone.get());
    // Objects going to the same holder follow each other.
    std::size_t index = holder->Children.size();
    // Clones bound for the same holder follow one another. If a band has 3 children and two clones
    // go to it, they get indexes 3 and 4.
    for (const ObjectInsertion& earlier : insertions) index += earlier.Parent == holder ? 1 : 0;
    insertions.push_back(ObjectInsertion{holder, index, std::move(clone)});
  }
  // The whole batch is one undo step, and the inserted clones become the selection.
  document_->Push(new TUndoInsertObjects(text, std::move(insertions)));
  document_->SetSelection(std::move(inserted));
}

void TDesignerWindow::CopySelection() {
  Clipboard& clipboard = DesignerClipboard();
  const std::vector<report::ReportObject*> views = document_->SelectedViews();
  // An empty selection leaves the clipboard as it was.
  if (views.empty()) return;
  clipboard.Objects.clear();
  clipboard.ParentNames.clear();
  for (report::ReportObject* o : views) {
    // Clones are taken now, so later edits to the originals do not reach the clipboard.
    clipboard.Objects.push_back(o->Clone());
    report::ReportObject* parent = document_->ParentOf(o);
    clipboard.ParentNames.push_back(parent ? parent->Name : QString());
  }
  UpdateActions();
}

void TDesignerWindow::CutSelection() {
  // Copying keeps only the selected views, but DeleteSelection removes the whole selection as one
  // step.
  CopySelection();
  DeleteSelection();
}

void TDesignerWindow::Paste() {
  const Clipboard& clipboard = DesignerClipboard();
  std::vector<const report::ReportObject*> objects;
  for (const auto& o : clipboard.Objects) objects.push_back(o.get());
  // Pasted over an object of the same place, the copies move aside so that both can be seen.
  bool covers = false;
  if (report::ReportPage* page = document_->CurrentPage()) {
    std::vector<report::ReportObject*> all;
    Flatten(*page, all);
    for (const report::ReportObject* o : objects) {
      for (const report::ReportObject* existing : all) {
        // A clipboard object is counted as covering when any view, at any depth of the page's
        // tree, has the same stored Left and Top; the stored values are compared, not the placed
        // positions.
        covers = covers || (existing->IsView() && existing->Left == o->Left && existing->Top == o->Top);
      }
    }
  }
  // With an empty clipboard, InsertClones returns at once.
  InsertClones(objects, clipboard.ParentNames, covers ? kCloneOffsetMm : 0, QStringLiteral("粘贴"));
}

void TDesignerWindow::DuplicateSelection() {
  std::vector<const report::ReportObject*> objects;
  std::vector<QString> parents;
  for (report::ReportObject* o : document_->SelectedViews()) {
    objects.push_back(o);
    report::ReportObject* parent = document_->ParentOf(o);
    parents.push_back(parent ? parent->Name : QString());
  }
  // Duplicates are always shifted, and they go to the holders named by their originals' parents.
  InsertClones(objects, parents, kCloneOffsetMm, QStringLiteral("创建副本"));
}

void TDesignerWindow::DeleteSelection() {
  std::vector<TUndoDeleteObjects::Removal> removals;
  for (report::ReportObject* o : document_->Selection()) {
    // Each removal pairs the object with its parent, and all removals form one step.
    removals.push_back(TUndoDeleteObjects::Removal{document_->ParentOf(o), o});
  }
  if (removals.empty()) return;
  document_->Push(new TUndoDeleteObjects(QStringLiteral("删除"), removals));
}

void TDesignerWindow::SelectAll() {
  report::ReportPage* page = document_->CurrentPage();
  if (!page) return;
  std::vector<report::ReportObject*> all, views;
  Flatten(*page, all);
  for (report::ReportObject* o : all) {
    // Only objects that are views are selected, at any depth of the page's tree.
    if (o->IsView()) views.push_back(o);
  }
  document_->SetSelection(std::move(views));
}

void TDesignerWindow::AlignSelection(Alignment alignment) {
  const std::vector<report::ReportObject*> views = document_->SelectedViews();
  if (views.size() < 2) return;
  // The first selected view is the reference, and it never moves.
  const QRectF reference = canvas_->PlacedRect(views.front()).normalized();
  std::vector<GeometryChange> changes;
  for (std::size_t i = 1; i < views.size(); ++i) {
    report::ReportObject* o = views[i];
    const QRectF r = canvas_->PlacedRect(o).normalized();
    const QRectF before = GeometryOf(*o);
    QRectF after = before;
    switch (alignment) {
      // Edges are compared where the views are placed, and the difference is added to the view's
      // own position. With a reference left of 20 mm and a view placed at 35 mm whose own Left is
      // 15 mm in its band, the view moves 15 mm left, to Left 0.
      case Alignment::Left: after.moveLeft(before.x() + MmToPx(reference.left() - r.left())); break;
      case Alignment::Right: after.moveLeft(before.x() + MmToPx(reference.right() - r.right())); break;
      case Alignment::Top: after.moveTop(before.y() + MmToPx(reference.top() - r.top())); break;
      case Alignment::Bottom: after.moveTop(before.y() + MmToPx(reference.bottom() - r.bottom())); break;
      // The sizes copy the reference's stored Width or Height unchanged.
      case Alignment::SameWidth: after.setWidth(views.front()->Width); break;
      case Alignment::SameHeight: after.setHeight(views.front()->Height); break;
    }
    // Only views that actually change are recorded.
    if (after != before) changes.push_back(GeometryChange{o, before, after});
  }
  if (changes.empty()) return;
  document_->Push(new TUndoMoveObjects(AlignmentText(alignment), std::move(changes)));
}

void TDesignerWindow::ChangeOrder(OrderChange change) {
  const std::vector<report::ReportObject*> views = document_->SelectedViews();
  std::vector<report::ReportObject*> holders;
  for (report::ReportObject* o : views) {
    report::ReportObject* holder = document_->ParentOf(o);
    // Each holder is listed once, in the order its first selected child appears.
    if (holder && std::find(holders.begin(), holders.end(), holder) == holders.end()) holders.push_back(holder);
  }
  std::vector<std::pair<report::ReportObject*, std::vector<report::ReportObject*>>> orders;
  for (report::ReportObject* holder : holders) {
    std::vector<report::ReportObject*> order;
    for (auto& child : holder->Children) order.push_back(child.get());
    const std::vector<report::ReportObject*> before = order;
    const auto selected = [this](report::ReportObject* o) { return document_->IsSelected(o); };
    // ToFront moves the selected children to the end of Children and ToBack to the start;
    // stable_partition keeps the relative order of both groups.
    if (change == OrderChange::ToFront) {
      std::stable_partition(order.begin(), order.end(), [&](auto* o) { return !selected(o); });
    } else if (change == OrderChange::ToBack) {
      std::stable_partition(order.begin(), order.end(), selected);
    } else if (change == OrderChange::Forward) {
      // The walk runs from the end, so a selected block moves one place as a whole: [A, S1, S2, B]
      // becomes [A, S1, B, S2] and then [A, B, S1, S2].
      for (std::size_t i = order.size(); i-- > 1;) {
        if (selected(order[i - 1]) && !selected(order[i])) std::swap(order[i - 1], order[i]);
      }
    } else {
      // Backward mirrors Forward, walking from the start and moving each selected child one place
      // towards the front of the list.
      for (std::size_t i = 1; i < order.size(); ++i) {
        if (selected(order[i]) && !selected(order[i - 1])) std::swap(order[i - 1], order[i]);
      }
    }
    if (order != before) orders.emplace_back(holder, std::move(order));
  }
  if (orders.empty()) return;
  const QString text = OrderChangeText(change);
  QUndoStack& stack = document_->UndoStack();
  // The per-holder reorders are grouped into one undo step.
  stack.beginMacro(text);
  for (auto& [holder, order] : orders) stack.push(new TUndoReorderChildren(text, *holder, std::move(order)));
  stack.endMacro();
}

// ------------------------------------------------------------------------------ pages

void TDesignerWindow::InsertPage() {
  // The new page goes after the current one, or at the end when no page is current.
  const int at = document_->CurrentPageIndex() >= 0 ? document_->CurrentPageIndex() + 1 : document_->Report().PageCount();
  auto* command = new TUndoInsertPage(QStringLiteral("插入页面"), document_->Report(), at,
                                      ui::NewPage(document_->FreeName(NamePrefix(report::ObjectKind::ReportPage))));
  // The new page is read from the command before the push and made current afterwards.
  report::ReportPage* page = command->Page();
  document_->Push(command);
  document_->SetCurrentPage(page);
}

void TDesignerWindow::DeletePage() {
  report::ReportPage* page = document_->CurrentPage();
  if (!page) return;
  // The page is refused when fewer than two printable pages remain.
  if (document_->PrintablePageIndexes().size() < 2) {
    dialogs_.ShowError(this, QStringLiteral("报表至少要有一个页面，不能删除最后一页。"));
    return;
  }
  document_->Push(new TUndoDeletePage(QStringLiteral("删除页面 %1").arg(page->Name), document_->Report(), page));
}

void RunDesigner(report::Report& report, Dialogs& dialogs, QWidget* parent, const DesignerSetUp& setUp) {
  // The window lives on the stack, and Exec returns only after it has closed.
  TDesignerWindow window(report, dialogs, setUp.FileName, parent);
  window.SetFilledObjects(setUp.FilledObjects, setUp.PersonName);
  window.Exec();
}

}  // namespace ui
