#pragma once
// The live check of the resume as the clerk types: a line whose entry leaves a gap after the
// entry before it, or overlaps it, is marked with an amber background, and the hint (which lines,
// which months) is its tooltip. The same rule as the check of forms (report::CheckResumeLines);
// nothing typed is changed.

#include <QList>
#include <QObject>
#include <QString>

#include <map>

#include "form/check/filling_rules.h"

class QPlainTextEdit;
class QWidget;

namespace ui {

class ResumeLineMarks : public QObject {
  Q_OBJECT
 public:
  // Marks the lines of `editor` (which must outlive the marks) by `rules`, now and at each change.
  ResumeLineMarks(QPlainTextEdit* editor, const report::FillingRules& rules, QObject* parent = nullptr);

  // Checks again with `rules`.
  void SetRules(const report::FillingRules& rules);
  // The hint of 1-based `line`; empty when the line is not marked.
  QString HintAt(int line) const;
  // The marked lines (1-based), in order.
  QList<int> MarkedLines() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Recheck();

  QPlainTextEdit* editor_;
  QWidget* viewport_;  // the editor's, where the tooltips are asked for
  report::FillingRules rules_;
  std::map<int, QString> hints_;  // by 1-based line
};

}  // namespace ui
