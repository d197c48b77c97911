// The property panel's side of editing: each field entered becomes one undoable change of the
// selected objects (or the shown page).

#include "editor/designer/designer_property_panel.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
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

#include "core/io/file_bytes.h"
#include "core/io/rosterpad_error.h"
#include "editor/designer/commands/undo_move_objects.h"
#include "editor/designer/commands/undo_set_properties.h"
#include "editor/designer/designer_defaults.h"
#include "editor/designer/designer_document.h"
#include "editor/designer/designer_property_fields.h"
#include "editor/dialogs.h"
#include "report/model/line_view.h"
#include "report/model/local_path.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/report_page.h"
#include "report/model/rich_view.h"
#include "report/model/shape_view.h"

namespace ui {

using report::MmToPx;
using report::PxToMm;
using namespace property_fields;

// ------------------------------------------------------------------------------ commits

void TDesignerPropertyPanel::CommitName() {
  if (updating_) return;
  const std::vector<report::ReportObject*> targets = Targets();
  // Only a single target can be renamed; with none or several targets the field's text is left as
  // typed and no change is made.
  if (targets.size() != 1) return;
  report::ReportObject* object = targets.front();
  // Surrounding spaces are dropped before the comparison, so " A " counts as "A", and a name equal
  // to the current one makes no undo step.
  const QString name = name_->text().trimmed();
  if (name == object->Name) return;
  QString refusal;
  // An empty name and a name another object already holds are both refused; NameTaken also
  // receives the object being renamed.
  if (name.isEmpty()) refusal = QStringLiteral("对象名称不能为空。");
  else if (document_.NameTaken(name, object))
    refusal = QStringLiteral("名称“%1”已被报表中的其他对象使用，请换一个名称。").arg(name);
  if (!refusal.isEmpty()) {
    // The old name comes back before the message, so that leaving the field does not ask again.
    Refresh();
    dialogs_.ShowError(this, refusal);
    return;
  }
  // The rename is one undo step with a single change that writes the object's Name.
  Push(QStringLiteral("重命名为 %1").arg(name),
       {ChangeOf(*object, [](report::ReportObject& o) -> QString& { return o.Name; }, name)});
}

// `which` picks the field: 0 left, 1 top, 2 width, and any other value height. That one field's
// value in millimetres is converted to pixels and written into the same coordinate of every
// selected object, while each object's other three coordinates keep their own values.
void TDesignerPropertyPanel::CommitGeometry(int which) {
  if (updating_) return;
  const double values[] = {left_->value(), top_->value(), width_->value(), height_->value()};
  std::vector<GeometryChange> changes;
  for (report::ReportObject* o : document_.Selection()) {
    const QRectF before = GeometryOf(*o);
    QRectF after = before;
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
      // For example, a width field of 20.00 mm against a stored width of 20.003 mm differs by
      // 0.003 mm, which is below 0.005, so that object gives no change.
      continue;
    }
    changes.push_back(GeometryChange{o, before, after});
  }
  if (changes.empty()) return;
  // Fields 0 and 1 name the step as a move and the others as a resize; all selected objects change
  // together in this one step.
  document_.Push(new TUndoMoveObjects(which < 2 ? QStringLiteral("修改位置") : QStringLiteral("修改大小"),
                                      std::move(changes)));
}

void TDesignerPropertyPanel::CommitVisible(bool visible) {
  if (updating_) return;
  std::vector<PropertyChange> changes;
  for (report::ReportObject* o : document_.Selection()) {
    // Only objects whose visibility differs become changes, so on a mixed selection only the ones
    // that actually switch are recorded.
    if (o->Visible != visible) {
      changes.push_back(ChangeOf(*o, [](report::ReportObject& x) -> bool& { return x.Visible; }, visible));
    }
  }
  Push(visible ? QStringLiteral("显示对象") : QStringLiteral("隐藏对象"), std::move(changes));
}

void TDesignerPropertyPanel::CommitText() {
  // Besides the panel's own field signals, the designer window calls this before each guarded
  // command and on close, so the field's content is applied only while the text group is visible
  // to the panel.
  if (updating_ || !textGroup_->isVisibleTo(this)) return;
  const QString shown = text_->toPlainText();
  std::vector<PropertyChange> changes;
  for (report::MemoView* m : TargetsOf<report::MemoView>()) {
    // The memo is compared with the text in its stored form, so text that converts to what the
    // memo already holds makes no change.
    const QString stored = StoredText(shown);
    if (m->Text != stored) {
      changes.push_back(ChangeOf(*m, [](report::MemoView& x) -> QString& { return x.Text; }, stored));
    }
  }
  for (report::RichView* r : TargetsOf<report::RichView>()) {
    // A rich view is compared by its plain text only; when that matches, its formatted paragraphs
    // are left untouched.
    if (RichPlainText(*r) == shown) continue;
    // The text takes the default formats, as newly typed rich text does.
    report::RichView copy;
    copy.DefaultChar = r->DefaultChar;
    copy.DefaultPara = r->DefaultPara;
    copy.AddText(shown);
    changes.push_back(ChangeOf(*r, [](report::RichView& x) -> std::vector<report::RichParagraph>& { return x.Paragraphs; },
                               copy.Paragraphs));
  }
  // This commit checks for an empty change list itself and pushes straight to the document; memos
  // and rich views share the one step.
  if (changes.empty()) return;
  document_.Push(new TUndoSetProperties(QStringLiteral("修改文本"), std::move(changes)));
}

void TDesignerPropertyPanel::CommitFont() {
  if (updating_) return;
  const QString name = fontName_->currentText().trimmed();
  // An empty font name is not applied: Refresh puts the panel's fields back and nothing changes.
  if (name.isEmpty()) {
    Refresh();
    return;
  }
  const double size = fontSize_->value();  // kept as typed
  std::vector<PropertyChange> changes;
  for (report::MemoView* m : TargetsOf<report::MemoView>()) {
    // Starting from the memo's own font keeps its other FontSpec fields. Name, size and all three
    // style flags come from the panel together, even when only one of them was edited.
    report::FontSpec font = m->Font;
    font.Name = name;
    font.Size = size;
    font.Bold = bold_->isChecked();
    font.Italic = italic_->isChecked();
    font.Underline = underline_->isChecked();
    if (!(font == m->Font)) {
      changes.push_back(ChangeOf(*m, [](report::MemoView& x) -> report::FontSpec& { return x.Font; }, font));
    }
  }
  for (report::RichView* r : TargetsOf<report::RichView>()) {
    // A rich view gets the same five settings in its default character format. Each paragraph's
    // Char is then replaced by that whole format, so any other character settings a paragraph had
    // give way to the default's.
    report::RichCharFormat format = r->DefaultChar;
    format.FontName = name;
    format.Size = size;
    format.Bold = bold_->isChecked();
    format.Italic = italic_->isChecked();
    format.Underline = underline_->isChecked();
    std::vector<report::RichParagraph> paragraphs = r->Paragraphs;
    for (auto& p : paragraphs) p.Char = format;
    // The view is skipped only when neither the default nor any paragraph changes; otherwise it
    // gives two changes, the default format first and then the paragraphs.
    if (format == r->DefaultChar && paragraphs == r->Paragraphs) continue;
    changes.push_back(ChangeOf(*r, [](report::RichView& x) -> report::RichCharFormat& { return x.DefaultChar; }, format));
    changes.push_back(ChangeOf(*r, [](report::RichView& x) -> std::vector<report::RichParagraph>& { return x.Paragraphs; },
                               paragraphs));
  }
  Push(QStringLiteral("修改字体"), std::move(changes));
}

void TDesignerPropertyPanel::CommitAlign() {
  if (updating_) return;
  std::vector<PropertyChange> changes;
  // The combo rows are cast straight to the enums, so both combos must list their rows in the
  // enums' order.
  const auto h = report::HAlign(hAlign_->currentIndex());
  const auto v = report::VAlign(vAlign_->currentIndex());
  // Each of the four settings is a separate change, made only when it differs; a memo that already
  // matches in three settings gives one change.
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
    // Turning a side on ORs its bit into Typ and turning it off masks that bit out. For example,
    // with Typ 5 and a side bit of 2, on gives 7, while off leaves 5 and therefore makes no
    // change.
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
    // The stored width is compared exactly with the field's value; only frames that differ become
    // changes.
    if (SideLine(*FrameOf(*o), side).Width == width) continue;
    // The lambda captures `side`, so the change writes the width of that side's line in the frame.
    changes.push_back(ChangeOf(
        *o, [side](report::ReportObject& x) -> double& { return SideLine(*FrameOf(x), side).Width; }, width));
  }
  Push(QStringLiteral("修改线宽"), std::move(changes));
}

void TDesignerPropertyPanel::CommitLine() {
  if (updating_) return;
  std::vector<PropertyChange> changes;
  for (report::LineView* l : TargetsOf<report::LineView>()) {
    // A line's width is kept in its border's TopLine. The width and the diagonal flag are separate
    // changes, each made only when it differs.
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
  // The dialog starts from the first target's fill, or from white when that fill is not a valid
  // colour.
  const QColor start = FillOf(*targets.front())->isValid() ? *FillOf(*targets.front()) : QColor(Qt::white);
  const QColor color = QColorDialog::getColor(start, this, QStringLiteral("填充颜色"));
  // Cancelling the colour dialog gives an invalid colour, and every target is left as it was.
  if (!color.isValid()) return;
  std::vector<PropertyChange> changes;
  for (report::ReportObject* o : targets) {
    if (*FillOf(*o) != color) {
      changes.push_back(ChangeOf(*o, [](report::ReportObject& x) -> QColor& { return *FillOf(x); }, color));
    }
  }
  Push(QStringLiteral("修改填充"), std::move(changes));
}

void TDesignerPropertyPanel::ClearFill() {
  std::vector<PropertyChange> changes;
  for (report::ReportObject* o : FramedTargets()) {
    // A fill counts as present when its colour is valid. Clearing writes an invalid QColor, which
    // is the state ChooseFill opens as white.
    if (FillOf(*o)->isValid()) {
      changes.push_back(ChangeOf(*o, [](report::ReportObject& x) -> QColor& { return *FillOf(x); }, QColor()));
    }
  }
  Push(QStringLiteral("取消填充"), std::move(changes));
}

void TDesignerPropertyPanel::LoadPicture() {
  const auto pictures = TargetsOf<report::PictureView>();
  // With no picture among the targets, the file dialog is never opened.
  if (pictures.empty()) return;
  const QString path = dialogs_.ChoosePictureToOpen(this);
  if (path.isEmpty()) return;
  QByteArray bytes;
  try {
    // A failed read is shown as an error and no picture changes.
    bytes = QByteArray::fromStdString(rp::ReadFileBytes(report::LocalPath(path)));
  } catch (const rp::FileError& e) {
    dialogs_.ShowError(this, QString::fromUtf8(e.what()));
    return;
  }
  // A scratch view tests the bytes first. If SetImageData refuses them, no target is touched;
  // otherwise the scratch view's ImageData and Image are what every picture receives.
  report::PictureView probe;
  if (!probe.SetImageData(bytes)) {
    dialogs_.ShowError(this, QStringLiteral("“%1”不是可识别的图片文件。").arg(path));
    return;
  }
  std::vector<PropertyChange> changes;
  // Each picture gets two changes, bytes and image, with no comparison, so loading the same file
  // again still makes an undo step.
  for (report::PictureView* p : pictures) {
    changes.push_back(ChangeOf(*p, [](report::PictureView& x) -> QByteArray& { return x.ImageData; }, probe.ImageData));
    changes.push_back(ChangeOf(*p, [](report::PictureView& x) -> QImage& { return x.Image; }, probe.Image));
  }
  Push(QStringLiteral("载入图片"), std::move(changes));
}

void TDesignerPropertyPanel::ClearPicture() {
  std::vector<PropertyChange> changes;
  for (report::PictureView* p : TargetsOf<report::PictureView>()) {
    // Pictures already without both bytes and image are skipped; each of the others loses both in
    // the same step.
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
    // The three options are separate changes, each made only where the picture's flag differs from
    // its check box.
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
    format = r->DefaultPara;
    // Millimetres from the fields become whole twips through kTwipsPerMm, rounded to the nearest
    // value. The same three numbers go to the default paragraph format and to every paragraph.
    format.LeftIndent = int(std::lround(leftIndent_->value() * kTwipsPerMm));
    format.FirstIndent = int(std::lround(firstIndent_->value() * kTwipsPerMm));
    format.RightIndent = int(std::lround(rightIndent_->value() * kTwipsPerMm));
    std::vector<report::RichParagraph> paragraphs = r->Paragraphs;
    // Only the three indents of each paragraph are set and its other paragraph settings stay,
    // whereas CommitFont replaces the whole character format.
    for (auto& p : paragraphs) {
      p.Para.LeftIndent = format.LeftIndent;
      p.Para.FirstIndent = format.FirstIndent;
      p.Para.RightIndent = format.RightIndent;
    }
    // The skip rule matches CommitFont's: no change unless the default or some paragraph differs,
    // and otherwise two changes per view.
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
  // Only members that differ become changes, so the list may be empty. The width and height are
  // stored exactly as the caller gives them.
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
  // Each page gets its own Push, so several pages give several undo steps.
  for (report::ReportPage* page : TargetsOf<report::ReportPage>()) {
    // The row is clamped to 0..2, so a combo with no current row (-1) uses the first entry.
    const PaperEntry& entry = kPapers[std::clamp(paper_->currentIndex(), 0, 2)];
    // The entry whose size is 256 sets only the size code; the page keeps its own width, height
    // and orientation.
    if (entry.size == 256) {
      Push(QStringLiteral("修改纸张"), PaperChanges(*page, 256, page->PaperWidth, page->PaperHeight, page->PageOrientation));
      continue;
    }
    // Other entries are stored turned for a landscape page: an entry of 210 by 297 gives a
    // landscape page PaperWidth 297 and PaperHeight 210.
    const bool landscape = page->PageOrientation == report::Orientation::Landscape;
    Push(QStringLiteral("修改纸张"), PaperChanges(*page, entry.size, landscape ? entry.height : entry.width,
                                               landscape ? entry.width : entry.height, page->PageOrientation));
  }
}

void TDesignerPropertyPanel::CommitPaperSize() {
  if (updating_) return;
  for (report::ReportPage* page : TargetsOf<report::ReportPage>()) {
    // Typed measures use the size code 256, the same code as the entry that keeps the page's
    // measures, and the orientation is left unchanged.
    Push(QStringLiteral("修改纸张大小"),
         PaperChanges(*page, 256, paperWidth_->value(), paperHeight_->value(), page->PageOrientation));
  }
}

void TDesignerPropertyPanel::CommitOrientation() {
  if (updating_) return;
  // Combo row 1 means landscape; any other row, or none, means portrait.
  const auto orientation = orientation_->currentIndex() == 1 ? report::Orientation::Landscape : report::Orientation::Portrait;
  for (report::ReportPage* page : TargetsOf<report::ReportPage>()) {
    // A page already in that orientation gives no step. Otherwise, a portrait page 210 wide by 297
    // high turned to landscape becomes 297 by 210 with the same size code.
    if (page->PageOrientation == orientation) continue;
    // The paper turns: width and height change places.
    Push(QStringLiteral("修改页面方向"),
         PaperChanges(*page, page->PaperSize, page->PaperHeight, page->PaperWidth, orientation));
  }
}

void TDesignerPropertyPanel::CommitMargins() {
  if (updating_) return;
  for (report::ReportPage* page : TargetsOf<report::ReportPage>()) {
    // The member pointers run in the order of margins_: left, top, right, bottom.
    double report::ReportPage::*members[] = {&report::ReportPage::LeftMargin, &report::ReportPage::TopMargin,
                                             &report::ReportPage::RightMargin, &report::ReportPage::BottomMargin};
    std::vector<PropertyChange> changes;
    for (int i = 0; i < 4; ++i) {
      const double value = margins_[i]->value();
      auto member = members[i];
      // Differences under 0.005 mm are not changes, so a field showing 10.00 against a stored
      // 10.004 keeps the stored value.
      if (std::fabs(page->*member - value) < 0.005) continue;
      changes.push_back(ChangeOf(*page, [member](report::ReportPage& p) -> double& { return p.*member; }, value));
    }
    Push(QStringLiteral("修改页边距"), std::move(changes));
  }
}


}  // namespace ui
