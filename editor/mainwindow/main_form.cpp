#include "editor/mainwindow/main_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileSystemModel>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "editor/mainwindow/dev_local_translator.h"
#include "editor/mainwindow/editors.h"
#include "editor/mainwindow/family_grid.h"
#include "editor/mainwindow/photo_box.h"
#include "editor/preview/preview_control.h"
#include "form/fill_dispatch.h"

namespace ui {

namespace {

constexpr int kInnerPageWidth = 775;
constexpr int kLeftPanelWidth = 257;

QFont SongFont(int pixels) {
  QFont font(QStringLiteral("宋体"));
  font.setPixelSize(pixels);
  return font;
}

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QToolButton* SpeedButton(QWidget* parent, const char* name, const char* hint, QStyle::StandardPixmap icon) {
  auto* button = Named(new QToolButton(parent), name);
  button->setToolTip(QString::fromUtf8(hint));
  button->setIcon(parent->style()->standardIcon(icon));
  button->setIconSize(QSize(24, 24));
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QPushButton* CommandButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = Named(new QPushButton(QString::fromUtf8(caption), parent), name);
  button->setMinimumSize(75, 30);
  return button;
}

}  // namespace

TMainForm::TMainForm(const report::ProgramPaths& paths, std::unique_ptr<Dialogs> dialogs, QWidget* parent)
    : QMainWindow(parent),
      paths_(paths),
      dialogs_(dialogs ? std::move(dialogs) : std::make_unique<QtDialogs>()) {
  setObjectName(QStringLiteral("MainForm"));
  BuildWindow();
  ConnectHandlers();
  RegisterEditorRules();
  SetUpTabOrder();
  FormCreate();
}

TMainForm::~TMainForm() {
  // The child widgets outlive this destructor body; what they and the application signal while
  // they are torn down must not reach the handlers of a window that is no longer whole.
  disconnect(qApp, nullptr, this, nullptr);
  for (QObject* child : findChildren<QObject*>()) {
    disconnect(child, nullptr, this, nullptr);
    child->removeEventFilter(this);
  }
}

void TMainForm::SetDialogs(std::unique_ptr<Dialogs> dialogs) {
  dialogs_ = dialogs ? std::move(dialogs) : std::make_unique<QtDialogs>();
}

// ------------------------------------------------------------------------------ window layout

void TMainForm::BuildWindow() {
  auto* central = Named(new QWidget(this), "MainClient");
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(BuildCommandBar());

  auto* splitter = Named(new QSplitter(Qt::Horizontal, central), "bsSkinSplitter1");
  splitter->setHandleWidth(10);
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(BuildLeftPanel());
  splitter->addWidget(BuildPageControl());
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({kLeftPanelWidth, 1000});
  layout->addWidget(splitter, 1);
  setCentralWidget(central);
}

QWidget* TMainForm::BuildCommandBar() {
  bsSkinPanel1 = Named(new QFrame(this), "bsSkinPanel1");
  static_cast<QFrame*>(bsSkinPanel1)->setFrameShape(QFrame::StyledPanel);
  bsSkinPanel1->setFixedHeight(56);
  auto* bar = new QHBoxLayout(bsSkinPanel1);
  bar->setContentsMargins(8, 4, 8, 4);
  bar->setSpacing(6);

  bsSkinButtonOpen = CommandButton(bsSkinPanel1, "bsSkinButtonOpen", "打开");
  bsSkinButtonSave = CommandButton(bsSkinPanel1, "bsSkinButtonSave", "保存");
  bsSkinButtonNew = CommandButton(bsSkinPanel1, "bsSkinButtonNew", "新建");
  bsSkinButtonOpen->setToolTip(QStringLiteral("打开 (Ctrl+O)"));
  bsSkinButtonSave->setToolTip(QStringLiteral("保存 (Ctrl+S)"));
  bsSkinButtonNew->setToolTip(QStringLiteral("新建 (Ctrl+N)"));
  bsSkinSpeedButtonDoubleRMB =
      SpeedButton(bsSkinPanel1, "bsSkinSpeedButtonDoubleRMB", "打印干部任免审批表", QStyle::SP_FileDialogDetailedView);
  bsSkinSpeedButtonPrintReport =
      SpeedButton(bsSkinPanel1, "bsSkinSpeedButtonPrintReport", "打印当前预览页面", QStyle::SP_FileIcon);
  bsSkinSpeedButtonPageWhole =
      SpeedButton(bsSkinPanel1, "bsSkinSpeedButtonPageWhole", "整页显示", QStyle::SP_TitleBarMaxButton);
  bsSkinSpeedButtonPageWidth =
      SpeedButton(bsSkinPanel1, "bsSkinSpeedButtonPageWidth", "按页宽显示", QStyle::SP_ToolBarHorizontalExtensionButton);
  bsSkinSpeedButtonDefault =
      SpeedButton(bsSkinPanel1, "bsSkinSpeedButtonDefault", "默认显示", QStyle::SP_TitleBarNormalButton);
  bsSkinCheckRadioBoxPageA4 = Named(new QCheckBox(QStringLiteral("A4 页面"), bsSkinPanel1), "bsSkinCheckRadioBoxPageA4");
  bsSkinCheckRadioBoxPageA4->setChecked(true);
  bsSkinCheckRadioBoxPageSize =
      Named(new QCheckBox(QStringLiteral("对称页边距"), bsSkinPanel1), "bsSkinCheckRadioBoxPageSize");
  bsSkinCheckRadioBoxPageSize->setChecked(true);
  bsSkinButtonEditReport = CommandButton(bsSkinPanel1, "bsSkinButtonEditReport", "编辑报表");

  for (QWidget* w : std::initializer_list<QWidget*>{
           bsSkinButtonOpen, bsSkinButtonSave, bsSkinButtonNew, bsSkinSpeedButtonDoubleRMB,
           bsSkinSpeedButtonPrintReport, bsSkinSpeedButtonPageWhole, bsSkinSpeedButtonPageWidth,
           bsSkinSpeedButtonDefault, bsSkinCheckRadioBoxPageA4, bsSkinCheckRadioBoxPageSize,
           bsSkinButtonEditReport}) {
    bar->addWidget(w);
  }
  bar->addStretch(1);

  auto* right = Named(new QWidget(bsSkinPanel1), "bsSkinPanelRight");
  auto* rightLayout = new QHBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  bsSkinButton1 = CommandButton(right, "bsSkinButton1", "设置参数");
  bsSkinButton3 = CommandButton(right, "bsSkinButton3", "退出");
  rightLayout->addWidget(bsSkinButton1);
  rightLayout->addWidget(bsSkinButton3);
  bar->addWidget(right);
  return bsSkinPanel1;
}

QWidget* TMainForm::BuildLeftPanel() {
  bsSkinExPanel1 = Named(new QFrame(this), "bsSkinExPanel1");
  static_cast<QFrame*>(bsSkinExPanel1)->setFrameShape(QFrame::StyledPanel);
  bsSkinExPanel1->setMinimumWidth(28);
  auto* layout = new QVBoxLayout(bsSkinExPanel1);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);

  auto* captionBar = new QHBoxLayout();
  auto* caption = Named(new QLabel(QStringLiteral("选择报表"), bsSkinExPanel1), "bsSkinExPanel1Caption");
  auto* collapse = Named(new QToolButton(bsSkinExPanel1), "bsSkinExPanel1Roll");
  collapse->setArrowType(Qt::LeftArrow);
  collapse->setAutoRaise(true);
  collapse->setFocusPolicy(Qt::NoFocus);
  captionBar->addWidget(caption, 1);
  captionBar->addWidget(collapse);
  layout->addLayout(captionBar);

  auto* strip = Named(new QFrame(bsSkinExPanel1), "bsSkinPanelName");
  strip->setFrameShape(QFrame::StyledPanel);
  auto* stripLayout = new QHBoxLayout(strip);
  stripLayout->setContentsMargins(4, 4, 4, 4);
  cxLabelName = Named(new QLabel(strip), "cxLabelName");
  cxLabelName->setFont(SongFont(19));
  cxLabelName->setStyleSheet(QStringLiteral("color: blue;"));
  cxLabelName->setMinimumHeight(26);
  stripLayout->addWidget(cxLabelName);
  layout->addWidget(strip);

  JamShellModel = new QFileSystemModel(this);
  JamShellModel->setObjectName(QStringLiteral("JamShellModel"));
  JamShellModel->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Drives);
  JamShellModel->setNameFilters({QStringLiteral("*.LRM")});  // no QDir::CaseSensitive: any case
  JamShellModel->setNameFilterDisables(false);
  JamShellModel->setRootPath(QDir::rootPath());
  JamShellTree1 = Named(new QTreeView(bsSkinExPanel1), "JamShellTree1");
  JamShellTree1->setModel(JamShellModel);
  for (int c = 1; c < JamShellModel->columnCount(); ++c) JamShellTree1->hideColumn(c);
  JamShellTree1->setHeaderHidden(true);
  JamShellTree1->setRootIndex(JamShellModel->index(QDir::rootPath()));
  const QModelIndex home = JamShellModel->index(QDir::homePath());
  JamShellTree1->setCurrentIndex(home);
  JamShellTree1->expand(home);
  JamShellTree1->scrollTo(home);
  layout->addWidget(JamShellTree1, 1);

  connect(collapse, &QToolButton::clicked, this, [this, collapse, caption, strip] {
    const bool open = JamShellTree1->isVisible();
    JamShellTree1->setVisible(!open);
    strip->setVisible(!open);
    caption->setVisible(!open);
    collapse->setArrowType(open ? Qt::RightArrow : Qt::LeftArrow);
    bsSkinExPanel1->setMaximumWidth(open ? 28 : QWIDGETSIZE_MAX);
    if (auto* splitter = qobject_cast<QSplitter*>(bsSkinExPanel1->parentWidget())) {
      QList<int> sizes = splitter->sizes();
      const int total = sizes.value(0) + sizes.value(1);
      const int left = open ? 28 : kLeftPanelWidth;
      splitter->setSizes({left, total - left});
    }
  });
  return bsSkinExPanel1;
}

QWidget* TMainForm::BuildPageControl() {
  bsSkinPageControl1 = Named(new QTabWidget(this), "bsSkinPageControl1");
  bsSkinTabSheetEdit = Named(new QWidget(bsSkinPageControl1), "bsSkinTabSheetEdit");
  bsSkinPageControlEdit = Named(new QTabWidget(bsSkinTabSheetEdit), "bsSkinPageControlEdit");
  bsSkinPageControlEdit->setDocumentMode(true);
  bsSkinPageControlEdit->setFont(SongFont(14));
  bsSkinPageControlEdit->setLocale(QLocale(QLocale::Chinese, QLocale::China));
  bsSkinPageControlEdit->setGeometry(0, 0, kInnerPageWidth, 600);
  bsSkinPageControlEdit->addTab(BuildFrontTab(), QStringLiteral("任免表正面"));
  bsSkinPageControlEdit->addTab(BuildBackTab(), QStringLiteral("任免表背面"));
  bsSkinTabSheetEdit->installEventFilter(this);
  bsSkinPageControl1->addTab(bsSkinTabSheetEdit, QStringLiteral("编辑信息"));

  struct PreviewTab {
    QWidget** sheet;
    TPreviewControl** preview;
    const char* sheetName;
    const char* previewName;
    const char* caption;
  };
  const PreviewTab tabs[] = {
      {&bsSkinTabSheetZM, &frxPreviewZM, "bsSkinTabSheetZM", "frxPreviewZM", "预览任免表正面"},
      {&bsSkinTabSheetBM, &frxPreviewBM, "bsSkinTabSheetBM", "frxPreviewBM", "预览任免表背面"},
      {&bsSkinTabSheetDJB, &frxPreviewDJB, "bsSkinTabSheetDJB", "frxPreviewDJB", "预览登记表"},
  };
  for (const auto& tab : tabs) {
    *tab.sheet = Named(new QWidget(bsSkinPageControl1), tab.sheetName);
    auto* layout = new QVBoxLayout(*tab.sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    *tab.preview = Named(new TPreviewControl(*tab.sheet), tab.previewName);
    (*tab.preview)->SetHandlesWheel(false);  // the window's wheel handler scrolls the previews
    layout->addWidget(*tab.preview);
    bsSkinPageControl1->addTab(*tab.sheet, QString::fromUtf8(tab.caption));
  }
  return bsSkinPageControl1;
}

// ------------------------------------------------------------------------------ handlers wiring

void TMainForm::ConnectHandlers() {
  connect(bsSkinButtonNew, &QPushButton::clicked, this, [this] { Guard([this] { bsSkinButtonNewClick(); }); });
  connect(bsSkinButtonOpen, &QPushButton::clicked, this, [this] { Guard([this] { bsSkinButtonOpenClick(); }); });
  connect(bsSkinButtonSave, &QPushButton::clicked, this, [this] { Guard([this] { bsSkinButtonSaveClick(); }); });
  connect(bsSkinButton3, &QPushButton::clicked, this, [this] { Guard([this] { bsSkinButton3Click(); }); });
  connect(bsSkinButtonUP, &QPushButton::clicked, this, [this] { Guard([this] { bsSkinButtonUPClick(); }); });
  connect(bsSkinButtonDown, &QPushButton::clicked, this, [this] { Guard([this] { bsSkinButtonDownClick(); }); });
  connect(bsSkinButtonClean, &QPushButton::clicked, this, [this] { Guard([this] { bsSkinButtonCleanClick(); }); });
  connect(bsSkinButtonInsert, &QPushButton::clicked, this, [this] { Guard([this] { bsSkinButtonInsertClick(); }); });
  connect(bsSkinCheckRadioBoxPageA4, &QCheckBox::clicked, this,
          [this] { Guard([this] { bsSkinCheckRadioBoxPageA4Click(); }); });
  connect(bsSkinCheckRadioBoxPageSize, &QCheckBox::clicked, this,
          [this] { Guard([this] { bsSkinCheckRadioBoxPageSizeClick(); }); });
  connect(bsSkinButtonEditReport, &QPushButton::clicked, this,
          [this] { Guard([this] { bsSkinButtonEditReportClick(); }); });
  connect(JamShellTree1, &QTreeView::doubleClicked, this, [this] { Guard([this] { JamShellTree1DblClick(); }); });
  connect(bsSkinSpeedButtonDoubleRMB, &QToolButton::clicked, this,
          [this] { Guard([this] { bsSkinSpeedButtonDoubleRMBClick(); }); });
  connect(AdvPicture1, &TPhotoBox::LoadRequested, this, [this] { Guard([this] { N1Click(); }); });
  connect(AdvPicture1, &TPhotoBox::SaveRequested, this, [this] { Guard([this] { N2Click(); }); });
  connect(bsSkinPageControl1, &QTabWidget::currentChanged, this,
          [this](int index) { Guard([this, index] { bsSkinPageControl1Change(index); }); });
  connect(qApp, &QApplication::focusChanged, this, &TMainForm::OnFocusChanged);
  ConnectPreviewHandlers();

  const std::pair<QKeySequence, QPushButton*> shortcuts[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_N), bsSkinButtonNew},
      {QKeySequence(Qt::CTRL | Qt::Key_O), bsSkinButtonOpen},
      {QKeySequence(Qt::CTRL | Qt::Key_S), bsSkinButtonSave},
  };
  for (const auto& [keys, button] : shortcuts) {
    auto* shortcut = new QShortcut(keys, this);
    QPushButton* target = button;
    connect(shortcut, &QShortcut::activated, this, [this, target] { ShortcutClick(target); });
  }
}

void TMainForm::ShortcutClick(QPushButton* button) {
  // As a click: the button takes the focus first, so the editor being left runs its exit rule.
  button->setFocus(Qt::ShortcutFocusReason);
  button->click();
}

// ------------------------------------------------------------------------------ creation, showing

void TMainForm::FormCreate() {
  FCurrentReport = nullptr;
  setWindowTitle(QStringLiteral("Rosterpad V 0.22   Quenmoor"));
  Localise();
  PlaceOnScreen();
  FPageA4 = bsSkinCheckRadioBoxPageA4->isChecked();
  document_.FDataChanged = false;
  document_.FFileName.clear();
  document_.FPhotoFileName.clear();
  document_.FPhotoChanged = false;
  document_.Templates.FTemplateKey = "_";
  document_.Templates.FNeedPrepare.fill(true);
  LoadTemplates();
  cxLabelName->clear();
  AdvStringGrid1->WriteHeaderRow();
  NonPhotoPath = paths_.NonPhotoPath;
}

void TMainForm::PlaceOnScreen() {
  // The frame's top-left corner at 0, 0 and the frame as large as the screen; the frame's own
  // margins are known once the window is shown, until then the inside takes the screen's size.
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QSize margins = frameGeometry().size() - geometry().size();
  move(0, 0);
  resize(screen->size() - margins);
}

void TMainForm::Localise() {
  translator_ = new TDevLocalTranslator(this);
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  Guard([this] { translator_->Load(paths_.ExePath + QStringLiteral("DevLocal.ini")); });
  QCoreApplication::installTranslator(translator_);
}

void TMainForm::LoadTemplates() {
  // Each slot in turn becomes the current report; a broken template is reported and the next
  // slot still loads. The view mode stays 3 until the window is shown.
  for (int viewMode : {report::kViewFront, report::kViewBack, report::kViewRegister}) {
    FViewMode = viewMode;
    FCurrentReport = document_.Slot(viewMode);
    Guard([this] {
      report::LoadTemplate(document_.Templates, *FCurrentReport, FViewMode, FPageA4, paths_.DataPath);
    });
  }
}

void TMainForm::ReadLayoutSettings() {
  report::ReadLayoutSettings(QFile::encodeName(paths_.ExePath + QStringLiteral("Zolv.ini")).toStdString(), Layout);
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  Guard([this] { FormShow(); });
}

void TMainForm::FormShow() {
  PlaceOnScreen();
  FViewMode = 0;
  SetPreviewButtonsVisible(false);
  bsSkinPanelPhoto->setFixedWidth(bsSkinPanelPhoto->height() * 4 / 5);
  AdvPicture1->LoadFromFile(NonPhotoPath);
  {
    const QSignalBlocker quiet(bsSkinPageControl1);
    bsSkinPageControl1->setCurrentWidget(bsSkinTabSheetEdit);
  }
  ReadLayoutSettings();
}

void TMainForm::OpenFromCommandLine(const QString& path) {
  Guard([this, path] { OpenDocument(path); });
}

// ------------------------------------------------------------------------------ view switching

void TMainForm::SetPreviewButtonsVisible(bool visible) {
  for (QToolButton* b : {bsSkinSpeedButtonPrintReport, bsSkinSpeedButtonPageWhole, bsSkinSpeedButtonPageWidth,
                         bsSkinSpeedButtonDefault}) {
    b->setVisible(visible);
  }
}

TPreviewControl* TMainForm::CurrentPreviewControl() const { return PreviewOf(FCurrentReport); }

void TMainForm::ShowEditingTab() {
  {
    const QSignalBlocker quiet(bsSkinPageControl1);
    bsSkinPageControl1->setCurrentWidget(bsSkinTabSheetEdit);
  }
  SetPreviewButtonsVisible(false);
  FViewMode = 0;
}

void TMainForm::bsSkinPageControl1Change(int index) {
  QWidget* page = bsSkinPageControl1->widget(index);
  if (page == bsSkinTabSheetEdit) {
    SetPreviewButtonsVisible(false);
    FViewMode = 0;
    return;
  }
  SetPreviewButtonsVisible(true);
  FViewMode = page == bsSkinTabSheetZM ? 1 : page == bsSkinTabSheetBM ? 2 : 3;
  FCurrentReport = document_.Slot(FViewMode);
  if (QWidget* preview = CurrentPreviewControl()) preview->setFocus(Qt::OtherFocusReason);
  CollectEditors();
  FillCurrentReport();
  if (document_.Templates.FNeedPrepare[FViewMode]) {
    ShowReport(FCurrentReport);
    document_.Templates.FNeedPrepare[FViewMode] = false;
  } else {
    RefreshPreview();
  }
}

void TMainForm::bsSkinPageControl1Resize() {
  const int left = (bsSkinTabSheetEdit->width() - bsSkinPageControlEdit->width()) / 2;
  bsSkinPageControlEdit->setGeometry(left, 0, bsSkinPageControlEdit->width(), bsSkinTabSheetEdit->height());
}

void TMainForm::bsSkinButton3Click() { close(); }

// ------------------------------------------------------------------------------ focus and keys

QWidget* TMainForm::ControlOf(QWidget* widget) const {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (exitRules_.contains(w)) return w;
    if (w == this) break;
  }
  return widget;
}

void TMainForm::ApplyExitRule(QWidget* control) {
  const auto rule = exitRules_.value(control);
  if (rule && !document_.FDataChanged) document_.FDataChanged = rule();
}

void TMainForm::OnFocusChanged(QWidget*, QWidget* now) {
  // Focus moving into another window (a dialog, a drop-down) is not leaving the control: the
  // focus comes back to it.
  if (!now || now->window() != this) return;
  QWidget* control = ControlOf(now);
  if (control == activeControl_) return;
  QWidget* left = activeControl_;
  activeControl_ = control;
  if (left) Guard([this, left] { ApplyExitRule(left); });
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == bsSkinTabSheetEdit && event->type() == QEvent::Resize) {
    bsSkinPageControl1Resize();
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !(key->modifiers() & Qt::ControlModifier) && watched->property("rosterpadEnterMoves").toBool()) {
      focusNextPrevChild(true);  // as Tab would
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The editor that still has the focus is left now: its exit rule runs before the question, so
  // a text typed just before closing is not dropped without asking.
  const bool done = RunGuarded(*dialogs_, this, [this] {
    ApplyExitRule(activeControl_);
    ConfirmSave();
  });
  if (done) {
    event->accept();
  } else {
    event->ignore();  // the save failed: the window stays open
  }
}

}  // namespace ui
