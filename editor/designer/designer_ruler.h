#pragma once
// A millimetre ruler beside the designer's page view: ticks every millimetre (when there is room),
// longer ones every 5 mm, numbered in millimetres every 10 mm (or more when zoomed out) from the paper's edge; the margins shaded and the
// mouse position marked.

#include <QWidget>

namespace ui {

class TDesignerCanvas;

class TDesignerRuler : public QWidget {
  Q_OBJECT
 public:
  TDesignerRuler(Qt::Orientation orientation, TDesignerCanvas& canvas);

  // Marks `mm` (a paper coordinate along the ruler); a negative value removes the mark.
  void SetMark(double mm);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Qt::Orientation orientation_;
  TDesignerCanvas& canvas_;
  double mark_ = -1;
};

}  // namespace ui
