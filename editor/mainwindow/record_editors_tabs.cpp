// The editing tabs' widgets: the editors of the record with their labels and lists, the photo, the
// appointment matters and the family box with its row buttons, placed as on the paper form.

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "editor/mainwindow/editors.h"
#include "editor/mainwindow/family_grid.h"
#include "editor/mainwindow/one_line_text.h"
#include "editor/mainwindow/named_widget.h"
#include "editor/mainwindow/photo_box.h"
#include "editor/mainwindow/record_editors.h"
#include "editor/mainwindow/value_lists.h"

namespace ui {

namespace {

// Height of every one-line editor made here; RowLabel also centres labels on it, e.g. an editor at
// top 14 has its centre at 14 + 21/2 = 24.
constexpr int kEditHeight = 21;

// Song 14 and a translucent background so the label blends with its panel; adjustSize after move
// sizes it to its text.
QLabel* Label(QWidget* parent, const char* text, int x, int y) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setFont(SongFont(14));
  label->setAttribute(Qt::WA_TranslucentBackground);
  label->move(x, y);
  label->adjustSize();
  return label;
}

// A label beside an editor whose top is `editorTop`: one line centred on the editor's row, or two
// lines ("a\nb") drawn as two labels one under the other, centred on it together.
QLabel* RowLabel(QWidget* parent, const char* text, int x, int editorTop) {
  // Worked case: with editorTop 93 the centre is 103; two lines of a label 17 pixels high give
  // total 2*17 + 2 = 36, so the first line's top is 85 and the second's 104.
  const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
  const int centre = editorTop + kEditHeight / 2;
  constexpr int kLineGap = 2;
  QLabel* first = nullptr;
  int top = 0;
  for (int i = 0; i < lines.size(); ++i) {
    // Label takes a C string, so the line is set afterwards and the label resized again before its
    // height is read.
    QLabel* label = Label(parent, "", x, 0);
    label->setText(lines[i]);
    label->adjustSize();
    if (i == 0) {
      first = label;
      // The total height assumes every line is as high as the first label.
      const int total = lines.size() * label->height() + (lines.size() - 1) * kLineGap;
      top = centre - total / 2;
    }
    label->move(x, top);
    top += label->height() + kLineGap;
  }
  // Only the first label is returned; the others are owned by `parent` like it.
  return first;
}

QLineEdit* TextEdit(QWidget* parent, const char* name, int x, int y, int width) {
  // Named gives the editor its objectName, by which the window finds it.
  auto* edit = Named(new QLineEdit(parent), name);
  KeepOneLine(edit);
  edit->setGeometry(x, y, width, kEditHeight);
  return edit;
}

TComboEdit* ComboEdit(QWidget* parent, const char* name, int x, int y, int width, const QStringList& items) {
  auto* combo = Named(new TComboEdit(parent), name);
  combo->SetItems(items);
  combo->setGeometry(x, y, width, kEditHeight);
  return combo;
}

TMemoEdit* RichEdit(QWidget* parent, const char* name, bool wordWrap) {
  auto* edit = Named(new TMemoEdit(parent), name);
  // When wrapping, lines fit the width, so the horizontal bar is turned off; without wrapping it
  // appears as needed.
  edit->setLineWrapMode(wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  edit->setHorizontalScrollBarPolicy(wordWrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  return edit;
}

// A captioned box whose content fills it.
QGroupBox* Box(QWidget* parent, const char* name, const char* caption, QWidget* content) {
  auto* box = Named(new QGroupBox(QString::fromUtf8(caption), parent), name);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(4, 2, 4, 4);
  // The content may be created without a parent (FieldBox does so) and is moved into the box here.
  content->setParent(box);
  layout->addWidget(content);
  return box;
}

}  // namespace

// ------------------------------------------------------------------------------ front tab

namespace {

// Where a one-line editor of the record sits: its field (whose editor objectName the record's
// field table gives), its label and the editor top the label is centred on, its geometry, and
// what kind of editor it is.
enum class EditorKind { Text, Combo, Memo };  // Memo: the one-line memo of the party entry date
// labelTop may differ from y: a two-line label centred between two editor rows sits under both,
// e.g. QRZXX's label at 138 is centred at 148, midway between the rows at 126 and 150.
struct EditorPlace {
  const char* field;
  const char* label;  // null: the editor has no label of its own
  int labelX, labelTop;
  int x, y, width;
  EditorKind kind;
  QStringList (*list)();  // the combo box's list
};

// A row with a null label shares the label of the row before it (QRZXWXX under QRZXX's 学校及专业).
// Only Combo rows carry a list.
const EditorPlace kBasicPlaces[] = {
    {"Name", "姓    名", 22, 14, 88, 14, 120, EditorKind::Text, nullptr},
    {"XB", "性    别", 216, 14, 280, 14, 120, EditorKind::Combo, SexList},
    {"Csny", "出生年月", 410, 14, 477, 14, 120, EditorKind::Text, nullptr},
    {"MZ", "民    族", 22, 40, 88, 40, 120, EditorKind::Combo, EthnicGroupList},
    {"JG", "籍    贯", 216, 40, 280, 40, 120, EditorKind::Text, nullptr},
    {"CSD", "出 生 地", 410, 40, 477, 40, 120, EditorKind::Text, nullptr},
    {"RDSJ", "入党时间", 22, 65, 88, 64, 120, EditorKind::Memo, nullptr},
    {"GZSJ", "工作时间", 216, 65, 280, 65, 120, EditorKind::Text, nullptr},
    {"JKZK", "健康状况", 410, 65, 477, 65, 120, EditorKind::Combo, HealthList},
    {"ZYZW", "专业技术\n职    务", 22, 93, 88, 93, 120, EditorKind::Text, nullptr},
    {"SXZYTC", "熟悉专业\n有何特长", 216, 93, 280, 93, 316, EditorKind::Text, nullptr},
    {"QRZXL", "全日制学历", 8, 126, 88, 126, 120, EditorKind::Combo, EducationLevelList},
    {"QRZXX", "学校及\n专  业", 230, 138, 280, 126, 316, EditorKind::Text, nullptr},
    {"QRZXW", "全日制学位", 8, 150, 88, 150, 120, EditorKind::Combo, DegreeList},
    {"QRZXWXX", nullptr, 0, 0, 280, 150, 316, EditorKind::Text, nullptr},
    {"ZZXL", "在职学历", 22, 174, 88, 174, 120, EditorKind::Combo, EducationLevelList},
    {"ZZXX", "学校及\n专  业", 230, 186, 280, 174, 316, EditorKind::Text, nullptr},
    {"ZZXW", "在职学位", 22, 198, 88, 198, 120, EditorKind::Combo, DegreeList},
    {"ZZXWXX", nullptr, 0, 0, 280, 198, 316, EditorKind::Text, nullptr},
};

// The three posts span the panel's width at 689 pixels each, on rows 24 apart.
const EditorPlace kPostPlaces[] = {
    {"XRZW", "现任职务", 6, 16, 72, 16, 689, EditorKind::Text, nullptr},
    {"NRZW", "拟任职务", 6, 40, 72, 40, 689, EditorKind::Text, nullptr},
    {"NMZW", "拟免职务", 6, 64, 72, 64, 689, EditorKind::Text, nullptr},
};

// The one-line memo of the party entry date: two text lines high, no scroll bars.
TMemoEdit* OneLineMemo(QWidget* parent, const char* name, int x, int y, int width) {
  auto* memo = Named(new TMemoEdit(parent), name);
  // Height 24 rather than kEditHeight, so the memo sits at y 64 against the label's 65.
  memo->setGeometry(x, y, width, 24);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->document()->setDocumentMargin(2);
  memo->SetPastesOneLine(true);
  return memo;
}

// Makes the labels and editors of `places` on `parent`, in their order.
void PlaceEditors(QWidget* parent, const EditorPlace* begin, const EditorPlace* end) {
  // Editors are made in table order; Qt's default focus chain follows creation order.
  for (const EditorPlace* p = begin; p != end; ++p) {
    // The table names the record field; the editor takes that field's editorName as its
    // objectName.
    const rp::ScalarField& field = rp::ScalarFieldNamed(p->field);
    if (p->label) RowLabel(parent, p->label, p->labelX, p->labelTop);
    switch (p->kind) {
      // p->list is called only for Combo rows, the only ones whose list is not null.
      case EditorKind::Combo: ComboEdit(parent, field.editorName, p->x, p->y, p->width, p->list()); break;
      case EditorKind::Memo: OneLineMemo(parent, field.editorName, p->x, p->y, p->width); break;
      case EditorKind::Text: TextEdit(parent, field.editorName, p->x, p->y, p->width); break;
    }
  }
}

// The editor of a multi-line field of the record in a box captioned with the field's caption.
QGroupBox* FieldBox(QWidget* parent, const char* boxName, const char* field, bool wordWrap) {
  const rp::ScalarField& f = rp::ScalarFieldNamed(field);
  // RichEdit is made without a parent; Box adopts it.
  return Box(parent, boxName, f.caption, RichEdit(nullptr, f.editorName, wordWrap));
}

}  // namespace

// The basic and posts panels have fixed heights (225 and 96); the resume box gets stretch 1 and
// takes all the rest of the tab.
QWidget* RecordEditors::BuildFrontTab() {
  auto* tab = Named(new QWidget(), "bsSkinTabSheetFront");
  tab->setFont(SongFont(14));
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* basic = Named(new QWidget(tab), "bsSkinPanelBasic");
  basic->setFixedHeight(225);
  PlaceEditors(basic, std::begin(kBasicPlaces), std::end(kBasicPlaces));
  // The photo panel is added after the editors, on the same panel, to the right of the
  // 596-pixel-wide rows.
  BuildPhotoPanel(basic);
  layout->addWidget(basic);

  auto* posts = Named(new QWidget(tab), "bsSkinPanelPosts");
  posts->setFixedHeight(96);
  PlaceEditors(posts, std::begin(kPostPlaces), std::end(kPostPlaces));
  layout->addWidget(posts);

  QGroupBox* resume = FieldBox(tab, "bsSkinGroupBoxGZJL", "GZJL", false);
  // The box's only TMemoEdit is the one FieldBox just made.
  auto* resumeEdit = resume->findChild<TMemoEdit*>();
  // The resume does not wrap, so both bars are kept always visible for long and many lines.
  resumeEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  resumeEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(resume, 1);
  return tab;
}

void RecordEditors::BuildPhotoPanel(QWidget* basic) {
  photoPanel_ = Named(new QFrame(basic), "bsSkinPanelPhoto");
  photoPanel_->setFrameShape(QFrame::Panel);
  photoPanel_->setFrameShadow(QFrame::Sunken);
  // 167 is 4:5 of the height 209 (209 * 4 / 5 = 167.2); the fixed height keeps that ratio's basis
  // when FitPhotoPanel sets the width.
  photoPanel_->setGeometry(604, 8, 167, 209);
  photoPanel_->setFixedHeight(209);
  auto* photoLayout = new QVBoxLayout(photoPanel_);
  photoLayout->setContentsMargins(1, 1, 1, 1);
  photoBox_ = Named(new TPhotoBox(photoPanel_), "AdvPicture1");
  photoLayout->addWidget(photoBox_);
}

// ------------------------------------------------------------------------------ back tab

QWidget* RecordEditors::BuildBackTab() {
  auto* tab = Named(new QWidget(), "bsSkinTabSheetBack");
  tab->setFont(SongFont(14));
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(0, 0, 0, 0);

  // Three panes that cannot be collapsed: rewards, then evaluations with the appointment matters,
  // then the family.
  auto* splitter = Named(new QSplitter(Qt::Vertical, tab), "bsSkinSplitterBack");
  splitter->setHandleWidth(10);
  splitter->setChildrenCollapsible(false);

  QGroupBox* rewards = FieldBox(splitter, "bsSkinGroupBoxJCQK", "JCQK", true);
  rewards->setMinimumHeight(50);
  splitter->addWidget(rewards);

  auto* middle = Named(new QWidget(splitter), "bsSkinPanelMiddle");
  auto* middleLayout = new QVBoxLayout(middle);
  middleLayout->setContentsMargins(0, 0, 0, 0);
  middleLayout->setSpacing(0);
  QGroupBox* evaluations = FieldBox(middle, "bsSkinGroupBoxNDKH", "NDKH", true);
  evaluations->setMinimumHeight(50);
  middleLayout->addWidget(evaluations, 1);
  // The appointment box has a fixed height of 110, so the evaluations box takes whatever height
  // the middle pane gains.
  middleLayout->addWidget(BuildAppointmentBox());
  splitter->addWidget(middle);

  splitter->addWidget(BuildFamilyBox());
  // Only the family pane grows when the tab is resized; 120, 230 and 400 are the starting heights.
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 0);
  splitter->setStretchFactor(2, 1);
  splitter->setSizes({120, 230, 400});
  layout->addWidget(splitter);
  return tab;
}

QWidget* RecordEditors::BuildAppointmentBox() {
  // Made without a parent; adding it to the middle layout reparents it.
  auto* box = Named(new QGroupBox(QStringLiteral("任免事项")), "bsSkinGroupBoxRMSX");
  box->setFixedHeight(110);
  RowLabel(box, "任免理由", 44, 33);
  reasonEdit_ = ComboEdit(box, "cxComboBoxNmrLY", 106, 33, 255, AppointmentReasonList());
  RowLabel(box, "填表人", 384, 33);
  fillerEdit_ = TextEdit(box, "cxTextEditTBR", 432, 33, 81);
  // Label and date editor sit at 34, one pixel below the row's other editors at 33.
  RowLabel(box, "呈报日期", 550, 34);
  reportDateEdit_ = Named(new TDateEdit(box), "cxDateEditCBDate");
  reportDateEdit_->setGeometry(612, 34, 121, kEditHeight);
  // Centred at 72 + 10 = 82, the middle of the opinion editor's 61 to 104.
  RowLabel(box, "呈报单位意见", 16, 72);
  opinionEdit_ = RichEdit(box, "cxRichEditCBDWYJ", true);
  opinionEdit_->setGeometry(106, 61, 631, 43);
  return box;
}

QWidget* RecordEditors::BuildFamilyBox() {
  auto* box = Named(new QGroupBox(QStringLiteral("家庭成员及主要社会关系")), "bsSkinGroupBoxFamily");
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(4, 2, 4, 4);
  layout->setSpacing(0);
  auto* buttons = Named(new QWidget(box), "bsSkinPanelFamilyButtons");
  // Buttons 25 high at top 12 leave 12 pixels below them in the 49-pixel panel.
  buttons->setFixedHeight(49);
  // The font and colours of the other buttons, not the tab's 宋体.
  const QFont buttonFont = QApplication::font("QPushButton");
  const QPalette buttonPalette = QApplication::palette("QPushButton");
  struct RowButton {
    QPushButton** button;
    const char* name;
    const char* caption;
    int left;
  };
  // Pointers to the members, so the loop stores each button where the row commands find it; lefts
  // step by 104 for buttons 75 wide.
  const RowButton rowButtons[] = {
      {&moveRowUpButton_, "bsSkinButtonUP", "上移一行", 32},
      {&moveRowDownButton_, "bsSkinButtonDown", "下移一行", 136},
      {&deleteRowButton_, "bsSkinButtonClean", "删除当前行", 240},
      {&insertRowButton_, "bsSkinButtonInsert", "插入一行", 344},
  };
  for (const auto& b : rowButtons) {
    *b.button = Named(new QPushButton(QString::fromUtf8(b.caption), buttons), b.name);
    (*b.button)->setFont(buttonFont);
    (*b.button)->setPalette(buttonPalette);
    (*b.button)->setGeometry(b.left, 12, 75, 25);
  }
  layout->addWidget(buttons);
  // Stretch 1 gives the grid all the box's height below the button panel.
  familyGrid_ = Named(new TFamilyGrid(box), "AdvStringGrid1");
  layout->addWidget(familyGrid_, 1);
  return box;
}

}  // namespace ui
