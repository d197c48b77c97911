// The editing tabs: the editors of the record with their labels, lists, Enter and exit rules,
// the family box with its row commands, and the copying between record and editors.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "core/gbk.h"
#include "editor/mainwindow/editors.h"
#include "editor/mainwindow/family_grid.h"
#include "editor/mainwindow/main_form.h"
#include "editor/mainwindow/photo_box.h"
#include "editor/mainwindow/value_lists.h"

namespace ui {

namespace {

constexpr int kEditHeight = 21;

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QFont SongFont(int pixels) {
  QFont font(QStringLiteral("宋体"));
  font.setPixelSize(pixels);
  return font;
}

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
  const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
  // The centre is the editor's top plus half of kEditHeight with integer division: an editor at 14
  // gives 14 + 10 = 24.
  const int centre = editorTop + kEditHeight / 2;
  constexpr int kLineGap = 2;
  QLabel* first = nullptr;
  int top = 0;
  for (int i = 0; i < lines.size(); ++i) {
    // Each line gets its own label. Only the first label's height is measured, and every line is
    // assumed to be that tall.
    QLabel* label = Label(parent, "", x, 0);
    label->setText(lines[i]);
    label->adjustSize();
    if (i == 0) {
      first = label;
      // Worked case with labels 16 pixels high: two lines give 2*16 + 2 = 34, so at editorTop 93
      // (centre 103) the first label sits at 86 and the second at 86 + 18 = 104.
      const int total = lines.size() * label->height() + (lines.size() - 1) * kLineGap;
      top = centre - total / 2;
    }
    label->move(x, top);
    top += label->height() + kLineGap;
  }
  // Only the first label is returned. The others stay children of `parent`, which owns them all.
  return first;
}

// The height is always kEditHeight, so RowLabel's centring matches; only the width varies by
// caller.
QLineEdit* TextEdit(QWidget* parent, const char* name, int x, int y, int width) {
  auto* edit = Named(new QLineEdit(parent), name);
  edit->setGeometry(x, y, width, kEditHeight);
  return edit;
}

TComboEdit* ComboEdit(QWidget* parent, const char* name, int x, int y, int width, const QStringList& items) {
  auto* combo = Named(new TComboEdit(parent), name);
  combo->SetItems(items);
  combo->setGeometry(x, y, width, kEditHeight);
  return combo;
}

// With wordWrap the text wraps at the widget's width, so no line is wider than the view and the
// horizontal bar is switched off. Without it, lines stay whole and the horizontal bar appears when
// needed. `parent` may be null when Box adopts the editor later.
TMemoEdit* RichEdit(QWidget* parent, const char* name, bool wordWrap) {
  auto* edit = Named(new TMemoEdit(parent), name);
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
  content->setParent(box);
  layout->addWidget(content);
  return box;
}

// Dispatches on the editor's runtime type; any other widget is ignored. For QLineEdit the cursor
// goes to 0 so a long value shows its start, and the modified flag is cleared so loaded text does
// not count as an edit under the exit rule.
void SetEditorText(QWidget* editor, const QString& text) {
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setText(text);
    line->setCursorPosition(0);
    line->setModified(false);
  } else if (auto* combo = qobject_cast<TComboEdit*>(editor)) {
    combo->SetText(text);
    combo->lineEdit()->setCursorPosition(0);
  } else if (auto* memo = qobject_cast<TMemoEdit*>(editor)) {
    memo->SetText(text);
  }
}

// The text of a one-line editor; the one-line memo gives its lines joined by CR LF.
QString EditorText(QWidget* editor) {
  // Any widget that is not one of the three editor types gives an empty string.
  if (auto* line = qobject_cast<QLineEdit*>(editor)) return line->text();
  if (auto* combo = qobject_cast<TComboEdit*>(editor)) return combo->Text();
  if (auto* memo = qobject_cast<TMemoEdit*>(editor)) return memo->Lines().join(QStringLiteral("\r\n"));
  return QString();
}

// The paragraphs of a text editor, each followed by CR LF; an empty last paragraph is not counted.
QString LinesWithBreaks(const TMemoEdit* edit) {
  // Example: lines {"a", "b", ""} give "a\r\nb\r\n", the same as {"a", "b"}, so a trailing Enter
  // adds no extra break. Only one empty last line is dropped: {"a", "", ""} gives "a\r\n\r\n". No
  // lines give an empty string.
  QStringList lines = edit->Lines();
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  QString text;
  for (const QString& line : lines) text += line + QStringLiteral("\r\n");
  return text;
}

// Removes characters with codes up to 32 from both ends.
QString TrimControls(const QString& text) {
  // Space, tab, CR and LF all fall under 32. Example: "\r\n x \r\n" becomes "x", and a text made
  // only of such characters becomes empty because begin meets end.
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text.at(begin).unicode() <= 32) ++begin;
  while (end > begin && text.at(end - 1).unicode() <= 32) --end;
  return text.mid(begin, end - begin);
}

// ToStd hands on the UTF-8 bytes of the text. FromGbk passes the record's bytes through rp::Utf8
// and reads the result as UTF-8.
std::string ToStd(const QString& text) { return text.toUtf8().toStdString(); }
QString FromGbk(const std::string& gbk) { return QString::fromUtf8(rp::Utf8(gbk)); }

// Rows are 1-based as in the grid: ("CYCW", 3) gives "CYCW[3]", the form ShowRecordField parses
// back.
std::string FamilyFieldName(const char* column, int row) {
  return std::string(column) + "[" + std::to_string(row) + "]";
}

}  // namespace

// ------------------------------------------------------------------------------ front tab

QWidget* TMainForm::BuildFrontTab() {
  // The tab is created without a parent; the caller takes ownership when it adds it to a tab
  // widget.
  auto* tab = Named(new QWidget(), "bsSkinTabSheetFront");
  tab->setFont(SongFont(14));
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* basic = Named(new QWidget(tab), "bsSkinPanelBasic");
  // The panel's children are placed by absolute coordinates rather than a layout, so the panel
  // needs a fixed height for the vertical layout to size it.
  basic->setFixedHeight(225);
  RowLabel(basic, "姓    名", 22, 14);
  nameEdit_ = TextEdit(basic, "cxTextEditName", 88, 14, 120);
  RowLabel(basic, "性    别", 216, 14);
  sexEdit_ = ComboEdit(basic, "cxComboBoxXB", 280, 14, 120, SexList());
  RowLabel(basic, "出生年月", 410, 14);
  birthMonthEdit_ = TextEdit(basic, "cxTextEditCsny", 477, 14, 120);
  RowLabel(basic, "民    族", 22, 40);
  ethnicGroupEdit_ = ComboEdit(basic, "cxComboBoxMZ", 88, 40, 120, EthnicGroupList());
  RowLabel(basic, "籍    贯", 216, 40);
  nativePlaceEdit_ = TextEdit(basic, "cxTextEditJG", 280, 40, 120);
  RowLabel(basic, "出 生 地", 410, 40);
  birthPlaceEdit_ = TextEdit(basic, "cxTextEditCSD", 477, 40, 120);
  RowLabel(basic, "入党时间", 22, 65);
  // A memo instead of a line edit: it wraps at its width with both scroll bars off. It is 24
  // pixels high, a little taller than kEditHeight, with a small document margin so the text fits.
  partyEntryEdit_ = Named(new TMemoEdit(basic), "cxMemoRDSJ");
  partyEntryEdit_->setGeometry(88, 64, 120, 24);
  partyEntryEdit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  partyEntryEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  partyEntryEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  partyEntryEdit_->document()->setDocumentMargin(2);
  RowLabel(basic, "工作时间", 216, 65);
  workStartEdit_ = TextEdit(basic, "cxTextEditGZSJ", 280, 65, 120);
  RowLabel(basic, "健康状况", 410, 65);
  healthEdit_ = ComboEdit(basic, "cxComboBoxJKZK", 477, 65, 120, HealthList());
  RowLabel(basic, "专业技术\n职    务", 22, 93);
  titleEdit_ = TextEdit(basic, "cxTextEditZYZW", 88, 93, 120);
  RowLabel(basic, "熟悉专业\n有何特长", 216, 93);
  specialtyEdit_ = TextEdit(basic, "cxTextEditSXZYTC", 280, 93, 316);
  RowLabel(basic, "全日制学历", 8, 126);
  fullTimeEducationEdit_ = ComboEdit(basic, "cxComboBoxQRZXL", 88, 126, 120, EducationLevelList());
  // The label is given top 138, so its centre is 148, midway between the rows at 126 (centre 136)
  // and 150 (centre 160). One label serves both school editors.
  RowLabel(basic, "学校及\n专  业", 230, 138);
  fullTimeSchoolEdit_ = TextEdit(basic, "cxTextEditQRZXX", 280, 126, 316);
  RowLabel(basic, "全日制学位", 8, 150);
  fullTimeDegreeEdit_ = ComboEdit(basic, "cxComboBoxQRZXW", 88, 150, 120, DegreeList());
  // No label of its own; the shared two-line label above covers this row.
  fullTimeDegreeSchoolEdit_ = TextEdit(basic, "cxTextEditQRZXWXX", 280, 150, 316);
  RowLabel(basic, "在职学历", 22, 174);
  inServiceEducationEdit_ = ComboEdit(basic, "cxComboBoxZZXL", 88, 174, 120, EducationLevelList());
  // Same placement as the full-time rows: top 186 gives centre 196, midway between the row centres
  // 184 and 208.
  RowLabel(basic, "学校及\n专  业", 230, 186);
  inServiceSchoolEdit_ = TextEdit(basic, "cxTextEditZZXX", 280, 174, 316);
  RowLabel(basic, "在职学位", 22, 198);
  inServiceDegreeEdit_ = ComboEdit(basic, "cxComboBoxZZXW", 88, 198, 120, DegreeList());
  inServiceDegreeSchoolEdit_ = TextEdit(basic, "cxTextEditZZXWXX", 280, 198, 316);

  // The editors end at 280 + 316 = 596, so the photo panel starts just to their right at 604. The
  // 1-pixel margins let the picture fill the sunken frame.
  photoPanel_ = Named(new QFrame(basic), "bsSkinPanelPhoto");
  photoPanel_->setFrameShape(QFrame::Panel);
  photoPanel_->setFrameShadow(QFrame::Sunken);
  photoPanel_->setGeometry(604, 8, 167, 209);
  photoPanel_->setFixedHeight(209);
  auto* photoLayout = new QVBoxLayout(photoPanel_);
  photoLayout->setContentsMargins(1, 1, 1, 1);
  photoBox_ = Named(new TPhotoBox(photoPanel_), "AdvPicture1");
  photoLayout->addWidget(photoBox_);
  layout->addWidget(basic);

  auto* posts = Named(new QWidget(tab), "bsSkinPanelPosts");
  posts->setFixedHeight(96);
  RowLabel(posts, "现任职务", 6, 16);
  currentPostEdit_ = TextEdit(posts, "cxTextEditXRZW", 72, 16, 689);
  RowLabel(posts, "拟任职务", 6, 40);
  proposedPostEdit_ = TextEdit(posts, "cxTextEditNRZW", 72, 40, 689);
  RowLabel(posts, "拟免职务", 6, 64);
  postToLeaveEdit_ = TextEdit(posts, "cxTextEditNMZW", 72, 64, 689);
  layout->addWidget(posts);

  // Built with no parent and adopted by Box. Both bars are forced on, replacing the as-needed
  // policies that RichEdit set.
  resumeEdit_ = RichEdit(nullptr, "cxRichEditGZJL", false);
  resumeEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  resumeEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Stretch 1 gives the resume box all the height left below the two fixed-height panels.
  layout->addWidget(Box(tab, "bsSkinGroupBoxGZJL", "简历", resumeEdit_), 1);
  return tab;
}

// ------------------------------------------------------------------------------ back tab

QWidget* TMainForm::BuildBackTab() {
  auto* tab = Named(new QWidget(), "bsSkinTabSheetBack");
  tab->setFont(SongFont(14));
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(0, 0, 0, 0);

  // Three panes: rewards, a middle pane with the evaluations and the appointment box, and the
  // family box.
  auto* splitter = Named(new QSplitter(Qt::Vertical, tab), "bsSkinSplitterBack");
  splitter->setHandleWidth(10);
  // With collapsing off and the minimum heights of 50 below, a dragged handle cannot hide a pane.
  splitter->setChildrenCollapsible(false);

  rewardsEdit_ = RichEdit(nullptr, "cxRichEditJCQK", true);
  QGroupBox* rewards = Box(splitter, "bsSkinGroupBoxJCQK", "奖惩情况", rewardsEdit_);
  rewards->setMinimumHeight(50);
  splitter->addWidget(rewards);

  auto* middle = Named(new QWidget(splitter), "bsSkinPanelMiddle");
  auto* middleLayout = new QVBoxLayout(middle);
  middleLayout->setContentsMargins(0, 0, 0, 0);
  middleLayout->setSpacing(0);
  evaluationsEdit_ = RichEdit(nullptr, "cxRichEditNDKH", true);
  QGroupBox* evaluations = Box(middle, "bsSkinGroupBoxNDKH", "年度考核情况", evaluationsEdit_);
  evaluations->setMinimumHeight(50);
  // The appointment box has a fixed height, so the evaluations box takes all of the middle pane's
  // extra height.
  middleLayout->addWidget(evaluations, 1);
  middleLayout->addWidget(BuildAppointmentBox());
  splitter->addWidget(middle);

  splitter->addWidget(BuildFamilyBox());
  // Only the family pane grows or shrinks when the window's height changes. The sizes below are
  // the starting split, which Qt scales when the splitter's height differs from their sum.
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 0);
  splitter->setStretchFactor(2, 1);
  splitter->setSizes({120, 230, 400});
  layout->addWidget(splitter);
  return tab;
}

QWidget* TMainForm::BuildAppointmentBox() {
  // Created without a parent; adding it to the middle layout reparents it.
  auto* box = Named(new QGroupBox(QStringLiteral("任免事项")), "bsSkinGroupBoxRMSX");
  box->setFixedHeight(110);
  RowLabel(box, "任免理由", 44, 33);
  reasonEdit_ = ComboEdit(box, "cxComboBoxNmrLY", 106, 33, 255, AppointmentReasonList());
  RowLabel(box, "填表人", 384, 33);
  fillerEdit_ = TextEdit(box, "cxTextEditTBR", 432, 33, 81);
  RowLabel(box, "呈报日期", 550, 34);
  reportDateEdit_ = Named(new TDateEdit(box), "cxDateEditCBDate");
  reportDateEdit_->setGeometry(612, 34, 121, kEditHeight);
  // Label top 72 puts its centre at 82, the middle of the 43-pixel memo placed at 61.
  RowLabel(box, "呈报单位意见", 16, 72);
  opinionEdit_ = RichEdit(box, "cxRichEditCBDWYJ", true);
  opinionEdit_->setGeometry(106, 61, 631, 43);
  return box;
}

QWidget* TMainForm::BuildFamilyBox() {
  auto* box = Named(new QGroupBox(QStringLiteral("家庭成员及主要社会关系")), "bsSkinGroupBoxFamily");
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(4, 2, 4, 4);
  layout->setSpacing(0);
  auto* buttons = Named(new QWidget(box), "bsSkinPanelFamilyButtons");
  buttons->setFixedHeight(49);
  // The buttons use the panel's font at 12 pixels, smaller than the 14 set on the tab.
  QFont buttonFont = buttons->font();
  buttonFont.setPixelSize(12);
  // Each entry holds the address of the window's button field, so the loop both creates a button
  // and stores it in its member; lefts step by 104 pixels for 75-pixel buttons.
  struct RowButton {
    QPushButton** button;
    const char* name;
    const char* caption;
    int left;
  };
  const RowButton rowButtons[] = {
      {&moveRowUpButton_, "bsSkinButtonUP", "上移一行", 32},
      {&moveRowDownButton_, "bsSkinButtonDown", "下移一行", 136},
      {&deleteRowButton_, "bsSkinButtonClean", "删除当前行", 240},
      {&insertRowButton_, "bsSkinButtonInsert", "插入一行", 344},
  };
  for (const auto& b : rowButtons) {
    *b.button = Named(new QPushButton(QString::fromUtf8(b.caption), buttons), b.name);
    (*b.button)->setFont(buttonFont);
    (*b.button)->setGeometry(b.left, 12, 75, 25);
  }
  layout->addWidget(buttons);
  familyGrid_ = Named(new TFamilyGrid(box), "AdvStringGrid1");
  layout->addWidget(familyGrid_, 1);
  return box;
}

// ------------------------------------------------------------------------------ rules

void TMainForm::RegisterEditorRules() {
  // Must run after the Build functions, since it reads the editor pointers they set. Each binding
  // pairs a field name, a member of the record and its editor; ShowRecord, CollectEditors and
  // ShowRecordField all walk this list.
  textBindings_ = {
      {"Name", &rp::TRmspbRecord::Name, nameEdit_},
      {"XB", &rp::TRmspbRecord::XB, sexEdit_},
      {"MZ", &rp::TRmspbRecord::MZ, ethnicGroupEdit_},
      {"JKZK", &rp::TRmspbRecord::JKZK, healthEdit_},
      {"Csny", &rp::TRmspbRecord::Csny, birthMonthEdit_},
      {"RDSJ", &rp::TRmspbRecord::RDSJ, partyEntryEdit_},
      {"GZSJ", &rp::TRmspbRecord::GZSJ, workStartEdit_},
      {"JG", &rp::TRmspbRecord::JG, nativePlaceEdit_},
      {"CSD", &rp::TRmspbRecord::CSD, birthPlaceEdit_},
      {"ZYZW", &rp::TRmspbRecord::ZYZW, titleEdit_},
      {"SXZYTC", &rp::TRmspbRecord::SXZYTC, specialtyEdit_},
      {"XRZW", &rp::TRmspbRecord::XRZW, currentPostEdit_},
      {"NRZW", &rp::TRmspbRecord::NRZW, proposedPostEdit_},
      {"NMZW", &rp::TRmspbRecord::NMZW, postToLeaveEdit_},
      {"QRZXL", &rp::TRmspbRecord::QRZXL, fullTimeEducationEdit_},
      {"QRZXW", &rp::TRmspbRecord::QRZXW, fullTimeDegreeEdit_},
      {"QRZXX", &rp::TRmspbRecord::QRZXX, fullTimeSchoolEdit_},
      {"QRZXWXX", &rp::TRmspbRecord::QRZXWXX, fullTimeDegreeSchoolEdit_},
      {"ZZXL", &rp::TRmspbRecord::ZZXL, inServiceEducationEdit_},
      {"ZZXW", &rp::TRmspbRecord::ZZXW, inServiceDegreeEdit_},
      {"ZZXX", &rp::TRmspbRecord::ZZXX, inServiceSchoolEdit_},
      {"ZZXWXX", &rp::TRmspbRecord::ZZXWXX, inServiceDegreeSchoolEdit_},
  };

  // Enter moves on like Tab: the one-line editors of the record, the one-line memo, the combo
  // boxes of the record and the person who filled in the form.
  std::vector<QWidget*> enterMoves;
  for (const auto& b : textBindings_) enterMoves.push_back(b.editor);
  enterMoves.push_back(fillerEdit_);
  for (QWidget* w : enterMoves) {
    // The property marks the widget for this window's event filter. A combo's inner line edit is
    // marked and filtered too, so the key is caught on either object.
    w->setProperty("rosterpadEnterMoves", true);
    w->installEventFilter(this);
    if (auto* combo = qobject_cast<TComboEdit*>(w)) {
      combo->lineEdit()->setProperty("rosterpadEnterMoves", true);
      combo->lineEdit()->installEventFilter(this);
    }
  }

  // The exit rule: leaving a control raises document_.FDataChanged when the control was modified.
  for (const auto& b : textBindings_) {
    QWidget* editor = b.editor;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      // Each rule captures the editor under its concrete type, so the check needs no cast when it
      // runs.
      exitRules_.insert(editor, [line] { return line->isModified(); });
    } else if (auto* combo = qobject_cast<TComboEdit*>(editor)) {
      exitRules_.insert(editor, [combo] { return combo->Modified(); });
    } else if (auto* memo = qobject_cast<TMemoEdit*>(editor)) {
      exitRules_.insert(editor, [memo] { return memo->Modified(); });
    }
  }
  // These memos are not in textBindings_ but still raise the flag when left modified; opinionEdit_
  // is among them.
  for (TMemoEdit* memo : {resumeEdit_, rewardsEdit_, evaluationsEdit_, opinionEdit_}) {
    exitRules_.insert(memo, [memo] { return memo->Modified(); });
  }
  TFamilyGrid* grid = familyGrid_;
  exitRules_.insert(grid, [grid] { return grid->Modified(); });
  // Controls without the rule: leaving them changes nothing.
  for (QWidget* w : std::initializer_list<QWidget*>{fillerEdit_, reasonEdit_, reportDateEdit_}) {
    // An empty function gives the control an entry without a check; ShowRecordField's `rule &&
    // rule()` reads it as unmodified.
    exitRules_.insert(w, std::function<bool()>());
  }
}

void TMainForm::SetUpTabOrder() {
  // The order follows the screen row by row, not the order of textBindings_: healthEdit_ comes
  // after workStartEdit_ because both sit on the same row.
  const std::vector<QWidget*> front = {
      nameEdit_, sexEdit_, birthMonthEdit_, ethnicGroupEdit_, nativePlaceEdit_, birthPlaceEdit_,
      partyEntryEdit_, workStartEdit_, healthEdit_, titleEdit_, specialtyEdit_, fullTimeEducationEdit_,
      fullTimeSchoolEdit_, fullTimeDegreeEdit_, fullTimeDegreeSchoolEdit_, inServiceEducationEdit_, inServiceSchoolEdit_,
      inServiceDegreeEdit_, inServiceDegreeSchoolEdit_, currentPostEdit_, proposedPostEdit_, postToLeaveEdit_, resumeEdit_};
  const std::vector<QWidget*> back = {
      rewardsEdit_, evaluationsEdit_, fillerEdit_, reportDateEdit_, reasonEdit_, opinionEdit_,
      moveRowUpButton_, moveRowDownButton_, deleteRowButton_, insertRowButton_, familyGrid_};
  for (const auto* chain : {&front, &back}) {
    // Each consecutive pair is linked, so a chain of n widgets makes n - 1 calls. The two tabs'
    // chains are never joined.
    for (size_t i = 1; i < chain->size(); ++i) setTabOrder((*chain)[i - 1], (*chain)[i]);
  }
}

// ------------------------------------------------------------------------------ record <-> editors

void TMainForm::ShowRecord() {
  // `.*` reads the bound member of the record through its member pointer.
  for (const auto& b : textBindings_) SetEditorText(b.editor, FromGbk(document_.Record.*b.member));
  resumeEdit_->SetText(FromGbk(document_.Record.GZJL));
  evaluationsEdit_->SetText(FromGbk(document_.Record.NDKH));
  rewardsEdit_->SetText(FromGbk(document_.Record.JCQK));
  // Grid rows start at 1 and column 0 holds the row number, while the record's arrays are 0-based,
  // hence i - 1.
  for (int i = 1; i <= rp::kFamilyRows; ++i) {
    familyGrid_->SetCells(0, i, QString::number(i));
    familyGrid_->SetCells(1, i, FromGbk(document_.Record.CYCW[i - 1]));
    familyGrid_->SetCells(2, i, FromGbk(document_.Record.CYXM[i - 1]));
    familyGrid_->SetCells(3, i, FromGbk(document_.Record.CYCSNY[i - 1]));
    familyGrid_->SetCells(4, i, FromGbk(document_.Record.CYZZMM[i - 1]));
    familyGrid_->SetCells(5, i, FromGbk(document_.Record.CYGZDW[i - 1]));
  }
  // Once the editors mirror the record, earlier collecting problems no longer apply.
  document_.Uncollected.clear();
}

void TMainForm::CollectEditors() {
  // With no change flagged, the record and the list of Uncollected problems are both kept as they
  // are.
  if (!document_.FDataChanged) return;
  std::vector<rp::StoreProblem> problems;
  // Each encode passes the field's name with the editor's UTF-8 text and adds any problem to
  // `problems`.
  auto encode = [&problems](const std::string& field, const QString& text) {
    return rp::EncodeFieldText(field, ToStd(text), problems);
  };
  // Reason, filler, report date and opinion are not written to the record; callers read them
  // through the accessors below.
  for (const auto& b : textBindings_) document_.Record.*b.member = encode(b.field, EditorText(b.editor));
  document_.Record.GZJL = encode("GZJL", LinesWithBreaks(resumeEdit_));
  // The resume is stored untrimmed; evaluations and rewards are trimmed at both ends after their
  // paragraphs are joined.
  document_.Record.NDKH = encode("NDKH", TrimControls(LinesWithBreaks(evaluationsEdit_)));
  document_.Record.JCQK = encode("JCQK", TrimControls(LinesWithBreaks(rewardsEdit_)));
  for (int i = 1; i <= rp::kFamilyRows; ++i) {
    document_.Record.CYCW[i - 1] = encode(FamilyFieldName("CYCW", i), familyGrid_->Cells(1, i));
    document_.Record.CYXM[i - 1] = encode(FamilyFieldName("CYXM", i), familyGrid_->Cells(2, i));
    document_.Record.CYCSNY[i - 1] = encode(FamilyFieldName("CYCSNY", i), familyGrid_->Cells(3, i));
    document_.Record.CYZZMM[i - 1] = encode(FamilyFieldName("CYZZMM", i), familyGrid_->Cells(4, i));
    document_.Record.CYGZDW[i - 1] = encode(FamilyFieldName("CYGZDW", i), familyGrid_->Cells(5, i));
  }
  // The list is replaced, not appended to, so it holds only this pass's problems.
  document_.Uncollected = std::move(problems);
}

// Shows one field of the record again in its editor (after the saving check changed it),
// keeping the editor's modified flag as it was.
void TMainForm::ShowRecordField(const std::string& field) {
  for (const auto& b : textBindings_) {
    if (field != b.field) continue;
    QWidget* editor = b.editor;
    const auto rule = exitRules_.value(editor);
    // The flag is read before SetEditorText, which clears a QLineEdit's flag, so it can be set
    // back afterwards.
    const bool modified = rule && rule();
    SetEditorText(editor, FromGbk(document_.Record.*b.member));
    if (modified) {
      if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setModified(true);
      if (auto* combo = qobject_cast<TComboEdit*>(editor)) combo->lineEdit()->setModified(true);
      if (auto* memo = qobject_cast<TMemoEdit*>(editor)) memo->SetModified(true);
    }
    // The first binding whose name matches ends the search.
    return;
  }
  // The multi-line fields are collected from paragraphs, so the cleaned text shows as it is
  // stored; family cells never touch the table's flag.
  const struct {
    const char* name;
    TMemoEdit* edit;
    std::string rp::TRmspbRecord::*member;
  } memos[] = {{"GZJL", resumeEdit_, &rp::TRmspbRecord::GZJL},
               {"NDKH", evaluationsEdit_, &rp::TRmspbRecord::NDKH},
               {"JCQK", rewardsEdit_, &rp::TRmspbRecord::JCQK}};
  for (const auto& m : memos) {
    if (field == m.name) {
      const bool modified = m.edit->Modified();
      m.edit->SetText(FromGbk(document_.Record.*m.member));
      m.edit->SetModified(modified);
      return;
    }
  }
  const struct {
    const char* name;
    int column;
    rp::FamilyColumn rp::TRmspbRecord::*member;
  } family[] = {{"CYCW", 1, &rp::TRmspbRecord::CYCW},
                {"CYXM", 2, &rp::TRmspbRecord::CYXM},
                {"CYCSNY", 3, &rp::TRmspbRecord::CYCSNY},
                {"CYZZMM", 4, &rp::TRmspbRecord::CYZZMM},
                {"CYGZDW", 5, &rp::TRmspbRecord::CYGZDW}};
  for (const auto& f : family) {
    const std::string prefix = std::string(f.name) + "[";
    // The prefix includes "[", so "CYCW[" cannot match a name such as "CYCSNY[2]".
    if (field.compare(0, prefix.size(), prefix) != 0) continue;
    // atoi reads the digits and stops at "]": "CYXM[4]" gives 4. Text that is not a number gives
    // 0.
    const int row = std::atoi(field.c_str() + prefix.size());
    // A row outside 1..kFamilyRows updates no cell, but the search still ends here. A name that
    // matches no list changes nothing.
    if (row >= 1 && row <= rp::kFamilyRows) {
      familyGrid_->SetCells(f.column, row, FromGbk((document_.Record.*f.member)[row - 1]));
    }
    return;
  }
}

// ------------------------------------------------------------------------------ family commands

void TMainForm::MoveFamilyRowUp() {
  // The flag is raised only when the grid reports that a row moved.
  if (familyGrid_->MoveUp()) document_.FDataChanged = true;
}

void TMainForm::MoveFamilyRowDown() {
  if (familyGrid_->MoveDown()) document_.FDataChanged = true;
}

void TMainForm::DeleteFamilyRow() {
  // Delete and insert raise the flag whatever the grid did.
  familyGrid_->DeleteRow();
  document_.FDataChanged = true;
}

void TMainForm::InsertFamilyRow() {
  familyGrid_->InsertRow();
  document_.FDataChanged = true;
}

// ------------------------------------------------------------------------------ appointment matters

QString TMainForm::NmrLYText() const { return reasonEdit_->Text(); }
// These appointment values have no field in the record, so they are read straight from their
// editors.
QString TMainForm::TBRText() const { return fillerEdit_->text(); }
QString TMainForm::CBDWYJText() const { return opinionEdit_->Text(); }
QDate TMainForm::CBDate() const { return reportDateEdit_->Date(); }

}  // namespace ui
