#pragma once
// The designer's property panel: the properties of the selected objects, or of the shown page
// when nothing is selected. A value entered is set on every selected object that has it, as one
// undoable change. A name must be unique in the report: a name another object bears is refused
// with a message and the field shows the old name again.

#include <QScrollArea>

#include <vector>

#include "report/model/report_object.h"

namespace report {
class LineView;
class MemoView;
class PictureView;
class RichView;
}  // namespace report

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui {

class Dialogs;
class TDesignerDocument;
struct PropertyChange;

class TDesignerPropertyPanel : public QScrollArea {
  Q_OBJECT
 public:
  TDesignerPropertyPanel(TDesignerDocument& document, Dialogs& dialogs, QWidget* parent = nullptr);

  // Shows the values of the selection (or the page) again.
  void Refresh();
  // Sets the text being edited on the selection now (as leaving the text field does).
  void CommitText();
  // Puts the focus into the text field, its whole text selected.
  void EditText();

  // The fields, for the window and the tests.
  QLineEdit* NameEdit() const { return name_; }
  QPlainTextEdit* TextEdit() const { return text_; }
  QDoubleSpinBox* LeftEdit() const { return left_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // ---- building
  QWidget* BuildObjectGroup();
  QWidget* BuildTextGroup();
  QWidget* BuildFontGroup();
  QWidget* BuildAlignGroup();
  QWidget* BuildFrameGroup();
  QWidget* BuildLineGroup();
  QWidget* BuildFillGroup();
  QWidget* BuildPictureGroup();
  QWidget* BuildRichGroup();
  QWidget* BuildPageGroup();
  QDoubleSpinBox* MmSpin(const char* name, double min, double max);

  // ---- what the panel edits
  std::vector<report::ReportObject*> Targets() const;  // the selection, or the shown page
  template <class T>
  std::vector<T*> TargetsOf() const;
  std::vector<report::ReportObject*> FramedTargets() const;  // targets with a frame and a fill
  void Push(const QString& text, std::vector<PropertyChange> changes);

  // ---- showing (Refresh): each group shown when the targets have its properties, with the values
  // of the first target that has them
  void ShowObject(const std::vector<report::ReportObject*>& targets, bool pageMode);
  void ShowTextAndFont(const std::vector<report::MemoView*>& memos, const std::vector<report::RichView*>& riches);
  void ShowAlignment(const std::vector<report::MemoView*>& memos);
  void ShowFrameAndFill(const std::vector<report::ReportObject*>& framed);
  void ShowLine(const std::vector<report::LineView*>& lines);
  void ShowPicture(const std::vector<report::PictureView*>& pictures);
  void ShowIndents(const std::vector<report::RichView*>& riches);
  void ShowPage(const report::ReportObject* page);  // null: no page is shown

  // ---- commits
  void CommitName();
  void CommitGeometry(int which);  // 0 left, 1 top, 2 width, 3 height
  void CommitVisible(bool visible);
  void CommitFont();
  void CommitAlign();
  void CommitFrameSide(int side, bool on);
  void CommitFrameWidth(int side, double width);
  void CommitLine();
  void ChooseFill();
  void ClearFill();
  void LoadPicture();
  void ClearPicture();
  void CommitPictureOptions();
  void CommitIndents();
  void CommitPaper();
  void CommitPaperSize();
  void CommitOrientation();
  void CommitMargins();

  TDesignerDocument& document_;
  Dialogs& dialogs_;
  bool updating_ = false;

  QGroupBox *objectGroup_, *textGroup_, *fontGroup_, *alignGroup_, *frameGroup_, *lineGroup_, *fillGroup_,
      *pictureGroup_, *richGroup_, *pageGroup_;
  QLineEdit* name_;
  QLabel* kind_;
  QWidget* geometryRows_;
  QDoubleSpinBox *left_, *top_, *width_, *height_;
  QCheckBox* visible_;
  QPlainTextEdit* text_;
  QComboBox* fontName_;
  QDoubleSpinBox* fontSize_;
  QCheckBox *bold_, *italic_, *underline_;
  QComboBox *hAlign_, *vAlign_;
  QCheckBox *wordWrap_, *autoWidth_;
  QCheckBox* sides_[4];
  QDoubleSpinBox* sideWidths_[4];
  QDoubleSpinBox* lineWidth_;
  QCheckBox* diagonal_;
  QLabel* fillSwatch_;
  QCheckBox *center_, *keepAspect_, *stretched_;
  QLabel* pictureInfo_;
  QDoubleSpinBox *leftIndent_, *firstIndent_, *rightIndent_;
  QComboBox *paper_, *orientation_;
  QDoubleSpinBox *paperWidth_, *paperHeight_;
  QDoubleSpinBox* margins_[4];  // left, top, right, bottom
};

template <class T>
std::vector<T*> TDesignerPropertyPanel::TargetsOf() const {
  std::vector<T*> out;
  for (report::ReportObject* o : Targets()) {
    if (o->Kind() == T::kKind) out.push_back(static_cast<T*>(o));
  }
  return out;
}

}  // namespace ui
