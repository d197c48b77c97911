/*
 * Builds and runs the editor's main window: a command bar above a splitter holding the folder pane
 * and a tab control (editing sheet plus front, back and register previews), with the preview
 * pane's overflow bar at the bottom. The constructor builds the widgets, wires their signals, then
 * sets up the document (view, paper, templates, translator); the first show places the window,
 * reads the layout settings and offers recovery. Button, shortcut and tab handlers run through
 * Guard, while the folder pane's batch commands run through OneRoundAtATime so that a second round
 * is refused while one is active. Closing cancels a running round first, otherwise it asks through
 * ConfirmLeave.
 */
#include "editor/mainwindow/main_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/command_icons.h"
#include "editor/folder_memory.h"
#include "editor/mainwindow/dev_local_translator.h"
#include "editor/mainwindow/editors.h"
#include "editor/mainwindow/family_grid.h"
#include "editor/mainwindow/folder_pane.h"
#include "editor/mainwindow/overflow_bar.h"
#include "editor/mainwindow/named_widget.h"
#include "editor/mainwindow/photo_box.h"
#include "editor/mainwindow/preview_pane.h"
#include "editor/mainwindow/record_editors.h"
#include "editor/preview/preview_control.h"
#include "form/fill/fill_dispatch.h"
#include "report/model/local_path.h"

namespace ui {

namespace {

// Initial width of the record editors on the editing sheet; CentreEditingTabs later keeps whatever
// width they have and only moves them sideways.
constexpr int kInnerPageWidth = 775;

// A flat, auto-raised toolbar button with a 24 px icon that never takes the focus, so clicking it
// leaves the keyboard in the editor being typed in; the hint is read as UTF-8 and the icon name as
// Latin-1.
QToolButton* SpeedButton(QWidget* parent, const char* name, const char* hint, const char* icon) {
  auto* button = Named(new QToolButton(parent), name);
  button->setToolTip(QString::fromUtf8(hint));
  button->setIcon(CommandIcon(QString::fromLatin1(icon)));
  button->setIconSize(QSize(24, 24));
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// A captioned button with a 20 px icon and a minimum size of 75 by 30 pixels; unlike SpeedButton
// it keeps the default focus policy, so ShortcutClick can move the focus onto it as a mouse click
// would.
QPushButton* CommandButton(QWidget* parent, const char* name, const char* caption, const char* icon) {
  auto* button = Named(new QPushButton(CommandIcon(QString::fromLatin1(icon)), QString::fromUtf8(caption), parent), name);
  button->setIconSize(QSize(20, 20));
  button->setMinimumSize(75, 30);
  return button;
}

}  // namespace

// A null `dialogs` falls back to QtDialogs; dialogs_ must be set before BuildWindow because the
// folder pane and the record editors are given a reference to it there.
TMainForm::TMainForm(const report::ProgramPaths& paths, std::unique_ptr<Dialogs> dialogs, QWidget* parent)
    : QMainWindow(parent),
      paths_(paths),
      dialogs_(dialogs ? std::move(dialogs) : std::make_unique<QtDialogs>()) {
  setObjectName(QStringLiteral("MainForm"));
  setAttribute(Qt::WA_AlwaysShowToolTips);  // hints on hover, also before the window was clicked
  // The order matters: ConnectHandlers connects to widgets that BuildWindow creates, and
  // FormCreate reads the A4 check box and writes into the folder pane.
  BuildWindow();
  ConnectHandlers();
  FormCreate();
}

TMainForm::~TMainForm() {
  // The child widgets outlive this destructor body; what they and the application signal while
  // they are torn down must not reach the handlers of a window that is no longer whole.
  disconnect(qApp, nullptr, this, nullptr);
  // findChildren searches recursively, so every descendant loses its connections to this window
  // and stops using it as event filter; a resize of the editing sheet during teardown therefore no
  // longer reaches eventFilter.
  for (QObject* child : findChildren<QObject*>()) {
    disconnect(child, nullptr, this, nullptr);
    child->removeEventFilter(this);
  }
}

// A null `dialogs` again means QtDialogs; the folder pane and the record editors keep a pointer to
// the dialogs object, so both are repointed at the new one.
void TMainForm::SetDialogs(std::unique_ptr<Dialogs> dialogs) {
  dialogs_ = dialogs ? std::move(dialogs) : std::make_unique<QtDialogs>();
  folderPane_->SetDialogs(*dialogs_);
  recordEditors_->SetDialogs(*dialogs_);
}

// ------------------------------------------------------------------------------ window layout

void TMainForm::BuildWindow() {
  auto* central = Named(new QWidget(this), "MainClient");
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The preview pane comes first because BuildPageControl puts its three preview controls into the
  // tabs and its overflow bar is added at the bottom of this layout.
  previewPane_ = new PreviewPane(document_, central);
  connect(previewPane_, &PreviewPane::printableChanged, this, [this] { UpdatePrintCommand(); });
  connect(previewPane_, &PreviewPane::overflowChosen, this,
          [this](const OverflowTarget& target) { Guard([this, target] { GoToOverflowTarget(target); }); });
  layout->addWidget(BuildCommandBar());

  // With stretch 0 the folder pane keeps its width when the window resizes and the tabs take the
  // rest; 1000 is only a starting share for the tab side, and neither side can be dragged down to
  // nothing.
  auto* splitter = Named(new QSplitter(Qt::Horizontal, central), "bsSkinSplitter1");
  splitter->setHandleWidth(10);
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(BuildLeftPanel());
  splitter->addWidget(BuildPageControl());
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({FolderPane::kOpenWidth, 1000});
  layout->addWidget(splitter, 1);
  layout->addWidget(previewPane_->OverflowBar());
  setCentralWidget(central);
}

QWidget* TMainForm::BuildCommandBar() {
  // A bar of fixed 56 px height: the buttons and boxes go in from the left in the order listed
  // below, then a stretch, then the right-hand panel with settings and exit.
  commandBar_ = Named(new QFrame(this), "bsSkinPanel1");
  static_cast<QFrame*>(commandBar_)->setFrameShape(QFrame::StyledPanel);
  commandBar_->setFixedHeight(56);
  auto* bar = new QHBoxLayout(commandBar_);
  bar->setContentsMargins(8, 4, 8, 4);
  bar->setSpacing(6);

  openButton_ = CommandButton(commandBar_, "bsSkinButtonOpen", "打开", "open");
  saveButton_ = CommandButton(commandBar_, "bsSkinButtonSave", "保存", "save");
  saveAsButton_ = CommandButton(commandBar_, "bsSkinButtonSaveAs", "另存为", "save");
  newButton_ = CommandButton(commandBar_, "bsSkinButtonNew", "新建", "new");
  // The tooltips name the key combinations that ConnectHandlers binds to these four buttons.
  openButton_->setToolTip(QStringLiteral("打开 (Ctrl+O)"));
  saveButton_->setToolTip(QStringLiteral("保存 (Ctrl+S)"));
  saveAsButton_->setToolTip(QStringLiteral("另存为 (Ctrl+Shift+S)"));
  newButton_->setToolTip(QStringLiteral("新建 (Ctrl+N)"));
  printBothButton_ =
      SpeedButton(commandBar_, "bsSkinSpeedButtonDoubleRMB", "打印干部任免审批表", "print-both");
  printPreviewButton_ =
      SpeedButton(commandBar_, "bsSkinSpeedButtonPrintReport", "打印当前预览页面 (Ctrl+P)", "print");
  wholePageButton_ =
      SpeedButton(commandBar_, "bsSkinSpeedButtonPageWhole", "整页显示", "zoom-whole-page");
  pageWidthButton_ =
      SpeedButton(commandBar_, "bsSkinSpeedButtonPageWidth", "按页宽显示", "zoom-page-width");
  defaultZoomButton_ =
      SpeedButton(commandBar_, "bsSkinSpeedButtonDefault", "默认显示", "zoom-100");
  // Both boxes start checked; FormCreate sets the document's paper from the A4 box, A4 when
  // checked and B5 otherwise.
  paperA4Box_ = Named(new QCheckBox(QStringLiteral("A4 页面"), commandBar_), "bsSkinCheckRadioBoxPageA4");
  paperA4Box_->setChecked(true);
  mirroredMarginsBox_ =
      Named(new QCheckBox(QStringLiteral("对称页边距"), commandBar_), "bsSkinCheckRadioBoxPageSize");
  mirroredMarginsBox_->setChecked(true);
  editReportButton_ = CommandButton(commandBar_, "bsSkinButtonEditReport", "编辑报表", "edit-report");

  for (QWidget* w : std::initializer_list<QWidget*>{
           openButton_, saveButton_, saveAsButton_, newButton_, printBothButton_,
           printPreviewButton_, wholePageButton_, pageWidthButton_,
           defaultZoomButton_, paperA4Box_, mirroredMarginsBox_,
           editReportButton_}) {
    bar->addWidget(w);
  }
  bar->addStretch(1);

  auto* right = Named(new QWidget(commandBar_), "bsSkinPanelRight");
  auto* rightLayout = new QHBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  parametersButton_ = CommandButton(right, "bsSkinButton1", "设置参数", "settings");
  exitButton_ = CommandButton(right, "bsSkinButton3", "退出", "exit");
  rightLayout->addWidget(parametersButton_);
  rightLayout->addWidget(exitButton_);
  bar->addWidget(right);
  return commandBar_;
}

QWidget* TMainForm::BuildLeftPanel() {
  folderPane_ = new FolderPane(*dialogs_, this);
  return folderPane_;
}

QWidget* TMainForm::BuildPageControl() {
  mainTabs_ = Named(new QTabWidget(this), "bsSkinPageControl1");
  editingSheet_ = Named(new QWidget(mainTabs_), "bsSkinTabSheetEdit");
  // The record editors sit on the editing sheet without a layout, at an absolute position; the
  // event filter installed on the sheet recentres them at every resize.
  recordEditors_ = new RecordEditors(document_, *dialogs_, editingSheet_);
  // The resume is marked by the office's rules from the start; a rules file that cannot be read
  // is named when the forms are checked.
  try {
    // On an exception SetFillingRules is not called, so the editors start without rules set.
    recordEditors_->SetFillingRules(ReadFillingRules(nullptr));
  } catch (const std::exception&) {
  }
  recordEditors_->setGeometry(0, 0, kInnerPageWidth, 600);
  editingSheet_->installEventFilter(this);
  mainTabs_->addTab(editingSheet_, QStringLiteral("编辑信息"));

  // Each entry gives the sheet member to create, the view whose preview control it holds, the
  // object name and the tab caption; MainTabChanged maps pages back to views by comparing with
  // these same sheet pointers.
  struct PreviewTab {
    QWidget** sheet;
    report::ViewMode view;
    const char* sheetName;
    const char* caption;
  };
  const PreviewTab tabs[] = {
      {&frontPreviewSheet_, report::ViewMode::Front, "bsSkinTabSheetZM", "预览任免表正面"},
      {&backPreviewSheet_, report::ViewMode::Back, "bsSkinTabSheetBM", "预览任免表背面"},
      {&registerPreviewSheet_, report::ViewMode::Register, "bsSkinTabSheetDJB", "预览登记表"},
  };
  for (const auto& tab : tabs) {
    *tab.sheet = Named(new QWidget(mainTabs_), tab.sheetName);
    auto* layout = new QVBoxLayout(*tab.sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(previewPane_->Preview(tab.view));
    mainTabs_->addTab(*tab.sheet, QString::fromUtf8(tab.caption));
  }
  return mainTabs_;
}

// ------------------------------------------------------------------------------ handlers wiring

void TMainForm::ConnectHandlers() {
  // Every button, photo and tab handler runs inside Guard; the four folder-pane batch commands go
  // through OneRoundAtATime instead, which also closes the window afterwards when a close came in
  // meanwhile.
  connect(newButton_, &QPushButton::clicked, this, [this] { Guard([this] { NewClicked(); }); });
  connect(openButton_, &QPushButton::clicked, this, [this] { Guard([this] { OpenClicked(); }); });
  connect(saveButton_, &QPushButton::clicked, this, [this] { Guard([this] { SaveClicked(); }); });
  connect(saveAsButton_, &QPushButton::clicked, this, [this] { Guard([this] { SaveAsClicked(); }); });
  connect(exitButton_, &QPushButton::clicked, this, [this] { Guard([this] { ExitClicked(); }); });
  connect(paperA4Box_, &QCheckBox::clicked, this,
          [this] { Guard([this] { PaperClicked(); }); });
  connect(mirroredMarginsBox_, &QCheckBox::clicked, this,
          [this] { Guard([this] { MarginsClicked(); }); });
  connect(editReportButton_, &QPushButton::clicked, this,
          [this] { Guard([this] { EditReport(); }); });
  connect(folderPane_, &FolderPane::openRequested, this,
          [this](const QString& path) { Guard([this, path] { OpenFromFolderPane(path); }); });
  connect(folderPane_, &FolderPane::checkRequested, this,
          [this](const QString& folder) { OneRoundAtATime([this, folder] { CheckFolder(folder); }); });
  connect(folderPane_, &FolderPane::printRoundRequested, this,
          [this](const QStringList& forms) { OneRoundAtATime([this, forms] { PrintRound(forms); }); });
  connect(folderPane_, &FolderPane::exportRoundRequested, this,
          [this](const QStringList& forms) { OneRoundAtATime([this, forms] { ExportRound(forms); }); });
  connect(folderPane_, &FolderPane::exportEachRequested, this,
          [this](const QStringList& forms) { OneRoundAtATime([this, forms] { ExportEach(forms); }); });
  connect(printBothButton_, &QToolButton::clicked, this,
          [this] { Guard([this] { PrintBothSides(); }); });
  connect(recordEditors_->PhotoBox(), &TPhotoBox::LoadRequested, this,
          [this] { Guard([this] { LoadPhotoFromFile(); }); });
  connect(recordEditors_->PhotoBox(), &TPhotoBox::SaveRequested, this,
          [this] { Guard([this] { SavePhotoToFile(); }); });
  connect(mainTabs_, &QTabWidget::currentChanged, this,
          [this](int index) { Guard([this, index] { MainTabChanged(index); }); });
  ConnectPreviewHandlers();
  ConnectDocumentStatus();
  ConnectRecovery();

  // The shortcuts do not call the handlers directly but go through ShortcutClick, so the focus
  // moves and the click happens as with the mouse.
  const std::pair<QKeySequence, QPushButton*> shortcuts[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_N), newButton_},
      {QKeySequence(Qt::CTRL | Qt::Key_O), openButton_},
      {QKeySequence(Qt::CTRL | Qt::Key_S), saveButton_},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), saveAsButton_},
  };
  for (const auto& [keys, button] : shortcuts) {
    auto* shortcut = new QShortcut(keys, this);
    // A structured binding cannot be captured by a lambda before C++20, hence the copy into
    // `target`.
    QPushButton* target = button;
    connect(shortcut, &QShortcut::activated, this, [this, target] { ShortcutClick(target); });
  }
}

void TMainForm::ShortcutClick(QPushButton* button) {
  // As a click: the button takes the focus first, so the editor being left runs its exit rule.
  // Then the keyboard goes back where the clerk was typing, unless the command put it elsewhere.
  const QPointer<QWidget> typingIn = QApplication::focusWidget();
  button->setFocus(Qt::ShortcutFocusReason);
  button->click();
  // The focus goes back only while the button still holds it, that is when the command moved it
  // nowhere else, and only to a widget that is still visible and enabled.
  if (typingIn && typingIn->isVisible() && typingIn->isEnabled() && QApplication::focusWidget() == button) {
    typingIn->setFocus(Qt::OtherFocusReason);  // not a reason that selects an editor's whole text
  }
}

// ------------------------------------------------------------------------------ creation, showing

void TMainForm::FormCreate() {
  // The document starts in the edit view with no file name and nothing modified; LoadTemplates
  // then leaves the Register slot as view and shown report until FormShow sets the edit view.
  document_.SetShownReport(report::ViewMode::Edit);
  setWindowTitle(QStringLiteral("Rosterpad V 0.22   Quenmoor"));
  Localise();
  PlaceOnScreen();
  document_.SetPaperKind(paperA4Box_->isChecked() ? report::Paper::A4 : report::Paper::B5);
  document_.SetRecordModified(false);
  document_.SetFileName(QString());
  document_.SetPhotoModified(false);
  document_.ResetTemplates();
  LoadTemplates();
  folderPane_->SetFileNameText(QString());
  // The photo path that FormShow displays when the window first appears.
  NonPhotoPath = paths_.NonPhotoPath;
}

void TMainForm::PlaceOnScreen() {
  // The frame's top-left corner at 0, 0 and the frame as large as the screen; the frame's own
  // margins are known once the window is shown, until then the inside takes the screen's size.
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // Margins are the frame's size minus the client area's: a frame of 1936×1095 around a client of
  // 1920×1056 gives 16×39, so on a 1920×1080 screen the client is resized to 1904×1041.
  const QSize margins = frameGeometry().size() - geometry().size();
  move(0, 0);
  resize(screen->size() - margins);
}

void TMainForm::Localise() {
  translator_ = new TDevLocalTranslator(this);
  // Chinese (China) becomes the default locale before the translator reads DevLocal.ini from
  // paths_.ExePath and is installed for the whole application.
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  Guard([this] { translator_->Load(paths_.ExePath + QStringLiteral("DevLocal.ini")); });
  QCoreApplication::installTranslator(translator_);
}

void TMainForm::LoadTemplates() {
  // Each slot in turn becomes the current report; a broken template is reported and the next
  // slot still loads. The view mode stays 3 until the window is shown.
  for (report::ViewMode viewMode : {report::ViewMode::Front, report::ViewMode::Back, report::ViewMode::Register}) {
    // Both the view and the shown report are set to the slot so that LoadTemplate fills that slot
    // as the current report.
    document_.SetView(viewMode);
    document_.SetShownReport(viewMode);
    Guard([this, viewMode] { document_.LoadTemplate(viewMode, paths_); });
  }
}

namespace {

// Where the editor remembers which state of the layout settings file it has already warned about.
QString MessagesSettingsFile() {
  // messages.ini lies in the same folder as the default folder-memory settings file.
  return QFileInfo(FolderMemory::DefaultSettingsFile()).absolutePath() + QStringLiteral("/messages.ini");
}

}  // namespace

void TMainForm::ReadLayoutSettings() {
  const QString path = paths_.SettingReadPath(QStringLiteral("Zolv.ini"));
  report::LayoutSettings layout;
  const std::vector<report::LayoutSettingProblem> problems =
      report::ReadLayoutSettings(report::LocalPath(path), layout);
  // The layout is applied whether or not problems were found, so unusable values are used with
  // their defaults.
  document_.SetLayout(layout);
  if (problems.empty()) return;
  // Values that cannot be used have taken their defaults. The user is told once for each state of
  // the file (its path, size and time of change), not at every start.
  const QFileInfo info(path);
  // The stamp joins the absolute path, the size in bytes and the change time in milliseconds with
  // "|"; any edit that changes the size or the time gives a new stamp and so a new message.
  const QString stamp = QStringLiteral("%1|%2|%3")
                            .arg(info.absoluteFilePath())
                            .arg(info.size())
                            .arg(info.lastModified().toMSecsSinceEpoch());
  QSettings reported(MessagesSettingsFile(), QSettings::IniFormat);
  if (reported.value(QStringLiteral("layoutSettings/reported")).toString() == stamp) return;
  // The stamp is stored and synced before the message is shown, so it is written even if showing
  // the message fails.
  reported.setValue(QStringLiteral("layoutSettings/reported"), stamp);
  reported.sync();
  dialogs_->ShowError(this, QString::fromUtf8(report::LayoutSettingProblemsMessage(report::LocalPath(path), problems)));
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // shown_ limits FormShow to the first show; later shows, for example after minimising, do not
  // place the window or offer recovery again.
  if (shown_) return;
  shown_ = true;
  Guard([this] { FormShow(); });
}

void TMainForm::FormShow() {
  PlaceOnScreen();
  document_.SetView(report::ViewMode::Edit);
  SetPreviewButtonsVisible(false);
  recordEditors_->FitPhotoPanel();
  ShowPhotoFile(NonPhotoPath);
  {
    // The blocker keeps currentChanged from reaching MainTabChanged; the edit view was already set
    // directly above.
    const QSignalBlocker quiet(mainTabs_);
    mainTabs_->setCurrentWidget(editingSheet_);
  }
  ReadLayoutSettings();
  OfferRecovery();
}

void TMainForm::OpenFromCommandLine(const QString& path) {
  // The form restored at the start (after a crash) is already the one shown, with its changes.
  if (!document_.FileName().isEmpty() && QFileInfo(path).absoluteFilePath() == QFileInfo(document_.FileName()).absoluteFilePath()) {
    return;
  }
  // What the system would only say in its own words, said here in the clerk's.
  const QFileInfo named(path);
  QString reason;
  // The checks run in order: a link whose target is gone (exists follows the link), then a missing
  // file split by whether its folder exists, then a folder; an existing file falls through to
  // OpenDocument.
  if (named.isSymLink() && !named.exists()) {
    reason = QStringLiteral("这是一个快捷方式，它指向的文件已不存在。");
  } else if (!named.exists()) {
    reason = QFileInfo(named.absolutePath()).isDir() ? QStringLiteral("文件不存在（可能已被移动、改名或删除）。")
                                                     : QStringLiteral("文件所在的文件夹不存在。");
  } else if (named.isDir()) {
    reason = QStringLiteral("这是一个文件夹，不是任免审批表文件。");
  }
  if (!reason.isEmpty()) {
    dialogs_->ShowError(this, QStringLiteral("无法打开 %1\n%2").arg(QDir::toNativeSeparators(named.absoluteFilePath()), reason));
    return;
  }
  Guard([this, path] { OpenDocument(path); });
}

// ------------------------------------------------------------------------------ view switching

void TMainForm::SetPreviewButtonsVisible(bool visible) {
  // The print and zoom buttons appear only on the preview tabs; the both-sides print button stays
  // visible on every tab.
  for (QToolButton* b : {printPreviewButton_, wholePageButton_, pageWidthButton_,
                         defaultZoomButton_}) {
    b->setVisible(visible);
  }
}

TPreviewControl* TMainForm::CurrentPreviewControl() const { return previewPane_->ShownPreview(); }

// Switches to the editing sheet without MainTabChanged running, doing the same edit-view work here
// instead.
void TMainForm::ShowEditingTab() {
  {
    const QSignalBlocker quiet(mainTabs_);
    mainTabs_->setCurrentWidget(editingSheet_);
  }
  SetPreviewButtonsVisible(false);
  document_.SetView(report::ViewMode::Edit);
}

void TMainForm::MainTabChanged(int index) {
  QWidget* page = mainTabs_->widget(index);
  if (page == editingSheet_) {
    SetPreviewButtonsVisible(false);
    document_.SetView(report::ViewMode::Edit);
    return;
  }
  SetPreviewButtonsVisible(true);
  // Any page that is neither the editing, front nor back sheet is taken as the register sheet.
  const report::ViewMode view = page == frontPreviewSheet_  ? report::ViewMode::Front
                                : page == backPreviewSheet_ ? report::ViewMode::Back
                                                            : report::ViewMode::Register;
  document_.SetView(view);
  document_.SetShownReport(view);
  recordEditors_->TakePendingEdit();  // the preview shows what the editors show
  if (QWidget* preview = CurrentPreviewControl()) preview->setFocus(Qt::OtherFocusReason);
  UpdatePrintCommand();
  // The report is filled first; a view flagged in FNeedPrepare is then fully shown once and its
  // flag cleared, and later visits only refresh it.
  FillCurrentReport();
  if (document_.Templates().FNeedPrepare[static_cast<std::size_t>(view)]) {
    previewPane_->Show(view);
    document_.SetNeedPrepare(view, false);
  } else {
    previewPane_->Refresh();
  }
}

void TMainForm::CentreEditingTabs() {
  // left = (sheet width − editors width) / 2, for example (1000 − 775) / 2 = 112 with integer
  // division; on a sheet narrower than the editors left is negative and they overhang both sides
  // equally, while the height follows the sheet.
  const int left = (editingSheet_->width() - recordEditors_->width()) / 2;
  recordEditors_->setGeometry(left, 0, recordEditors_->width(), editingSheet_->height());
}

void TMainForm::ExitClicked() { close(); }

void TMainForm::GoToOverflowTarget(const OverflowTarget& target) {
  // A target with no editor does nothing; otherwise the tab switch is not blocked, so
  // MainTabChanged runs and sets the edit view before the editor gets the focus.
  QWidget* editor = recordEditors_->EditorOf(target);
  if (!editor) return;
  mainTabs_->setCurrentWidget(editingSheet_);
  recordEditors_->FocusEditor(editor);
}

// ------------------------------------------------------------------------------ editing sheet, closing

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // Returning false lets the sheet still handle its own resize after the editors are recentred.
  if (watched == editingSheet_ && event->type() == QEvent::Resize) {
    CentreEditingTabs();
    return false;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::OneRoundAtATime(const std::function<void()>& round) {
  // While activeRound_ is set, a new round is refused, with a message that names the running round
  // by its window title.
  if (activeRound_) {
    dialogs_->ShowInfo(this, QStringLiteral("另一批表格正在处理（%1），请等它结束或取消后再试。").arg(activeRound_->windowTitle()));
    return;
  }
  Guard(round);
  // closeAfterRound_ is set by closeEvent when a close arrived during the round; the close is
  // retried from the event loop once Guard has returned.
  if (closeAfterRound_) {
    closeAfterRound_ = false;
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // A round of forms still running is cancelled first; the window closes (asking as always) once
  // the round has stopped at the end of the form it was doing.
  if (activeRound_) {
    closeAfterRound_ = true;
    // The round is cancelled through its own canceled signal, the same way as a user's cancel.
    emit activeRound_->canceled();
    event->ignore();
    return;
  }
  // The editor that still has the focus is left first (ConfirmLeave takes the pending edit), so
  // a text typed just before closing is not dropped without asking.
  bool leave = false;
  // leave stays false unless ConfirmLeave ran to its end and agreed, so any failure inside it
  // keeps the window open.
  const bool done = RunGuarded(*dialogs_, this, [this, &leave] { leave = ConfirmLeave(); });
  if (done && leave) {
    event->accept();
  } else {
    event->ignore();  // cancelled, or the save did not complete: the window stays open
  }
}

}  // namespace ui
