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
  const int centre = editorTop + kEditHeight / 2;
  constexpr int kLineGap = 2;
  QLabel* first = nullptr;
  int top = 0;
  for (int i = 0; i < lines.size(); ++i) {
    QLabel* label = Label(parent, "", x, 0);
    label->setText(lines[i]);
    label->adjustSize();
    if (i == 0) {
      first = label;
      const int total = lines.size() * label->height() + (lines.size() - 1) * kLineGap;
      top = centre - total / 2;
    }
    label->move(x, top);
    top += label->height() + kLineGap;
  }
  return first;
}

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
  if (auto* line = qobject_cast<QLineEdit*>(editor)) return line->text();
  if (auto* combo = qobject_cast<TComboEdit*>(editor)) return combo->Text();
  if (auto* memo = qobject_cast<TMemoEdit*>(editor)) return memo->Lines().join(QStringLiteral("\r\n"));
  return QString();
}

// The paragraphs of a text editor, each followed by CR LF; an empty last paragraph is not counted.
QString LinesWithBreaks(const TMemoEdit* edit) {
  QStringList lines = edit->Lines();
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  QString text;
  for (const QString& line : lines) text += line + QStringLiteral("\r\n");
  return text;
}

// Removes characters with codes up to 32 from both ends.
QString TrimControls(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text.at(begin).unicode() <= 32) ++begin;
  while (end > begin && text.at(end - 1).unicode() <= 32) --end;
  return text.mid(begin, end - begin);
}

std::string ToStd(const QString& text) { return text.toUtf8().toStdString(); }
QString FromGbk(const std::string& gbk) { return QString::fromUtf8(rp::Utf8(gbk)); }

std::string FamilyFieldName(const char* column, int row) {
  return std::string(column) + "[" + std::to_string(row) + "]";
}

}  // namespace

// ------------------------------------------------------------------------------ front tab

QWidget* TMainForm::BuildFrontTab() {
  auto* tab = Named(new QWidget(), "bsSkinTabSheetFront");
  tab->setFont(SongFont(14));
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* basic = Named(new QWidget(tab), "bsSkinPanelBasic");
  basic->setFixedHeight(225);
  RowLabel(basic, "姓    名", 22, 14);
  cxTextEditName = TextEdit(basic, "cxTextEditName", 88, 14, 120);
  RowLabel(basic, "性    别", 216, 14);
  cxComboBoxXB = ComboEdit(basic, "cxComboBoxXB", 280, 14, 120, SexList());
  RowLabel(basic, "出生年月", 410, 14);
  cxTextEditCsny = TextEdit(basic, "cxTextEditCsny", 477, 14, 120);
  RowLabel(basic, "民    族", 22, 40);
  cxComboBoxMZ = ComboEdit(basic, "cxComboBoxMZ", 88, 40, 120, EthnicGroupList());
  RowLabel(basic, "籍    贯", 216, 40);
  cxTextEditJG = TextEdit(basic, "cxTextEditJG", 280, 40, 120);
  RowLabel(basic, "出 生 地", 410, 40);
  cxTextEditCSD = TextEdit(basic, "cxTextEditCSD", 477, 40, 120);
  RowLabel(basic, "入党时间", 22, 65);
  cxMemoRDSJ = Named(new TMemoEdit(basic), "cxMemoRDSJ");
  cxMemoRDSJ->setGeometry(88, 64, 120, 24);
  cxMemoRDSJ->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  cxMemoRDSJ->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  cxMemoRDSJ->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  cxMemoRDSJ->document()->setDocumentMargin(2);
  RowLabel(basic, "工作时间", 216, 65);
  cxTextEditGZSJ = TextEdit(basic, "cxTextEditGZSJ", 280, 65, 120);
  RowLabel(basic, "健康状况", 410, 65);
  cxComboBoxJKZK = ComboEdit(basic, "cxComboBoxJKZK", 477, 65, 120, HealthList());
  RowLabel(basic, "专业技术\n职    务", 22, 93);
  cxTextEditZYZW = TextEdit(basic, "cxTextEditZYZW", 88, 93, 120);
  RowLabel(basic, "熟悉专业\n有何特长", 216, 93);
  cxTextEditSXZYTC = TextEdit(basic, "cxTextEditSXZYTC", 280, 93, 316);
  RowLabel(basic, "全日制学历", 8, 126);
  cxComboBoxQRZXL = ComboEdit(basic, "cxComboBoxQRZXL", 88, 126, 120, EducationLevelList());
  RowLabel(basic, "学校及\n专  业", 230, 138);
  cxTextEditQRZXX = TextEdit(basic, "cxTextEditQRZXX", 280, 126, 316);
  RowLabel(basic, "全日制学位", 8, 150);
  cxComboBoxQRZXW = ComboEdit(basic, "cxComboBoxQRZXW", 88, 150, 120, DegreeList());
  cxTextEditQRZXWXX = TextEdit(basic, "cxTextEditQRZXWXX", 280, 150, 316);
  RowLabel(basic, "在职学历", 22, 174);
  cxComboBoxZZXL = ComboEdit(basic, "cxComboBoxZZXL", 88, 174, 120, EducationLevelList());
  RowLabel(basic, "学校及\n专  业", 230, 186);
  cxTextEditZZXX = TextEdit(basic, "cxTextEditZZXX", 280, 174, 316);
  RowLabel(basic, "在职学位", 22, 198);
  cxComboBoxZZXW = ComboEdit(basic, "cxComboBoxZZXW", 88, 198, 120, DegreeList());
  cxTextEditZZXWXX = TextEdit(basic, "cxTextEditZZXWXX", 280, 198, 316);

  bsSkinPanelPhoto = Named(new QFrame(basic), "bsSkinPanelPhoto");
  bsSkinPanelPhoto->setFrameShape(QFrame::Panel);
  bsSkinPanelPhoto->setFrameShadow(QFrame::Sunken);
  bsSkinPanelPhoto->setGeometry(604, 8, 167, 209);
  bsSkinPanelPhoto->setFixedHeight(209);
  auto* photoLayout = new QVBoxLayout(bsSkinPanelPhoto);
  photoLayout->setContentsMargins(1, 1, 1, 1);
  AdvPicture1 = Named(new TPhotoBox(bsSkinPanelPhoto), "AdvPicture1");
  photoLayout->addWidget(AdvPicture1);
  layout->addWidget(basic);

  auto* posts = Named(new QWidget(tab), "bsSkinPanelPosts");
  posts->setFixedHeight(96);
  RowLabel(posts, "现任职务", 6, 16);
  cxTextEditXRZW = TextEdit(posts, "cxTextEditXRZW", 72, 16, 689);
  RowLabel(posts, "拟任职务", 6, 40);
  cxTextEditNRZW = TextEdit(posts, "cxTextEditNRZW", 72, 40, 689);
  RowLabel(posts, "拟免职务", 6, 64);
  cxTextEditNMZW = TextEdit(posts, "cxTextEditNMZW", 72, 64, 689);
  layout->addWidget(posts);

  cxRichEditGZJL = RichEdit(nullptr, "cxRichEditGZJL", false);
  cxRichEditGZJL->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  cxRichEditGZJL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(Box(tab, "bsSkinGroupBoxGZJL", "简历", cxRichEditGZJL), 1);
  return tab;
}

// ------------------------------------------------------------------------------ back tab

QWidget* TMainForm::BuildBackTab() {
  auto* tab = Named(new QWidget(), "bsSkinTabSheetBack");
  tab->setFont(SongFont(14));
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* splitter = Named(new QSplitter(Qt::Vertical, tab), "bsSkinSplitterBack");
  splitter->setHandleWidth(10);
  splitter->setChildrenCollapsible(false);

  cxRichEditJCQK = RichEdit(nullptr, "cxRichEditJCQK", true);
  QGroupBox* rewards = Box(splitter, "bsSkinGroupBoxJCQK", "奖惩情况", cxRichEditJCQK);
  rewards->setMinimumHeight(50);
  splitter->addWidget(rewards);

  auto* middle = Named(new QWidget(splitter), "bsSkinPanelMiddle");
  auto* middleLayout = new QVBoxLayout(middle);
  middleLayout->setContentsMargins(0, 0, 0, 0);
  middleLayout->setSpacing(0);
  cxRichEditNDKH = RichEdit(nullptr, "cxRichEditNDKH", true);
  QGroupBox* evaluations = Box(middle, "bsSkinGroupBoxNDKH", "年度考核情况", cxRichEditNDKH);
  evaluations->setMinimumHeight(50);
  middleLayout->addWidget(evaluations, 1);
  middleLayout->addWidget(BuildAppointmentBox());
  splitter->addWidget(middle);

  splitter->addWidget(BuildFamilyBox());
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 0);
  splitter->setStretchFactor(2, 1);
  splitter->setSizes({120, 230, 400});
  layout->addWidget(splitter);
  return tab;
}

QWidget* TMainForm::BuildAppointmentBox() {
  auto* box = Named(new QGroupBox(QStringLiteral("任免事项")), "bsSkinGroupBoxRMSX");
  box->setFixedHeight(110);
  RowLabel(box, "任免理由", 44, 33);
  cxComboBoxNmrLY = ComboEdit(box, "cxComboBoxNmrLY", 106, 33, 255, AppointmentReasonList());
  RowLabel(box, "填表人", 384, 33);
  cxTextEditTBR = TextEdit(box, "cxTextEditTBR", 432, 33, 81);
  RowLabel(box, "呈报日期", 550, 34);
  cxDateEditCBDate = Named(new TDateEdit(box), "cxDateEditCBDate");
  cxDateEditCBDate->setGeometry(612, 34, 121, kEditHeight);
  RowLabel(box, "呈报单位意见", 16, 72);
  cxRichEditCBDWYJ = RichEdit(box, "cxRichEditCBDWYJ", true);
  cxRichEditCBDWYJ->setGeometry(106, 61, 631, 43);
  return box;
}

QWidget* TMainForm::BuildFamilyBox() {
  auto* box = Named(new QGroupBox(QStringLiteral("家庭成员及主要社会关系")), "bsSkinGroupBoxFamily");
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(4, 2, 4, 4);
  layout->setSpacing(0);
  auto* buttons = Named(new QWidget(box), "bsSkinPanelFamilyButtons");
  buttons->setFixedHeight(49);
  QFont buttonFont = buttons->font();
  buttonFont.setPixelSize(12);
  struct RowButton {
    QPushButton** button;
    const char* name;
    const char* caption;
    int left;
  };
  const RowButton rowButtons[] = {
      {&bsSkinButtonUP, "bsSkinButtonUP", "上移一行", 32},
      {&bsSkinButtonDown, "bsSkinButtonDown", "下移一行", 136},
      {&bsSkinButtonClean, "bsSkinButtonClean", "删除当前行", 240},
      {&bsSkinButtonInsert, "bsSkinButtonInsert", "插入一行", 344},
  };
  for (const auto& b : rowButtons) {
    *b.button = Named(new QPushButton(QString::fromUtf8(b.caption), buttons), b.name);
    (*b.button)->setFont(buttonFont);
    (*b.button)->setGeometry(b.left, 12, 75, 25);
  }
  layout->addWidget(buttons);
  AdvStringGrid1 = Named(new TFamilyGrid(box), "AdvStringGrid1");
  layout->addWidget(AdvStringGrid1, 1);
  return box;
}

// ------------------------------------------------------------------------------ rules

void TMainForm::RegisterEditorRules() {
  textBindings_ = {
      {"Name", &rp::TRmspbRecord::Name, cxTextEditName},
      {"XB", &rp::TRmspbRecord::XB, cxComboBoxXB},
      {"MZ", &rp::TRmspbRecord::MZ, cxComboBoxMZ},
      {"JKZK", &rp::TRmspbRecord::JKZK, cxComboBoxJKZK},
      {"Csny", &rp::TRmspbRecord::Csny, cxTextEditCsny},
      {"RDSJ", &rp::TRmspbRecord::RDSJ, cxMemoRDSJ},
      {"GZSJ", &rp::TRmspbRecord::GZSJ, cxTextEditGZSJ},
      {"JG", &rp::TRmspbRecord::JG, cxTextEditJG},
      {"CSD", &rp::TRmspbRecord::CSD, cxTextEditCSD},
      {"ZYZW", &rp::TRmspbRecord::ZYZW, cxTextEditZYZW},
      {"SXZYTC", &rp::TRmspbRecord::SXZYTC, cxTextEditSXZYTC},
      {"XRZW", &rp::TRmspbRecord::XRZW, cxTextEditXRZW},
      {"NRZW", &rp::TRmspbRecord::NRZW, cxTextEditNRZW},
      {"NMZW", &rp::TRmspbRecord::NMZW, cxTextEditNMZW},
      {"QRZXL", &rp::TRmspbRecord::QRZXL, cxComboBoxQRZXL},
      {"QRZXW", &rp::TRmspbRecord::QRZXW, cxComboBoxQRZXW},
      {"QRZXX", &rp::TRmspbRecord::QRZXX, cxTextEditQRZXX},
      {"QRZXWXX", &rp::TRmspbRecord::QRZXWXX, cxTextEditQRZXWXX},
      {"ZZXL", &rp::TRmspbRecord::ZZXL, cxComboBoxZZXL},
      {"ZZXW", &rp::TRmspbRecord::ZZXW, cxComboBoxZZXW},
      {"ZZXX", &rp::TRmspbRecord::ZZXX, cxTextEditZZXX},
      {"ZZXWXX", &rp::TRmspbRecord::ZZXWXX, cxTextEditZZXWXX},
  };

  // Enter moves on like Tab: the one-line editors of the record, the one-line memo, the combo
  // boxes of the record and the person who filled in the form.
  std::vector<QWidget*> enterMoves;
  for (const auto& b : textBindings_) enterMoves.push_back(b.editor);
  enterMoves.push_back(cxTextEditTBR);
  for (QWidget* w : enterMoves) {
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
      exitRules_.insert(editor, [line] { return line->isModified(); });
    } else if (auto* combo = qobject_cast<TComboEdit*>(editor)) {
      exitRules_.insert(editor, [combo] { return combo->Modified(); });
    } else if (auto* memo = qobject_cast<TMemoEdit*>(editor)) {
      exitRules_.insert(editor, [memo] { return memo->Modified(); });
    }
  }
  for (TMemoEdit* memo : {cxRichEditGZJL, cxRichEditJCQK, cxRichEditNDKH, cxRichEditCBDWYJ}) {
    exitRules_.insert(memo, [memo] { return memo->Modified(); });
  }
  TFamilyGrid* grid = AdvStringGrid1;
  exitRules_.insert(grid, [grid] { return grid->Modified(); });
  // Controls without the rule: leaving them changes nothing.
  for (QWidget* w : std::initializer_list<QWidget*>{cxTextEditTBR, cxComboBoxNmrLY, cxDateEditCBDate}) {
    exitRules_.insert(w, std::function<bool()>());
  }
}

void TMainForm::SetUpTabOrder() {
  const std::vector<QWidget*> front = {
      cxTextEditName, cxComboBoxXB, cxTextEditCsny, cxComboBoxMZ, cxTextEditJG, cxTextEditCSD,
      cxMemoRDSJ, cxTextEditGZSJ, cxComboBoxJKZK, cxTextEditZYZW, cxTextEditSXZYTC, cxComboBoxQRZXL,
      cxTextEditQRZXX, cxComboBoxQRZXW, cxTextEditQRZXWXX, cxComboBoxZZXL, cxTextEditZZXX,
      cxComboBoxZZXW, cxTextEditZZXWXX, cxTextEditXRZW, cxTextEditNRZW, cxTextEditNMZW, cxRichEditGZJL};
  const std::vector<QWidget*> back = {
      cxRichEditJCQK, cxRichEditNDKH, cxTextEditTBR, cxDateEditCBDate, cxComboBoxNmrLY, cxRichEditCBDWYJ,
      bsSkinButtonUP, bsSkinButtonDown, bsSkinButtonClean, bsSkinButtonInsert, AdvStringGrid1};
  for (const auto* chain : {&front, &back}) {
    for (size_t i = 1; i < chain->size(); ++i) setTabOrder((*chain)[i - 1], (*chain)[i]);
  }
}

// ------------------------------------------------------------------------------ record <-> editors

void TMainForm::ShowRecord() {
  for (const auto& b : textBindings_) SetEditorText(b.editor, FromGbk(document_.Record.*b.member));
  cxRichEditGZJL->SetText(FromGbk(document_.Record.GZJL));
  cxRichEditNDKH->SetText(FromGbk(document_.Record.NDKH));
  cxRichEditJCQK->SetText(FromGbk(document_.Record.JCQK));
  for (int i = 1; i <= rp::kFamilyRows; ++i) {
    AdvStringGrid1->SetCells(0, i, QString::number(i));
    AdvStringGrid1->SetCells(1, i, FromGbk(document_.Record.CYCW[i - 1]));
    AdvStringGrid1->SetCells(2, i, FromGbk(document_.Record.CYXM[i - 1]));
    AdvStringGrid1->SetCells(3, i, FromGbk(document_.Record.CYCSNY[i - 1]));
    AdvStringGrid1->SetCells(4, i, FromGbk(document_.Record.CYZZMM[i - 1]));
    AdvStringGrid1->SetCells(5, i, FromGbk(document_.Record.CYGZDW[i - 1]));
  }
  document_.Uncollected.clear();
}

void TMainForm::CollectEditors() {
  if (!document_.FDataChanged) return;
  std::vector<rp::StoreProblem> problems;
  auto encode = [&problems](const std::string& field, const QString& text) {
    return rp::EncodeFieldText(field, ToStd(text), problems);
  };
  for (const auto& b : textBindings_) document_.Record.*b.member = encode(b.field, EditorText(b.editor));
  document_.Record.GZJL = encode("GZJL", LinesWithBreaks(cxRichEditGZJL));
  document_.Record.NDKH = encode("NDKH", TrimControls(LinesWithBreaks(cxRichEditNDKH)));
  document_.Record.JCQK = encode("JCQK", TrimControls(LinesWithBreaks(cxRichEditJCQK)));
  for (int i = 1; i <= rp::kFamilyRows; ++i) {
    document_.Record.CYCW[i - 1] = encode(FamilyFieldName("CYCW", i), AdvStringGrid1->Cells(1, i));
    document_.Record.CYXM[i - 1] = encode(FamilyFieldName("CYXM", i), AdvStringGrid1->Cells(2, i));
    document_.Record.CYCSNY[i - 1] = encode(FamilyFieldName("CYCSNY", i), AdvStringGrid1->Cells(3, i));
    document_.Record.CYZZMM[i - 1] = encode(FamilyFieldName("CYZZMM", i), AdvStringGrid1->Cells(4, i));
    document_.Record.CYGZDW[i - 1] = encode(FamilyFieldName("CYGZDW", i), AdvStringGrid1->Cells(5, i));
  }
  document_.Uncollected = std::move(problems);
}

// Shows one field of the record again in its editor (after the saving check changed it),
// keeping the editor's modified flag as it was.
void TMainForm::ShowRecordField(const std::string& field) {
  for (const auto& b : textBindings_) {
    if (field != b.field) continue;
    QWidget* editor = b.editor;
    const auto rule = exitRules_.value(editor);
    const bool modified = rule && rule();
    SetEditorText(editor, FromGbk(document_.Record.*b.member));
    if (modified) {
      if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setModified(true);
      if (auto* combo = qobject_cast<TComboEdit*>(editor)) combo->lineEdit()->setModified(true);
      if (auto* memo = qobject_cast<TMemoEdit*>(editor)) memo->SetModified(true);
    }
    return;
  }
  // The multi-line fields are collected from paragraphs, so the cleaned text shows as it is
  // stored; family cells never touch the table's flag.
  const struct {
    const char* name;
    TMemoEdit* edit;
    std::string rp::TRmspbRecord::*member;
  } memos[] = {{"GZJL", cxRichEditGZJL, &rp::TRmspbRecord::GZJL},
               {"NDKH", cxRichEditNDKH, &rp::TRmspbRecord::NDKH},
               {"JCQK", cxRichEditJCQK, &rp::TRmspbRecord::JCQK}};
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
    if (field.compare(0, prefix.size(), prefix) != 0) continue;
    const int row = std::atoi(field.c_str() + prefix.size());
    if (row >= 1 && row <= rp::kFamilyRows) {
      AdvStringGrid1->SetCells(f.column, row, FromGbk((document_.Record.*f.member)[row - 1]));
    }
    return;
  }
}

// ------------------------------------------------------------------------------ family commands

void TMainForm::bsSkinButtonUPClick() {
  if (AdvStringGrid1->MoveUp()) document_.FDataChanged = true;
}

void TMainForm::bsSkinButtonDownClick() {
  if (AdvStringGrid1->MoveDown()) document_.FDataChanged = true;
}

void TMainForm::bsSkinButtonCleanClick() {
  AdvStringGrid1->DeleteRow();
  document_.FDataChanged = true;
}

void TMainForm::bsSkinButtonInsertClick() {
  AdvStringGrid1->InsertRow();
  document_.FDataChanged = true;
}

// ------------------------------------------------------------------------------ appointment matters

QString TMainForm::NmrLYText() const { return cxComboBoxNmrLY->Text(); }
QString TMainForm::TBRText() const { return cxTextEditTBR->text(); }
QString TMainForm::CBDWYJText() const { return cxRichEditCBDWYJ->Text(); }
QDate TMainForm::CBDate() const { return cxDateEditCBDate->Date(); }

}  // namespace ui
