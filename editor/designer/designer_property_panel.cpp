/*
 * Builds the designer's property panel as a column of group boxes, one per family of properties,
 * and keeps it in step with the document. Each Changed, SelectionChanged or PageChanged signal
 * calls Refresh. Refresh hides the groups the targets lack and fills the others from the first
 * target that has them. Targets are the selection or, when nothing is selected, the current page.
 * Edits reach the document through the commit slots wired here and Push, which wraps a list of
 * PropertyChange into one TUndoSetProperties command. Refresh raises updating_ while it writes the
 * fields and restores the earlier value afterwards.
 */
#include "editor/designer/designer_property_panel.h"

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

#include "editor/designer/commands/undo_move_objects.h"
#include "editor/designer/commands/undo_set_properties.h"
#include "editor/designer/designer_defaults.h"
#include "editor/designer/designer_document.h"
#include "editor/designer/designer_property_fields.h"
#include "editor/dialogs.h"
#include "report/model/line_view.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/report_page.h"
#include "report/model/rich_view.h"
#include "report/model/shape_view.h"

namespace ui {

namespace {

using report::MmToPx;
using report::PxToMm;
using namespace property_fields;

// A size in points shown as typed: "22", "10.5", "9.75", without trailing zeros.
class PointSizeBox : public QDoubleSpinBox {
 public:
  // Formats with the box's full decimals in the widget's locale, then strips trailing zeros and a
  // bare decimal point: 10.50 becomes "10.5", 22.00 becomes "22", and 9.75 stays as it is.
  QString textFromValue(double value) const override {
    QString text = locale().toString(value, 'f', decimals());
    const QChar point = locale().decimalPoint().front();
    // Zeros are stripped only when a decimal point is present, so 100 keeps its zeros.
    if (text.contains(point)) {
      while (text.endsWith(QLatin1Char('0'))) text.chop(1);
      if (text.endsWith(point)) text.chop(1);
    }
    return text;
  }
};

// The object name lets the group be found by name with findChild.
QGroupBox* Group(const char* title, const char* name) {
  auto* box = new QGroupBox(QString::fromUtf8(title));
  box->setObjectName(QString::fromLatin1(name));
  return box;
}


}  // namespace

TDesignerPropertyPanel::TDesignerPropertyPanel(TDesignerDocument& document, Dialogs& dialogs, QWidget* parent)
    : QScrollArea(parent), document_(document), dialogs_(dialogs) {
  setObjectName(QStringLiteral("DesignerPropertyPanel"));
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(6);
  // Groups stack top to bottom in this order. Each Build call also sets the member pointers that
  // Refresh reads, so all of them must run before the Refresh at the end.
  for (QWidget* group : {BuildObjectGroup(), BuildTextGroup(), BuildFontGroup(), BuildAlignGroup(), BuildFrameGroup(),
                         BuildLineGroup(), BuildFillGroup(), BuildPictureGroup(), BuildRichGroup(), BuildPageGroup()}) {
    column->addWidget(group);
  }
  column->addStretch(1);
  setWidget(body);
  // The horizontal scroll bar is off, so the panel is kept 16 pixels wider than the body's
  // preferred width to fit the body without horizontal scrolling.
  setMinimumWidth(body->sizeHint().width() + 16);

  connect(&document_, &TDesignerDocument::Changed, this, &TDesignerPropertyPanel::Refresh);
  connect(&document_, &TDesignerDocument::SelectionChanged, this, &TDesignerPropertyPanel::Refresh);
  connect(&document_, &TDesignerDocument::PageChanged, this, &TDesignerPropertyPanel::Refresh);
  Refresh();
}

// ------------------------------------------------------------------------------ building

QDoubleSpinBox* TDesignerPropertyPanel::MmSpin(const char* name, double min, double max) {
  // With keyboard tracking off, valueChanged fires when the user presses Enter, leaves the box or
  // steps it, not on each keystroke. Typing 12.5 therefore commits once rather than once per
  // character.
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

  // The geometry rows sit in their own widget so ShowObject can hide all of them at once in page
  // mode.
  geometryRows_ = new QWidget;
  auto* geometry = new QFormLayout(geometryRows_);
  geometry->setContentsMargins(0, 0, 0, 0);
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
  // The index captured by each lambda tells CommitGeometry which value changed: 0 left, 1 top, 2
  // width, 3 height, the order of spins[].
  QDoubleSpinBox* spins[] = {left_, top_, width_, height_};
  for (int i = 0; i < 4; ++i) {
    connect(spins[i], &QDoubleSpinBox::valueChanged, this, [this, i] { CommitGeometry(i); });
  }
  connect(visible_, &QCheckBox::toggled, this, &TDesignerPropertyPanel::CommitVisible);
  return objectGroup_;
}

QWidget* TDesignerPropertyPanel::BuildTextGroup() {
  textGroup_ = Group("文本", "DesignerTextGroup");
  auto* box = new QVBoxLayout(textGroup_);
  text_ = new QPlainTextEdit;
  text_->setObjectName(QStringLiteral("DesignerText"));
  text_->setTabChangesFocus(true);
  text_->setMinimumHeight(70);
  text_->setMaximumHeight(110);
  // The panel filters the text field's events so that leaving the field commits its text (see
  // eventFilter); no per-keystroke signal is wired.
  text_->installEventFilter(this);
  box->addWidget(text_);
  return textGroup_;
}

QWidget* TDesignerPropertyPanel::BuildFontGroup() {
  fontGroup_ = Group("字体", "DesignerFontGroup");
  auto* form = new QFormLayout(fontGroup_);
  fontName_ = new QComboBox;
  fontName_->setObjectName(QStringLiteral("DesignerFontName"));
  fontName_->setEditable(true);
  // Typed names are not added to the list. A typed name is committed by the line edit's
  // editingFinished, and a picked one by activated.
  fontName_->setInsertPolicy(QComboBox::NoInsert);
  fontName_->addItems({QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("楷体"), QStringLiteral("仿宋"),
                       QStringLiteral("Arial"), QStringLiteral("Tahoma"), QStringLiteral("Times New Roman")});
  fontSize_ = new PointSizeBox;
  fontSize_->setObjectName(QStringLiteral("DesignerFontSize"));
  // Sizes run from 1 to 300 points in half-point steps, with two decimals so sizes such as 9.75
  // fit.
  fontSize_->setRange(1, 300);
  fontSize_->setDecimals(2);
  fontSize_->setSingleStep(0.5);
  fontSize_->setSuffix(QStringLiteral(" 磅"));
  fontSize_->setKeyboardTracking(false);
  fontSize_->setToolTip(QStringLiteral("字号，以磅为单位（五号为 10.5 磅，小四为 12 磅）"));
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
  // The item order must follow the HorzAlign values, because ShowAlignment selects the item whose
  // index equals the enum value; the same holds for vAlign_ and VertAlign.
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
  // activated fires only on a user's pick, not on setCurrentIndex during Refresh.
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
  // Side index 0 to 3 means left, top, right, bottom, the order that kSideBits and SideLine use.
  for (int side = 0; side < 4; ++side) {
    sides_[side] = new QCheckBox(QString::fromUtf8(labels[side]));
    sides_[side]->setObjectName(QString::fromLatin1(names[side]));
    sideWidths_[side] = new QDoubleSpinBox;
    sideWidths_[side]->setObjectName(QString::fromLatin1(names[side]) + QStringLiteral("Width"));
    // Line widths run from 0.05 to 20 pixels with two decimals.
    sideWidths_[side]->setRange(0.05, 20);
    sideWidths_[side]->setDecimals(2);
    sideWidths_[side]->setSingleStep(0.5);
    sideWidths_[side]->setSuffix(QStringLiteral(" 像素"));
    sideWidths_[side]->setKeyboardTracking(false);
    sideWidths_[side]->setToolTip(QStringLiteral("线宽（1 像素 = 0.26 毫米）"));
    form->addRow(sides_[side], sideWidths_[side]);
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
  // Sets or clears all four side bits on every framed target at once. Only targets whose Typ
  // differs from the wanted value get a change, so a click that changes nothing leaves an empty
  // list and Push only refreshes.
  const auto setAll = [this](bool on) {
    std::vector<PropertyChange> changes;
    for (report::ReportObject* o : FramedTargets()) {
      const int typ = on ? int(report::Frame::All) : 0;
      // FrameOf is not null here, because FramedTargets kept only objects that have a frame.
      if (FrameOf(*o)->Typ != typ) {
        changes.push_back(ChangeOf(*o, [](report::ReportObject& x) -> int& { return FrameOf(x)->Typ; }, typ));
      }
    }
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
  // The swatch shows the first framed target's fill; ShowFrameAndFill sets its colour through a
  // style sheet.
  fillSwatch_ = new QLabel;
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
  // Each entry's size code is stored as item data, so ShowPage can find the page's entry with
  // findData.
  for (const PaperEntry& p : kPapers) paper_->addItem(QString::fromUtf8(p.label), p.size);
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
    // Margins range from 0 to 500. ShowPage writes the page's stored margin values into these
    // boxes without conversion.
    margins_[i] = MmSpin(names[i], 0, 500);
    form->addRow(QString::fromUtf8(labels[i]), margins_[i]);
    connect(margins_[i], &QDoubleSpinBox::valueChanged, this, [this] { CommitMargins(); });
  }
  connect(paper_, &QComboBox::activated, this, [this] { CommitPaper(); });
  connect(paperWidth_, &QDoubleSpinBox::valueChanged, this, [this] { CommitPaperSize(); });
  connect(paperHeight_, &QDoubleSpinBox::valueChanged, this, [this] { CommitPaperSize(); });
  connect(orientation_, &QComboBox::activated, this, [this] { CommitOrientation(); });
  return pageGroup_;
}

// ------------------------------------------------------------------------------ targets

std::vector<report::ReportObject*> TDesignerPropertyPanel::Targets() const {
  // A non-empty selection wins. The shown page is the target only when nothing is selected, and
  // with no page either the list is empty.
  if (!document_.Selection().empty()) return document_.Selection();
  if (report::ReportPage* page = document_.CurrentPage()) return {page};
  return {};
}

std::vector<report::ReportObject*> TDesignerPropertyPanel::FramedTargets() const {
  std::vector<report::ReportObject*> out;
  for (report::ReportObject* o : Targets()) {
    // FrameOf is non-null only for memo, picture, rich and shape views, so pages and lines drop
    // out here.
    if (FrameOf(*o)) out.push_back(o);
  }
  return out;
}

void TDesignerPropertyPanel::Push(const QString& text, std::vector<PropertyChange> changes) {
  // When no target differs from the entered value, nothing is pushed and the fields are shown from
  // the model again. This also puts back a value the user typed that changed nothing.
  if (changes.empty()) {
    Refresh();
    return;
  }
  // All the changes go in as one command, so a single undo reverts every target together.
  document_.Push(new TUndoSetProperties(text, std::move(changes)));
}

// ------------------------------------------------------------------------------ showing

void TDesignerPropertyPanel::Refresh() {
  const bool was = updating_;
  updating_ = true;
  const std::vector<report::ReportObject*> targets = Targets();
  report::ReportObject* first = targets.empty() ? nullptr : targets.front();
  // Page mode means the targets came from the current page because nothing is selected.
  const bool pageMode = first && document_.Selection().empty();
  ShowObject(targets, pageMode);
  // TargetsOf filters the same targets by exact kind, so each group sees only the objects it can
  // edit.
  const auto memos = TargetsOf<report::MemoView>();
  const auto riches = TargetsOf<report::RichView>();
  ShowTextAndFont(memos, riches);
  ShowAlignment(memos);
  ShowFrameAndFill(FramedTargets());
  ShowLine(TargetsOf<report::LineView>());
  ShowPicture(TargetsOf<report::PictureView>());
  ShowIndents(riches);
  // The page group appears only in page mode and only for a ReportPage target; ShowPage treats
  // null as having no page.
  ShowPage(pageMode && first->Kind() == report::ObjectKind::ReportPage ? first : nullptr);
  updating_ = was;
}

void TDesignerPropertyPanel::ShowObject(const std::vector<report::ReportObject*>& targets, bool pageMode) {
  report::ReportObject* first = targets.empty() ? nullptr : targets.front();
  objectGroup_->setVisible(first != nullptr);
  if (!first) return;
  // With several targets the name is left blank and disabled, and the kind label shows the count
  // instead. Geometry and visibility still show the first target's values.
  name_->setEnabled(targets.size() == 1);
  name_->setText(targets.size() == 1 ? first->Name : QString());
  kind_->setText(targets.size() == 1 ? KindText(first->Kind()) : QStringLiteral("已选 %1 个对象").arg(targets.size()));
  geometryRows_->setVisible(!pageMode);
  // Positions and sizes are kept in pixels and shown in millimetres through PxToMm.
  left_->setValue(PxToMm(first->Left));
  top_->setValue(PxToMm(first->Top));
  width_->setValue(PxToMm(first->Width));
  height_->setValue(PxToMm(first->Height));
  visible_->setChecked(first->Visible);
}

void TDesignerPropertyPanel::ShowTextAndFont(const std::vector<report::MemoView*>& memos,
                                             const std::vector<report::RichView*>& riches) {
  textGroup_->setVisible(!memos.empty() || !riches.empty());
  fontGroup_->setVisible(!memos.empty() || !riches.empty());
  // When both memos and rich views are targeted, the first memo's text and font are shown.
  if (!memos.empty()) {
    const report::MemoView& m = *memos.front();
    // The text field is not overwritten while it has focus, so a Refresh caused by another edit
    // does not discard text still being typed.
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
}

void TDesignerPropertyPanel::ShowAlignment(const std::vector<report::MemoView*>& memos) {
  alignGroup_->setVisible(!memos.empty());
  if (memos.empty()) return;
  const report::MemoView& m = *memos.front();
  hAlign_->setCurrentIndex(int(m.HorzAlign));
  vAlign_->setCurrentIndex(int(m.VertAlign));
  wordWrap_->setChecked(m.WordWrap);
  autoWidth_->setChecked(m.AutoWidth);
}

void TDesignerPropertyPanel::ShowFrameAndFill(const std::vector<report::ReportObject*>& framed) {
  frameGroup_->setVisible(!framed.empty());
  fillGroup_->setVisible(!framed.empty());
  if (framed.empty()) return;
  report::Frame& f = *FrameOf(*framed.front());
  for (int side = 0; side < 4; ++side) {
    // Typ is a bit mask of sides, and kSideBits gives each panel side its bit.
    sides_[side]->setChecked(f.Typ & kSideBits[side]);
    sideWidths_[side]->setValue(SideLine(f, side).Width);
  }
  const QColor fill = *FillOf(*framed.front());
  // An invalid colour means no fill: the swatch turns transparent and shows a text label instead
  // of a colour.
  fillSwatch_->setStyleSheet(fill.isValid() ? QStringLiteral("background:%1").arg(fill.name())
                                            : QStringLiteral("background:transparent"));
  fillSwatch_->setText(fill.isValid() ? QString() : QStringLiteral("无"));
  fillSwatch_->setAlignment(Qt::AlignCenter);
}

void TDesignerPropertyPanel::ShowLine(const std::vector<report::LineView*>& lines) {
  lineGroup_->setVisible(!lines.empty());
  if (lines.empty()) return;
  // A line view's width is read from the top line of its border.
  lineWidth_->setValue(lines.front()->Border.TopLine.Width);
  diagonal_->setChecked(lines.front()->Diagonal);
}

void TDesignerPropertyPanel::ShowPicture(const std::vector<report::PictureView*>& pictures) {
  pictureGroup_->setVisible(!pictures.empty());
  if (pictures.empty()) return;
  const report::PictureView& p = *pictures.front();
  pictureInfo_->setText(p.Image.isNull() ? QStringLiteral("（无图片）")
                                         : QStringLiteral("%1 × %2 像素").arg(p.Image.width()).arg(p.Image.height()));
  center_->setChecked(p.Center);
  keepAspect_->setChecked(p.KeepAspectRatio);
  stretched_->setChecked(p.Stretched);
}

void TDesignerPropertyPanel::ShowIndents(const std::vector<report::RichView*>& riches) {
  richGroup_->setVisible(!riches.empty());
  if (riches.empty()) return;
  const report::RichParaFormat& para = riches.front()->DefaultPara;
  // Rich indents are kept in twips, 1440 per inch, so kTwipsPerMm is about 56.69. For example, a
  // left indent of 567 twips shows as 10.00 mm.
  leftIndent_->setValue(para.LeftIndent / kTwipsPerMm);
  firstIndent_->setValue(para.FirstIndent / kTwipsPerMm);
  rightIndent_->setValue(para.RightIndent / kTwipsPerMm);
}

void TDesignerPropertyPanel::ShowPage(const report::ReportObject* page) {
  pageGroup_->setVisible(page != nullptr);
  // isVisibleTo reflects the setVisible call just above, so this returns exactly when page is
  // null.
  if (!pageGroup_->isVisibleTo(this)) return;
  const auto& p = static_cast<const report::ReportPage&>(*page);
  const int index = paper_->findData(p.PaperSize);
  // A paper size not found in kPapers selects the last entry, the one with size code 256 and zero
  // width and height. That entry enables the size fields below.
  paper_->setCurrentIndex(index >= 0 ? index : paper_->count() - 1);
  const bool custom = paper_->currentData().toInt() == 256;
  paperWidth_->setEnabled(custom);
  paperHeight_->setEnabled(custom);
  // Width and height are shown from the page even when their boxes are disabled.
  paperWidth_->setValue(p.PaperWidth);
  paperHeight_->setValue(p.PaperHeight);
  // Index 1 is landscape and 0 is portrait, matching the order of orientation_'s items.
  orientation_->setCurrentIndex(p.PageOrientation == report::Orientation::Landscape ? 1 : 0);
  margins_[0]->setValue(p.LeftMargin);
  margins_[1]->setValue(p.TopMargin);
  margins_[2]->setValue(p.RightMargin);
  margins_[3]->setValue(p.BottomMargin);
}

bool TDesignerPropertyPanel::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the text field commits its text. The event is still passed on to the base class
  // filter.
  if (watched == text_ && event->type() == QEvent::FocusOut) CommitText();
  return QScrollArea::eventFilter(watched, event);
}

void TDesignerPropertyPanel::EditText() {
  // Does nothing when the targets have no text, because the text group is then hidden.
  if (!textGroup_->isVisibleTo(this)) return;
  // Scrolls the panel so the field is in view before giving it focus.
  ensureWidgetVisible(text_);
  text_->setFocus(Qt::OtherFocusReason);
  text_->selectAll();
}


}  // namespace ui
