/*
 * Shows the properties of the designer's selected report objects, or of the current page when
 * nothing is selected, in ten group boxes inside a scroll area, and turns each edit into an
 * undoable command pushed on the TDesignerDocument. Refresh fills every control from the first
 * target while updating_ is set, so the commit slots reached by the controls' signals return at
 * once and do not echo shown values back as edits. Each Commit method compares the control's value
 * with every target and records a change only for targets that differ. The document's Changed,
 * SelectionChanged and PageChanged signals then lead back to Refresh, which shows the result.
 */
#include "ui/designer_property_panel.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "report/line_view.h"
#include "report/memo_view.h"
#include "report/picture_view.h"
#include "report/report_page.h"
#include "report/rich_view.h"
#include "report/shape_view.h"
#include "ui/designer_defaults.h"
#include "ui/designer_document.h"
#include "ui/dialogs.h"
#include "ui/undo_move_objects.h"
#include "ui/undo_set_properties.h"

namespace ui {

namespace {

using report::MmToPx;
using report::PxToMm;

// 1440 twips per inch divided by 25.4 mm per inch, about 56.69. Rich-text indents are kept in
// twips and shown in millimetres, e.g. 10 mm is lround(566.9) = 567 twips.
constexpr double kTwipsPerMm = 1440 / 25.4;

// Only memo, picture, rich and shape views have an editable border here; every other kind,
// including LineView, whose Border the line group edits itself, gives null. FramedTargets filters
// on that null, and the commit code dereferences the result only for objects that passed the
// filter.
report::Frame* FrameOf(report::ReportObject& o) {
  switch (o.Kind()) {
    case report::ObjectKind::Memo: return &static_cast<report::MemoView&>(o).Border;
    case report::ObjectKind::Picture: return &static_cast<report::PictureView&>(o).Border;
    case report::ObjectKind::Rich: return &static_cast<report::RichView&>(o).Border;
    case report::ObjectKind::Shape: return &static_cast<report::ShapeView&>(o).Border;
    default: return nullptr;
  }
}

// Covers the same four kinds as FrameOf, so every framed target also has a fill. An invalid QColor
// stands for no fill.
QColor* FillOf(report::ReportObject& o) {
  switch (o.Kind()) {
    case report::ObjectKind::Memo: return &static_cast<report::MemoView&>(o).Fill;
    case report::ObjectKind::Picture: return &static_cast<report::PictureView&>(o).Fill;
    case report::ObjectKind::Rich: return &static_cast<report::RichView&>(o).Fill;
    case report::ObjectKind::Shape: return &static_cast<report::ShapeView&>(o).Fill;
    default: return nullptr;
  }
}

// Frame sides in the panel's order: left, top, right, bottom.
constexpr int kSideBits[4] = {report::Frame::Left, report::Frame::Top, report::Frame::Right, report::Frame::Bottom};
// Maps a side index in the panel's order to that side's line. Any index above 2 gives the bottom
// line.
report::FrameLine& SideLine(report::Frame& f, int side) {
  switch (side) {
    case 0: return f.LeftLine;
    case 1: return f.TopLine;
    case 2: return f.RightLine;
    default: return f.BottomLine;
  }
}

// A font size in points as the template files keep it: a whole pixel height at 96 dpi.
double WholePixelSize(double points) {
  // Rounds to whole pixels at 96 dpi, at least 1 px. For example, 11 pt is 14.67 px, which rounds
  // to 15 px and gives back 11.25 pt; 0.3 pt rounds to 0 px, is raised to 1 px and becomes 0.75
  // pt.
  const double px = std::max(1.0, std::round(points * 96.0 / 72.0));
  return px * 72.0 / 96.0;
}

// Memo text as the editor shows it (LF) and as the report keeps it (CR LF).
QString ShownText(QString text) {
  // CR LF pairs are replaced before lone CRs, so each pair becomes a single LF rather than two.
  // For example, "a\r\nb\rc" becomes "a\nb\nc".
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}
QString StoredText(QString text) {
  // Every LF becomes CR LF. The text comes from the editor, which holds only LF, so no pair is
  // doubled.
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return text;
}

// Shows only the paragraphs' texts, one per line, without their formats. CommitText compares the
// edited text with this same form to decide whether a rich view changed.
QString RichPlainText(const report::RichView& rich) {
  QStringList lines;
  for (const auto& p : rich.Paragraphs) lines << p.Text;
  return lines.join(QLatin1Char('\n'));
}

// size is the paper code kept in ReportPage::PaperSize; width and height are in millimetres for
// portrait, and CommitPaper swaps them for landscape.
struct PaperEntry {
  const char* label;
  int size;
  double width, height;  // portrait
};
// The custom entry must stay last. Refresh falls back to the last item for an unknown paper code,
// and CommitPaper clamps the combo index to 0..2 before indexing this table.
const PaperEntry kPapers[] = {
    {"A4 (210 × 297 毫米)", 9, 210, 297},
    {"B5 (182 × 257 毫米)", 13, 182, 257},
    {"自定义", 256, 0, 0},
};

// The title is read as UTF-8 because the labels passed in are Chinese; the object name is plain
// Latin-1.
QGroupBox* Group(const char* title, const char* name) {
  auto* box = new QGroupBox(QString::fromUtf8(title));
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

}  // namespace

// Builds every group into one column before the first Refresh, because Refresh shows, hides and
// fills all of the group members.
TDesignerPropertyPanel::TDesignerPropertyPanel(TDesignerDocument& document, Dialogs& dialogs, QWidget* parent)
    : QScrollArea(parent), document_(document), dialogs_(dialogs) {
  setObjectName(QStringLiteral("DesignerPropertyPanel"));
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(6);
  // The order of this list is the order of the groups from top to bottom. Each Build method also
  // stores its group box in a member, which Refresh uses.
  for (QWidget* group : {BuildObjectGroup(), BuildTextGroup(), BuildFontGroup(), BuildAlignGroup(), BuildFrameGroup(),
                         BuildLineGroup(), BuildFillGroup(), BuildPictureGroup(), BuildRichGroup(), BuildPageGroup()}) {
    column->addWidget(group);
  }
  column->addStretch(1);
  setWidget(body);
  // The horizontal scroll bar is off, so the panel is made at least as wide as its contents, plus
  // 16 px.
  setMinimumWidth(body->sizeHint().width() + 16);

  // Any command pushed on the document, from this panel or elsewhere, ends in one of these
  // signals, so the controls always catch up with the model.
  connect(&document_, &TDesignerDocument::Changed, this, &TDesignerPropertyPanel::Refresh);
  connect(&document_, &TDesignerDocument::SelectionChanged, this, &TDesignerPropertyPanel::Refresh);
  connect(&document_, &TDesignerDocument::PageChanged, this, &TDesignerPropertyPanel::Refresh);
  Refresh();
}

// ------------------------------------------------------------------------------ building

QDoubleSpinBox* TDesignerPropertyPanel::MmSpin(const char* name, double min, double max) {
  // Keyboard tracking is off, so valueChanged fires when typing is confirmed or the arrows are
  // used, not at every keystroke. A typed number then becomes one undo step rather than one per
  // digit.
  auto* spin = new QDoubleSpinBox;
  spin->setObjectName(QString::fromLatin1(name));
  spin->setRange(min, max);
  spin->setDecimals(2);
  spin->setSingleStep(1);
  spin->setSuffix(QStringLiteral(" 毫米"));
  spin->setKeyboardTracking(false);
  return spin;
}

QWidget* TDesignerPropertyPanel::BuildObjectGroup() {
  objectGroup_ = Group("对象", "DesignerObjectGroup");
  auto* form = new QFormLayout(objectGroup_);
  name_ = new QLineEdit;
  name_->setObjectName(QStringLiteral("DesignerName"));
  kind_ = new QLabel;
  form->addRow(QStringLiteral("名称"), name_);
  form->addRow(QStringLiteral("类型"), kind_);
  connect(name_, &QLineEdit::editingFinished, this, &TDesignerPropertyPanel::CommitName);

  // These rows sit in their own widget so that Refresh can hide position, size and visibility
  // together while the page is the target.
  geometryRows_ = new QWidget;
  auto* geometry = new QFormLayout(geometryRows_);
  geometry->setContentsMargins(0, 0, 0, 0);
  // Negative values are allowed, so an object can lie left of or above the page's origin.
  left_ = MmSpin("DesignerLeft", -2000, 2000);
  top_ = MmSpin("DesignerTop", -2000, 2000);
  width_ = MmSpin("DesignerWidth", -2000, 2000);
  height_ = MmSpin("DesignerHeight", -2000, 2000);
  geometry->addRow(QStringLiteral("左"), left_);
  geometry->addRow(QStringLiteral("上"), top_);
  geometry->addRow(QStringLiteral("宽"), width_);
  geometry->addRow(QStringLiteral("高"), height_);
  visible_ = new QCheckBox(QStringLiteral("可见"));
  visible_->setObjectName(QStringLiteral("DesignerVisible"));
  geometry->addRow(QString(), visible_);
  form->addRow(geometryRows_);
  QDoubleSpinBox* spins[] = {left_, top_, width_, height_};
  // Each spin box passes its own index (0 left, 1 top, 2 width, 3 height), so CommitGeometry
  // changes only that one value of each selected object.
  for (int i = 0; i < 4; ++i) {
    connect(spins[i], &QDoubleSpinBox::valueChanged, this, [this, i] { CommitGeometry(i); });
  }
  // toggled also fires when Refresh calls setChecked; CommitVisible ignores those calls through
  // updating_.
  connect(visible_, &QCheckBox::toggled, this, &TDesignerPropertyPanel::CommitVisible);
  return objectGroup_;
}

QWidget* TDesignerPropertyPanel::BuildTextGroup() {
  textGroup_ = Group("文本", "DesignerTextGroup");
  auto* box = new QVBoxLayout(textGroup_);
  text_ = new QPlainTextEdit;
  text_->setObjectName(QStringLiteral("DesignerText"));
  // With Tab moving focus instead of inserting a tab, leaving the field by keyboard also raises
  // the FocusOut that commits the text.
  text_->setTabChangesFocus(true);
  text_->setMinimumHeight(70);
  text_->setMaximumHeight(110);
  // The panel's eventFilter watches this editor, so the text is committed on FocusOut as one undo
  // step per edit, not one per keystroke.
  text_->installEventFilter(this);
  box->addWidget(text_);
  return textGroup_;
}

QWidget* TDesignerPropertyPanel::BuildFontGroup() {
  fontGroup_ = Group("字体", "DesignerFontGroup");
  auto* form = new QFormLayout(fontGroup_);
  fontName_ = new QComboBox;
  fontName_->setObjectName(QStringLiteral("DesignerFontName"));
  // Typed font names are applied as they stand, and NoInsert keeps them from being added to the
  // list.
  fontName_->setEditable(true);
  fontName_->setInsertPolicy(QComboBox::NoInsert);
  fontName_->addItems({QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("楷体"), QStringLiteral("仿宋"),
                       QStringLiteral("Arial"), QStringLiteral("Tahoma"), QStringLiteral("Times New Roman")});
  fontSize_ = new QDoubleSpinBox;
  fontSize_->setObjectName(QStringLiteral("DesignerFontSize"));
  // The step of 0.75 pt is one pixel at 96 dpi, matching how WholePixelSize rounds the size on
  // commit.
  fontSize_->setRange(0.75, 300);
  fontSize_->setDecimals(2);
  fontSize_->setSingleStep(0.75);
  fontSize_->setSuffix(QStringLiteral(" 磅"));
  fontSize_->setKeyboardTracking(false);
  fontSize_->setToolTip(QStringLiteral("字号按整像素高度保存（1 像素 = 0.75 磅）"));
  bold_ = new QCheckBox(QStringLiteral("粗体"));
  italic_ = new QCheckBox(QStringLiteral("斜体"));
  underline_ = new QCheckBox(QStringLiteral("下划线"));
  bold_->setObjectName(QStringLiteral("DesignerBold"));
  italic_->setObjectName(QStringLiteral("DesignerItalic"));
  underline_->setObjectName(QStringLiteral("DesignerUnderline"));
  auto* styles = new QHBoxLayout;
  styles->addWidget(bold_);
  styles->addWidget(italic_);
  styles->addWidget(underline_);
  form->addRow(QStringLiteral("字体"), fontName_);
  form->addRow(QStringLiteral("字号"), fontSize_);
  form->addRow(styles);
  // activated fires only for a user's choice, so Refresh's setEditText does not commit. Typed
  // names are committed when the line edit finishes editing.
  connect(fontName_, &QComboBox::activated, this, [this] { CommitFont(); });
  connect(fontName_->lineEdit(), &QLineEdit::editingFinished, this, [this] { CommitFont(); });
  connect(fontSize_, &QDoubleSpinBox::valueChanged, this, [this] { CommitFont(); });
  for (QCheckBox* c : {bold_, italic_, underline_}) connect(c, &QCheckBox::toggled, this, [this] { CommitFont(); });
  return fontGroup_;
}

QWidget* TDesignerPropertyPanel::BuildAlignGroup() {
  alignGroup_ = Group("对齐与换行", "DesignerAlignGroup");
  auto* form = new QFormLayout(alignGroup_);
  hAlign_ = new QComboBox;
  hAlign_->setObjectName(QStringLiteral("DesignerHAlign"));
  // The item order must follow report::HAlign, because Refresh uses the enum value as the index
  // and CommitAlign casts the index back to the enum. The same holds for vAlign_ and
  // report::VAlign.
  hAlign_->addItems({QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐"), QStringLiteral("两端对齐")});
  vAlign_ = new QComboBox;
  vAlign_->setObjectName(QStringLiteral("DesignerVAlign"));
  vAlign_->addItems({QStringLiteral("顶端"), QStringLiteral("居中"), QStringLiteral("底端")});
  wordWrap_ = new QCheckBox(QStringLiteral("自动换行"));
  wordWrap_->setObjectName(QStringLiteral("DesignerWordWrap"));
  autoWidth_ = new QCheckBox(QStringLiteral("自动宽度"));
  autoWidth_->setObjectName(QStringLiteral("DesignerAutoWidth"));
  auto* flags = new QHBoxLayout;
  flags->addWidget(wordWrap_);
  flags->addWidget(autoWidth_);
  form->addRow(QStringLiteral("水平"), hAlign_);
  form->addRow(QStringLiteral("垂直"), vAlign_);
  form->addRow(flags);
  // activated is used rather than currentIndexChanged, so Refresh's setCurrentIndex does not reach
  // CommitAlign.
  connect(hAlign_, &QComboBox::activated, this, [this] { CommitAlign(); });
  connect(vAlign_, &QComboBox::activated, this, [this] { CommitAlign(); });
  connect(wordWrap_, &QCheckBox::toggled, this, [this] { CommitAlign(); });
  connect(autoWidth_, &QCheckBox::toggled, this, [this] { CommitAlign(); });
  return alignGroup_;
}

QWidget* TDesignerPropertyPanel::BuildFrameGroup() {
  frameGroup_ = Group("边框", "DesignerFrameGroup");
  auto* form = new QFormLayout(frameGroup_);
  const char* labels[] = {"左边框", "上边框", "右边框", "下边框"};
  const char* names[] = {"DesignerFrameLeft", "DesignerFrameTop", "DesignerFrameRight", "DesignerFrameBottom"};
  // The side index follows kSideBits and SideLine: 0 left, 1 top, 2 right, 3 bottom.
  for (int side = 0; side < 4; ++side) {
    sides_[side] = new QCheckBox(QString::fromUtf8(labels[side]));
    sides_[side]->setObjectName(QString::fromLatin1(names[side]));
    sideWidths_[side] = new QDoubleSpinBox;
    sideWidths_[side]->setObjectName(QString::fromLatin1(names[side]) + QStringLiteral("Width"));
    // Line widths are in pixels, from 0.05 to 20.
    sideWidths_[side]->setRange(0.05, 20);
    sideWidths_[side]->setDecimals(2);
    sideWidths_[side]->setSingleStep(0.5);
    sideWidths_[side]->setSuffix(QStringLiteral(" 像素"));
    sideWidths_[side]->setKeyboardTracking(false);
    sideWidths_[side]->setToolTip(QStringLiteral("线宽（1 像素 = 0.26 毫米）"));
    form->addRow(sides_[side], sideWidths_[side]);
    // Each checkbox and spin box captures its side, so a commit touches only that side of each
    // framed target.
    connect(sides_[side], &QCheckBox::toggled, this, [this, side](bool on) { CommitFrameSide(side, on); });
    connect(sideWidths_[side], &QDoubleSpinBox::valueChanged, this,
            [this, side](double width) { CommitFrameWidth(side, width); });
  }
  auto* all = new QPushButton(QStringLiteral("全部边框"));
  auto* none = new QPushButton(QStringLiteral("无边框"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(all);
  buttons->addWidget(none);
  form->addRow(buttons);
  // Sets the whole frame type at once, Frame::All or 0, on every framed target whose type differs.
  // All targets go into one command, so one undo reverts them together.
  const auto setAll = [this](bool on) {
    std::vector<PropertyChange> changes;
    for (report::ReportObject* o : FramedTargets()) {
      const int typ = on ? int(report::Frame::All) : 0;
      if (FrameOf(*o)->Typ != typ) {
        changes.push_back(ChangeOf(*o, [](report::ReportObject& x) -> int& { return FrameOf(x)->Typ; }, typ));
      }
    }
    // When every target already has that frame type, Push gets no changes and only refreshes the
    // controls.
    Push(on ? QStringLiteral("全部边框") : QStringLiteral("取消边框"), std::move(changes));
  };
  connect(all, &QPushButton::clicked, this, [setAll] { setAll(true); });
  connect(none, &QPushButton::clicked, this, [setAll] { setAll(false); });
  return frameGroup_;
}

QWidget* TDesignerPropertyPanel::BuildLineGroup() {
  lineGroup_ = Group("线条", "DesignerLineGroup");
  auto* form = new QFormLayout(lineGroup_);
  lineWidth_ = new QDoubleSpinBox;
  lineWidth_->setObjectName(QStringLiteral("DesignerLineWidth"));
  lineWidth_->setRange(0.05, 20);
  lineWidth_->setDecimals(2);
  lineWidth_->setSingleStep(0.5);
  lineWidth_->setSuffix(QStringLiteral(" 像素"));
  lineWidth_->setKeyboardTracking(false);
  diagonal_ = new QCheckBox(QStringLiteral("斜线"));
  diagonal_->setObjectName(QStringLiteral("DesignerDiagonal"));
  form->addRow(QStringLiteral("线宽"), lineWidth_);
  form->addRow(QString(), diagonal_);
  connect(lineWidth_, &QDoubleSpinBox::valueChanged, this, [this] { CommitLine(); });
  connect(diagonal_, &QCheckBox::toggled, this, [this] { CommitLine(); });
  return lineGroup_;
}

QWidget* TDesignerPropertyPanel::BuildFillGroup() {
  fillGroup_ = Group("填充", "DesignerFillGroup");
  auto* row = new QHBoxLayout(fillGroup_);
  fillSwatch_ = new QLabel;
  // Refresh colours this label through its style sheet, or writes 无 on it when there is no fill.
  fillSwatch_->setFixedSize(36, 20);
  fillSwatch_->setFrameShape(QFrame::Box);
  auto* choose = new QPushButton(QStringLiteral("颜色…"));
  choose->setObjectName(QStringLiteral("DesignerFillColor"));
  auto* clear = new QPushButton(QStringLiteral("无填充"));
  clear->setObjectName(QStringLiteral("DesignerFillNone"));
  row->addWidget(fillSwatch_);
  row->addWidget(choose);
  row->addWidget(clear);
  connect(choose, &QPushButton::clicked, this, &TDesignerPropertyPanel::ChooseFill);
  connect(clear, &QPushButton::clicked, this, &TDesignerPropertyPanel::ClearFill);
  return fillGroup_;
}

QWidget* TDesignerPropertyPanel::BuildPictureGroup() {
  pictureGroup_ = Group("图片", "DesignerPictureGroup");
  auto* form = new QFormLayout(pictureGroup_);
  auto* load = new QPushButton(QStringLiteral("载入图片…"));
  load->setObjectName(QStringLiteral("DesignerLoadPicture"));
  auto* clear = new QPushButton(QStringLiteral("清除图片"));
  clear->setObjectName(QStringLiteral("DesignerClearPicture"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(load);
  buttons->addWidget(clear);
  pictureInfo_ = new QLabel;
  center_ = new QCheckBox(QStringLiteral("居中"));
  center_->setObjectName(QStringLiteral("DesignerCenter"));
  keepAspect_ = new QCheckBox(QStringLiteral("保持比例"));
  keepAspect_->setObjectName(QStringLiteral("DesignerKeepAspect"));
  stretched_ = new QCheckBox(QStringLiteral("拉伸"));
  stretched_->setObjectName(QStringLiteral("DesignerStretched"));
  auto* flags = new QHBoxLayout;
  flags->addWidget(center_);
  flags->addWidget(keepAspect_);
  flags->addWidget(stretched_);
  form->addRow(buttons);
  form->addRow(pictureInfo_);
  form->addRow(flags);
  connect(load, &QPushButton::clicked, this, &TDesignerPropertyPanel::LoadPicture);
  connect(clear, &QPushButton::clicked, this, &TDesignerPropertyPanel::ClearPicture);
  for (QCheckBox* c : {center_, keepAspect_, stretched_}) {
    connect(c, &QCheckBox::toggled, this, [this] { CommitPictureOptions(); });
  }
  return pictureGroup_;
}

QWidget* TDesignerPropertyPanel::BuildRichGroup() {
  richGroup_ = Group("富文本缩进", "DesignerRichGroup");
  auto* form = new QFormLayout(richGroup_);
  // Indents are shown in millimetres; CommitIndents converts them to twips.
  leftIndent_ = MmSpin("DesignerLeftIndent", -500, 500);
  firstIndent_ = MmSpin("DesignerFirstIndent", -500, 500);
  rightIndent_ = MmSpin("DesignerRightIndent", -500, 500);
  form->addRow(QStringLiteral("左缩进"), leftIndent_);
  form->addRow(QStringLiteral("首行缩进"), firstIndent_);
  form->addRow(QStringLiteral("右缩进"), rightIndent_);
  for (QDoubleSpinBox* s : {leftIndent_, firstIndent_, rightIndent_}) {
    connect(s, &QDoubleSpinBox::valueChanged, this, [this] { CommitIndents(); });
  }
  return richGroup_;
}

QWidget* TDesignerPropertyPanel::BuildPageGroup() {
  pageGroup_ = Group("页面", "DesignerPageGroup");
  auto* form = new QFormLayout(pageGroup_);
  paper_ = new QComboBox;
  paper_->setObjectName(QStringLiteral("DesignerPaper"));
  // Each item carries its paper code, which Refresh looks up with findData.
  for (const PaperEntry& p : kPapers) paper_->addItem(QString::fromUtf8(p.label), p.size);
  // The width and height spin boxes are enabled only while the custom paper is chosen; see
  // Refresh.
  paperWidth_ = MmSpin("DesignerPaperWidth", 10, 2000);
  paperHeight_ = MmSpin("DesignerPaperHeight", 10, 2000);
  orientation_ = new QComboBox;
  orientation_->setObjectName(QStringLiteral("DesignerOrientation"));
  orientation_->addItems({QStringLiteral("纵向"), QStringLiteral("横向")});
  form->addRow(QStringLiteral("纸张"), paper_);
  form->addRow(QStringLiteral("纸宽"), paperWidth_);
  form->addRow(QStringLiteral("纸高"), paperHeight_);
  form->addRow(QStringLiteral("方向"), orientation_);
  const char* labels[] = {"左边距", "上边距", "右边距", "下边距"};
  const char* names[] = {"DesignerMarginLeft", "DesignerMarginTop", "DesignerMarginRight", "DesignerMarginBottom"};
  for (int i = 0; i < 4; ++i) {
    margins_[i] = MmSpin(names[i], 0, 500);
    form->addRow(QString::fromUtf8(labels[i]), margins_[i]);
    // A change to any one margin commits all four together; CommitMargins skips those that are
    // unchanged.
    connect(margins_[i], &QDoubleSpinBox::valueChanged, this, [this] { CommitMargins(); });
  }
  // The paper combo commits only on a user's choice; the size spin boxes commit through
  // valueChanged, which the updating_ guard filters during Refresh.
  connect(paper_, &QComboBox::activated, this, [this] { CommitPaper(); });
  connect(paperWidth_, &QDoubleSpinBox::valueChanged, this, [this] { CommitPaperSize(); });
  connect(paperHeight_, &QDoubleSpinBox::valueChanged, this, [this] { CommitPaperSize(); });
  connect(orientation_, &QComboBox::activated, this, [this] { CommitOrientation(); });
  return pageGroup_;
}

// ------------------------------------------------------------------------------ targets

std::vector<report::ReportObject*> TDesignerPropertyPanel::Targets() const {
  // The selection wins. With nothing selected, the current page becomes the single target, which
  // is page mode. With no page either, the result is empty and every group is hidden.
  if (!document_.Selection().empty()) return document_.Selection();
  if (report::ReportPage* page = document_.CurrentPage()) return {page};
  return {};
}

// Relies on each T's kKind being the Kind() its objects report, which makes the static_cast to T
// valid for the objects kept.
template <class T>
std::vector<T*> TDesignerPropertyPanel::TargetsOf() const {
  std::vector<T*> out;
  for (report::ReportObject* o : Targets()) {
    if (o->Kind() == T::kKind) out.push_back(static_cast<T*>(o));
  }
  return out;
}

// Keeps the targets that have a border for this panel. In page mode this is empty, since a page is
// none of FrameOf's four kinds.
std::vector<report::ReportObject*> TDesignerPropertyPanel::FramedTargets() const {
  std::vector<report::ReportObject*> out;
  for (report::ReportObject* o : Targets()) {
    if (FrameOf(*o)) out.push_back(o);
  }
  return out;
}

// When nothing differs, Refresh puts the controls back to the model's values, so a control never
// keeps showing a value that no target took.
void TDesignerPropertyPanel::Push(const QString& text, std::vector<PropertyChange> changes) {
  if (changes.empty()) {
    Refresh();
    return;
  }
  document_.Push(new TUndoSetProperties(text, std::move(changes)));
}

// ------------------------------------------------------------------------------ showing

void TDesignerPropertyPanel::Refresh() {
  // The previous flag is restored rather than cleared, so a Refresh that runs while another one is
  // updating leaves the flag set for the outer one.
  const bool was = updating_;
  updating_ = true;
  const std::vector<report::ReportObject*> targets = Targets();
  report::ReportObject* first = targets.empty() ? nullptr : targets.front();
  // Page mode means the page is the target only because nothing is selected.
  const bool pageMode = first && document_.Selection().empty();

  objectGroup_->setVisible(first != nullptr);
  if (first) {
    // Renaming needs exactly one target. With several, the name is blanked and the type label
    // shows the count instead.
    name_->setEnabled(targets.size() == 1);
    name_->setText(targets.size() == 1 ? first->Name : QString());
    kind_->setText(targets.size() == 1 ? KindText(first->Kind())
                                       : QStringLiteral("已选 %1 个对象").arg(targets.size()));
    // In page mode the geometry rows are hidden, but they are still filled from the page below.
    geometryRows_->setVisible(!pageMode);
    // With several targets only the first one's values are shown. A spin box edit then applies
    // that single value to every selected object.
    left_->setValue(PxToMm(first->Left));
    top_->setValue(PxToMm(first->Top));
    width_->setValue(PxToMm(first->Width));
    height_->setValue(PxToMm(first->Height));
    visible_->setChecked(first->Visible);
  }

  const auto memos = TargetsOf<report::MemoView>();
  const auto riches = TargetsOf<report::RichView>();
  const auto pictures = TargetsOf<report::PictureView>();
  const auto lines = TargetsOf<report::LineView>();
  const auto framed = FramedTargets();

  textGroup_->setVisible(!memos.empty() || !riches.empty());
  fontGroup_->setVisible(!memos.empty() || !riches.empty());
  if (!memos.empty()) {
    const report::MemoView& m = *memos.front();
    // The text is not replaced while the editor has focus; otherwise a Refresh caused by another
    // change would wipe what is being typed before FocusOut commits it.
    if (!text_->hasFocus()) text_->setPlainText(ShownText(m.Text));
    fontName_->setEditText(m.Font.Name);
    fontSize_->setValue(m.Font.Size);
    bold_->setChecked(m.Font.Bold);
    italic_->setChecked(m.Font.Italic);
    underline_->setChecked(m.Font.Underline);
  } else if (!riches.empty()) {
    const report::RichView& r = *riches.front();
    if (!text_->hasFocus()) text_->setPlainText(RichPlainText(r));
    fontName_->setEditText(r.DefaultChar.FontName);
    fontSize_->setValue(r.DefaultChar.Size);
    bold_->setChecked(r.DefaultChar.Bold);
    italic_->setChecked(r.DefaultChar.Italic);
    underline_->setChecked(r.DefaultChar.Underline);
  }
  alignGroup_->setVisible(!memos.empty());
  if (!memos.empty()) {
    const report::MemoView& m = *memos.front();
    hAlign_->setCurrentIndex(int(m.HorzAlign));
    vAlign_->setCurrentIndex(int(m.VertAlign));
    wordWrap_->setChecked(m.WordWrap);
    autoWidth_->setChecked(m.AutoWidth);
  }
  frameGroup_->setVisible(!framed.empty());
  fillGroup_->setVisible(!framed.empty());
  if (!framed.empty()) {
    report::Frame& f = *FrameOf(*framed.front());
    for (int side = 0; side < 4; ++side) {
      // A side is ticked when its bit is set in the first target's frame type.
      sides_[side]->setChecked(f.Typ & kSideBits[side]);
      sideWidths_[side]->setValue(SideLine(f, side).Width);
    }
    // An invalid colour means no fill and shows as a transparent swatch.
    const QColor fill = *FillOf(*framed.front());
    fillSwatch_->setStyleSheet(fill.isValid() ? QStringLiteral("background:%1").arg(fill.name())
                                              : QStringLiteral("background:transparent"));
    fillSwatch_->setText(fill.isValid() ? QString() : QStringLiteral("无"));
    fillSwatch_->setAlignment(Qt::AlignCenter);
  }
  lineGroup_->setVisible(!lines.empty());
  if (!lines.empty()) {
    // A line's width is kept in its border's top line; CommitLine writes the same field.
    lineWidth_->setValue(lines.front()->Border.TopLine.Width);
    diagonal_->setChecked(lines.front()->Diagonal);
  }
  pictureGroup_->setVisible(!pictures.empty());
  if (!pictures.empty()) {
    const report::PictureView& p = *pictures.front();
    pictureInfo_->setText(p.Image.isNull() ? QStringLiteral("（无图片）")
                                           : QStringLiteral("%1 × %2 像素").arg(p.Image.width()).arg(p.Image.height()));
    center_->setChecked(p.Center);
    keepAspect_->setChecked(p.KeepAspectRatio);
    stretched_->setChecked(p.Stretched);
  }
  richGroup_->setVisible(!riches.empty());
  if (!riches.empty()) {
    const report::RichParaFormat& para = riches.front()->DefaultPara;
    // Twips are turned back into millimetres; e.g. 567 twips shows as 10.00 mm.
    leftIndent_->setValue(para.LeftIndent / kTwipsPerMm);
    firstIndent_->setValue(para.FirstIndent / kTwipsPerMm);
    rightIndent_->setValue(para.RightIndent / kTwipsPerMm);
  }
  // The page group shows only in page mode, and only when the target is really a ReportPage.
  pageGroup_->setVisible(pageMode && first->Kind() == report::ObjectKind::ReportPage);
  // isVisibleTo is used because the panel itself may be hidden, and plain isVisible would then be
  // false even for a group that was just shown.
  if (pageGroup_->isVisibleTo(this)) {
    const auto& page = static_cast<const report::ReportPage&>(*first);
    const int index = paper_->findData(page.PaperSize);
    // A paper code not in kPapers falls back to the last item, the custom paper.
    paper_->setCurrentIndex(index >= 0 ? index : paper_->count() - 1);
    // 256 is the code of the custom entry in kPapers.
    const bool custom = paper_->currentData().toInt() == 256;
    paperWidth_->setEnabled(custom);
    paperHeight_->setEnabled(custom);
    paperWidth_->setValue(page.PaperWidth);
    paperHeight_->setValue(page.PaperHeight);
    orientation_->setCurrentIndex(page.PageOrientation == report::Orientation::Landscape ? 1 : 0);
    margins_[0]->setValue(page.LeftMargin);
    margins_[1]->setValue(page.TopMargin);
    margins_[2]->setValue(page.RightMargin);
    margins_[3]->setValue(page.BottomMargin);
  }
  updating_ = was;
}

bool TDesignerPropertyPanel::eventFilter(QObject* watched, QEvent* event) {
  // The event is still passed on after the text is committed, so the editor's own focus handling
  // is unchanged.
  if (watched == text_ && event->type() == QEvent::FocusOut) CommitText();
  return QScrollArea::eventFilter(watched, event);
}

void TDesignerPropertyPanel::EditText() {
  // Does nothing when the selection has no memo or rich view, since the text group is then hidden.
  if (!textGroup_->isVisibleTo(this)) return;
  ensureWidgetVisible(text_);
  text_->setFocus(Qt::OtherFocusReason);
  // Selecting all the text lets typing replace it at once.
  text_->selectAll();
}

// ------------------------------------------------------------------------------ commits

void TDesignerPropertyPanel::CommitName() {
  if (updating_) return;
  const std::vector<report::ReportObject*> targets = Targets();
  // Renaming is offered only with exactly one target, which may be the page in page mode.
  if (targets.size() != 1) return;
  report::ReportObject* object = targets.front();
  // Surrounding spaces are dropped, so a name of only spaces counts as empty and is refused.
  const QString name = name_->text().trimmed();
  // An unchanged name pushes nothing, so finishing the edit without typing adds no undo step.
  if (name == object->Name) return;
  QString refusal;
  if (name.isEmpty()) refusal = QStringLiteral("对象名称不能为空。");
  else if (document_.NameTaken(name, object))
    refusal = QStringLiteral("名称“%1”已被报表中的其他对象使用，请换一个名称。").arg(name);
  if (!refusal.isEmpty()) {
    // The old name comes back before the message, so that leaving the field does not ask again.
    Refresh();
    dialogs_.ShowError(this, refusal);
    return;
  }
  // The command carries one change: the object's Name, set to the trimmed text.
  Push(QStringLiteral("重命名为 %1").arg(name),
       {ChangeOf(*object, [](report::ReportObject& o) -> QString& { return o.Name; }, name)});
}

void TDesignerPropertyPanel::CommitGeometry(int which) {
  if (updating_) return;
  const double values[] = {left_->value(), top_->value(), width_->value(), height_->value()};
  std::vector<GeometryChange> changes;
  // Works on the selection, not on Targets, so the page is never moved or resized from here.
  for (report::ReportObject* o : document_.Selection()) {
    const QRectF before = GeometryOf(*o);
    QRectF after = before;
    // Only the edited value is applied to each object, and its others stay its own. moveLeft and
    // moveTop keep the size, while setWidth and setHeight keep the position.
    const double px = MmToPx(values[which]);
    switch (which) {
      case 0: after.moveLeft(px); break;
      case 1: after.moveTop(px); break;
      case 2: after.setWidth(px); break;
      default: after.setHeight(px); break;
    }
    // Values equal as shown (0.01 mm) are left as they are.
    if (std::fabs(PxToMm(after.x() - before.x())) + std::fabs(PxToMm(after.y() - before.y())) +
            std::fabs(PxToMm(after.width() - before.width())) + std::fabs(PxToMm(after.height() - before.height())) <
        0.005) {
      continue;
    }
    changes.push_back(GeometryChange{o, before, after});
  }
  if (changes.empty()) return;
  // Indexes 0 and 1 are position changes, 2 and 3 are size changes. All selected objects go into
  // one TUndoMoveObjects command.
  document_.Push(new TUndoMoveObjects(which < 2 ? QStringLiteral("修改位置") : QStringLiteral("修改大小"),
                                      std::move(changes)));
}

void TDesignerPropertyPanel::CommitVisible(bool visible) {
  if (updating_) return;
  std::vector<PropertyChange> changes;
  // Uses the selection only, so the page's visibility is never changed here.
  for (report::ReportObject* o : document_.Selection()) {
    if (o->Visible != visible) {
      changes.push_back(ChangeOf(*o, [](report::ReportObject& x) -> bool& { return x.Visible; }, visible));
    }
  }
  Push(visible ? QStringLiteral("显示对象") : QStringLiteral("隐藏对象"), std::move(changes));
}

void TDesignerPropertyPanel::CommitText() {
  // The text group may already be hidden when the FocusOut arrives, for instance after the
  // selection moved to objects without text; nothing is committed then.
  if (updating_ || !textGroup_->isVisibleTo(this)) return;
  const QString shown = text_->toPlainText();
  std::vector<PropertyChange> changes;
  for (report::MemoView* m : TargetsOf<report::MemoView>()) {
    // Each memo is compared in its stored CR LF form, so text that was only shown with LF does not
    // count as a change.
    const QString stored = StoredText(shown);
    if (m->Text != stored) {
      changes.push_back(ChangeOf(*m, [](report::MemoView& x) -> QString& { return x.Text; }, stored));
    }
  }
  for (report::RichView* r : TargetsOf<report::RichView>()) {
    // A rich view is compared in the same joined form that Refresh showed, so an unedited text is
    // skipped.
    if (RichPlainText(*r) == shown) continue;
    // The text takes the default formats, as newly typed rich text does.
    report::RichView copy;
    copy.DefaultChar = r->DefaultChar;
    copy.DefaultPara = r->DefaultPara;
    copy.AddText(shown);
    changes.push_back(ChangeOf(*r, [](report::RichView& x) -> std::vector<report::RichParagraph>& { return x.Paragraphs; },
                               copy.Paragraphs));
  }
  if (changes.empty()) return;
  // Memo and rich changes go out as one command, so a single undo reverts the edit on every
  // target.
  document_.Push(new TUndoSetProperties(QStringLiteral("修改文本"), std::move(changes)));
}

void TDesignerPropertyPanel::CommitFont() {
  if (updating_) return;
  const QString name = fontName_->currentText().trimmed();
  // An empty font name is refused by showing the model's values again.
  if (name.isEmpty()) {
    Refresh();
    return;
  }
  // The size is rounded to whole pixels first. A typed 11 pt is stored as 11.25 pt, and the next
  // Refresh shows 11.25.
  const double size = WholePixelSize(fontSize_->value());
  std::vector<PropertyChange> changes;
  for (report::MemoView* m : TargetsOf<report::MemoView>()) {
    report::FontSpec font = m->Font;
    font.Name = name;
    font.Size = size;
    font.Bold = bold_->isChecked();
    font.Italic = italic_->isChecked();
    font.Underline = underline_->isChecked();
    // The whole font spec is compared, so a memo is recorded only when some part of its font
    // differs.
    if (!(font == m->Font)) {
      changes.push_back(ChangeOf(*m, [](report::MemoView& x) -> report::FontSpec& { return x.Font; }, font));
    }
  }
  for (report::RichView* r : TargetsOf<report::RichView>()) {
    report::RichCharFormat format = r->DefaultChar;
    format.FontName = name;
    format.Size = size;
    format.Bold = bold_->isChecked();
    format.Italic = italic_->isChecked();
    format.Underline = underline_->isChecked();
    std::vector<report::RichParagraph> paragraphs = r->Paragraphs;
    // Every paragraph gets the same character format, so a font edit also replaces the fonts of
    // individual paragraphs.
    for (auto& p : paragraphs) p.Char = format;
    // A rich view is skipped only when neither its default format nor any paragraph would change.
    if (format == r->DefaultChar && paragraphs == r->Paragraphs) continue;
    // Each changed rich view contributes two changes, its default format and its paragraphs, and
    // both land in the same command.
    changes.push_back(ChangeOf(*r, [](report::RichView& x) -> report::RichCharFormat& { return x.DefaultChar; }, format));
    changes.push_back(ChangeOf(*r, [](report::RichView& x) -> std::vector<report::RichParagraph>& { return x.Paragraphs; },
                               paragraphs));
  }
  Push(QStringLiteral("修改字体"), std::move(changes));
}

void TDesignerPropertyPanel::CommitAlign() {
  if (updating_) return;
  std::vector<PropertyChange> changes;
  // The combo index becomes the enum value directly, which relies on the item order set in
  // BuildAlignGroup.
  const auto h = report::HAlign(hAlign_->currentIndex());
  const auto v = report::VAlign(vAlign_->currentIndex());
  // The four properties are compared one by one, so only those that differ on each memo are
  // recorded.
  for (report::MemoView* m : TargetsOf<report::MemoView>()) {
    if (m->HorzAlign != h) changes.push_back(ChangeOf(*m, [](report::MemoView& x) -> report::HAlign& { return x.HorzAlign; }, h));
    if (m->VertAlign != v) changes.push_back(ChangeOf(*m, [](report::MemoView& x) -> report::VAlign& { return x.VertAlign; }, v));
    if (m->WordWrap != wordWrap_->isChecked()) {
      changes.push_back(ChangeOf(*m, [](report::MemoView& x) -> bool& { return x.WordWrap; }, wordWrap_->isChecked()));
    }
    if (m->AutoWidth != autoWidth_->isChecked()) {
      changes.push_back(ChangeOf(*m, [](report::MemoView& x) -> bool& { return x.AutoWidth; }, autoWidth_->isChecked()));
    }
  }
  Push(QStringLiteral("修改对齐"), std::move(changes));
}

void TDesignerPropertyPanel::CommitFrameSide(int side, bool on) {
  if (updating_) return;
  std::vector<PropertyChange> changes;
  for (report::ReportObject* o : FramedTargets()) {
    // Sets or clears this side's bit only. For example, a frame of Left|Top with Top unticked
    // becomes Left.
    const int typ = on ? (FrameOf(*o)->Typ | kSideBits[side]) : (FrameOf(*o)->Typ & ~kSideBits[side]);
    if (typ != FrameOf(*o)->Typ) {
      changes.push_back(ChangeOf(*o, [](report::ReportObject& x) -> int& { return FrameOf(x)->Typ; }, typ));
    }
  }
  Push(QStringLiteral("修改边框"), std::move(changes));
}

void TDesignerPropertyPanel::CommitFrameWidth(int side, double width) {
  if (updating_) return;
  std::vector<PropertyChange> changes;
  for (report::ReportObject* o : FramedTargets()) {
    // An exact comparison. The spin box gives at most two decimals, so an unchanged width compares
    // equal.
    if (SideLine(*FrameOf(*o), side).Width == width) continue;
    changes.push_back(ChangeOf(
        *o, [side](report::ReportObject& x) -> double& { return SideLine(*FrameOf(x), side).Width; }, width));
  }
  Push(QStringLiteral("修改线宽"), std::move(changes));
}

void TDesignerPropertyPanel::CommitLine() {
  if (updating_) return;
  std::vector<PropertyChange> changes;
  // Width and diagonal are compared separately, so toggling one does not record the other.
  for (report::LineView* l : TargetsOf<report::LineView>()) {
    if (l->Border.TopLine.Width != lineWidth_->value()) {
      changes.push_back(ChangeOf(*l, [](report::LineView& x) -> double& { return x.Border.TopLine.Width; },
                                 lineWidth_->value()));
    }
    if (l->Diagonal != diagonal_->isChecked()) {
      changes.push_back(ChangeOf(*l, [](report::LineView& x) -> bool& { return x.Diagonal; }, diagonal_->isChecked()));
    }
  }
  Push(QStringLiteral("修改线条"), std::move(changes));
}

void TDesignerPropertyPanel::ChooseFill() {
  const auto targets = FramedTargets();
  if (targets.empty()) return;
  // The dialog starts from the first target's fill, or from white when it has none.
  const QColor start = FillOf(*targets.front())->isValid() ? *FillOf(*targets.front()) : QColor(Qt::white);
  const QColor color = QColorDialog::getColor(start, this, QStringLiteral("填充颜色"));
  // Cancelling the dialog gives an invalid colour, and nothing changes.
  if (!color.isValid()) return;
  std::vector<PropertyChange> changes;
  for (report::ReportObject* o : targets) {
    if (*FillOf(*o) != color) {
      changes.push_back(ChangeOf(*o, [](report::ReportObject& x) -> QColor& { return *FillOf(x); }, color));
    }
  }
  Push(QStringLiteral("修改填充"), std::move(changes));
}

// Runs from a button click only, so it has no updating_ guard.
void TDesignerPropertyPanel::ClearFill() {
  std::vector<PropertyChange> changes;
  for (report::ReportObject* o : FramedTargets()) {
    // Only targets that have a fill are recorded; when none has one, Push just refreshes.
    if (FillOf(*o)->isValid()) {
      changes.push_back(ChangeOf(*o, [](report::ReportObject& x) -> QColor& { return *FillOf(x); }, QColor()));
    }
  }
  Push(QStringLiteral("取消填充"), std::move(changes));
}

void TDesignerPropertyPanel::LoadPicture() {
  const auto pictures = TargetsOf<report::PictureView>();
  if (pictures.empty()) return;
  const QString path = dialogs_.ChoosePictureToOpen(this);
  if (path.isEmpty()) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    dialogs_.ShowError(this, QStringLiteral("无法读取图片文件“%1”：%2").arg(path, file.errorString()));
    return;
  }
  // The file is decoded into a scratch view first, so an unreadable picture changes none of the
  // targets.
  report::PictureView probe;
  if (!probe.SetImageData(file.readAll())) {
    dialogs_.ShowError(this, QStringLiteral("“%1”不是可识别的图片文件。").arg(path));
    return;
  }
  std::vector<PropertyChange> changes;
  for (report::PictureView* p : pictures) {
    // The raw data and the decoded image are set together, so the stored bytes and the shown
    // picture stay in step, and both come back on undo.
    changes.push_back(ChangeOf(*p, [](report::PictureView& x) -> QByteArray& { return x.ImageData; }, probe.ImageData));
    changes.push_back(ChangeOf(*p, [](report::PictureView& x) -> QImage& { return x.Image; }, probe.Image));
  }
  Push(QStringLiteral("载入图片"), std::move(changes));
}

void TDesignerPropertyPanel::ClearPicture() {
  std::vector<PropertyChange> changes;
  for (report::PictureView* p : TargetsOf<report::PictureView>()) {
    // Targets that already hold neither data nor an image are skipped.
    if (p->ImageData.isEmpty() && p->Image.isNull()) continue;
    changes.push_back(ChangeOf(*p, [](report::PictureView& x) -> QByteArray& { return x.ImageData; }, QByteArray()));
    changes.push_back(ChangeOf(*p, [](report::PictureView& x) -> QImage& { return x.Image; }, QImage()));
  }
  Push(QStringLiteral("清除图片"), std::move(changes));
}

void TDesignerPropertyPanel::CommitPictureOptions() {
  if (updating_) return;
  std::vector<PropertyChange> changes;
  for (report::PictureView* p : TargetsOf<report::PictureView>()) {
    // Each option is recorded only where it differs from the checkbox, so one toggle records one
    // change per picture.
    if (p->Center != center_->isChecked()) {
      changes.push_back(ChangeOf(*p, [](report::PictureView& x) -> bool& { return x.Center; }, center_->isChecked()));
    }
    if (p->KeepAspectRatio != keepAspect_->isChecked()) {
      changes.push_back(ChangeOf(*p, [](report::PictureView& x) -> bool& { return x.KeepAspectRatio; },
                                 keepAspect_->isChecked()));
    }
    if (p->Stretched != stretched_->isChecked()) {
      changes.push_back(
          ChangeOf(*p, [](report::PictureView& x) -> bool& { return x.Stretched; }, stretched_->isChecked()));
    }
  }
  Push(QStringLiteral("修改图片选项"), std::move(changes));
}

void TDesignerPropertyPanel::CommitIndents() {
  if (updating_) return;
  report::RichParaFormat format;
  std::vector<PropertyChange> changes;
  for (report::RichView* r : TargetsOf<report::RichView>()) {
    // Each rich view starts from its own default paragraph format, so only the three indents
    // change and its other paragraph settings stay.
    format = r->DefaultPara;
    // Millimetres become whole twips, e.g. 5 mm is 283.46, which rounds to 283.
    format.LeftIndent = int(std::lround(leftIndent_->value() * kTwipsPerMm));
    format.FirstIndent = int(std::lround(firstIndent_->value() * kTwipsPerMm));
    format.RightIndent = int(std::lround(rightIndent_->value() * kTwipsPerMm));
    std::vector<report::RichParagraph> paragraphs = r->Paragraphs;
    // All paragraphs get the panel's indents, replacing any indents of their own.
    for (auto& p : paragraphs) {
      p.Para.LeftIndent = format.LeftIndent;
      p.Para.FirstIndent = format.FirstIndent;
      p.Para.RightIndent = format.RightIndent;
    }
    if (format == r->DefaultPara && paragraphs == r->Paragraphs) continue;
    changes.push_back(ChangeOf(*r, [](report::RichView& x) -> report::RichParaFormat& { return x.DefaultPara; }, format));
    changes.push_back(ChangeOf(*r, [](report::RichView& x) -> std::vector<report::RichParagraph>& { return x.Paragraphs; },
                               paragraphs));
  }
  Push(QStringLiteral("修改缩进"), std::move(changes));
}

namespace {

// The changes that give `page` the paper `size`, `width` x `height` (final, after orientation)
// and `orientation`.
std::vector<PropertyChange> PaperChanges(report::ReportPage& page, int size, double width, double height,
                                         report::Orientation orientation) {
  // Only fields that differ are recorded. A page that already matches gives no changes, and Push
  // then just refreshes.
  std::vector<PropertyChange> changes;
  if (page.PaperSize != size) changes.push_back(ChangeOf(page, [](report::ReportPage& p) -> int& { return p.PaperSize; }, size));
  if (page.PaperWidth != width) {
    changes.push_back(ChangeOf(page, [](report::ReportPage& p) -> double& { return p.PaperWidth; }, width));
  }
  if (page.PaperHeight != height) {
    changes.push_back(ChangeOf(page, [](report::ReportPage& p) -> double& { return p.PaperHeight; }, height));
  }
  if (page.PageOrientation != orientation) {
    changes.push_back(ChangeOf(page, [](report::ReportPage& p) -> report::Orientation& { return p.PageOrientation; },
                               orientation));
  }
  return changes;
}

}  // namespace

void TDesignerPropertyPanel::CommitPaper() {
  if (updating_) return;
  // Only ReportPage targets are changed, which means page mode; with objects selected the loop
  // does nothing. Each page gets its own command.
  for (report::ReportPage* page : TargetsOf<report::ReportPage>()) {
    // The clamp keeps the table index in range even when the combo has no current item (-1).
    const PaperEntry& entry = kPapers[std::clamp(paper_->currentIndex(), 0, 2)];
    // Choosing the custom paper keeps the current size and orientation and only sets the code to
    // 256. Refresh then enables the width and height spin boxes.
    if (entry.size == 256) {
      Push(QStringLiteral("修改纸张"), PaperChanges(*page, 256, page->PaperWidth, page->PaperHeight, page->PageOrientation));
      continue;
    }
    // A landscape page takes the entry's sides swapped, e.g. A4 becomes 297 × 210 mm.
    const bool landscape = page->PageOrientation == report::Orientation::Landscape;
    Push(QStringLiteral("修改纸张"), PaperChanges(*page, entry.size, landscape ? entry.height : entry.width,
                                               landscape ? entry.width : entry.height, page->PageOrientation));
  }
}

void TDesignerPropertyPanel::CommitPaperSize() {
  if (updating_) return;
  // Any size edit marks the paper as custom (256). The spin boxes are enabled only for a custom
  // paper.
  for (report::ReportPage* page : TargetsOf<report::ReportPage>()) {
    Push(QStringLiteral("修改纸张大小"),
         PaperChanges(*page, 256, paperWidth_->value(), paperHeight_->value(), page->PageOrientation));
  }
}

void TDesignerPropertyPanel::CommitOrientation() {
  if (updating_) return;
  const auto orientation = orientation_->currentIndex() == 1 ? report::Orientation::Landscape : report::Orientation::Portrait;
  for (report::ReportPage* page : TargetsOf<report::ReportPage>()) {
    // Choosing the orientation the page already has records nothing.
    if (page->PageOrientation == orientation) continue;
    // The paper turns: width and height change places.
    Push(QStringLiteral("修改页面方向"),
         PaperChanges(*page, page->PaperSize, page->PaperHeight, page->PaperWidth, orientation));
  }
}

void TDesignerPropertyPanel::CommitMargins() {
  if (updating_) return;
  for (report::ReportPage* page : TargetsOf<report::ReportPage>()) {
    // Member pointers map the panel's margin index (left, top, right, bottom) to the page's field,
    // so one loop handles all four.
    double report::ReportPage::*members[] = {&report::ReportPage::LeftMargin, &report::ReportPage::TopMargin,
                                             &report::ReportPage::RightMargin, &report::ReportPage::BottomMargin};
    std::vector<PropertyChange> changes;
    for (int i = 0; i < 4; ++i) {
      const double value = margins_[i]->value();
      auto member = members[i];
      // Differences under 0.005 mm count as equal, as the spin boxes show two decimals.
      if (std::fabs(page->*member - value) < 0.005) continue;
      changes.push_back(ChangeOf(*page, [member](report::ReportPage& p) -> double& { return p.*member; }, value));
    }
    // Each page gets one command holding all of its changed margins.
    Push(QStringLiteral("修改页边距"), std::move(changes));
  }
}

}  // namespace ui
