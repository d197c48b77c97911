/*
 * Measures text with the same layout device the page renderer uses, so the widths match what the
 * page draws. FitLines walks each paragraph line by line, raising Narrowest to each line's natural
 * width and lowering Widest to the width that line would need to take the next character. The font
 * helpers pass a template font through MakeFont to find the family and whole-pixel size actually
 * drawn.
 */
#include "export/line_fit.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

#include "report/model/memo_view.h"
#include "report/render/page_renderer.h"

namespace report {

double LineFit::Middle() const {
  // Both an infinite Widest (nothing wrapped) and an empty range, such as Narrowest 120 with
  // Widest 118, fall back to Narrowest.
  if (!std::isfinite(Widest) || Widest <= Narrowest) return Narrowest;
  return (Narrowest + Widest) / 2;
}

LineFit FitLines(const QString& text, const QFont& font, double widthPx, double firstLineExtraPx, bool wrap) {
  LineFit fit;
  QTextOption option;
  option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  option.setUseDesignMetrics(true);
  const QFontMetricsF metrics(font, TextLayoutDevice());
  for (const QString& paragraph : text.split(QStringLiteral("\r\n"))) {
    QTextLayout layout(paragraph, font, TextLayoutDevice());
    layout.setTextOption(option);
    layout.beginLayout();
    bool first = true;
    for (;;) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      const double extra = first ? firstLineExtraPx : 0;
      // The first line is widened by the hanging indent, and the extra is subtracted again below
      // so both bounds are widths of the column itself; the floor of 1 keeps the line width
      // positive.
      line.setLineWidth(std::max(1.0, widthPx + extra));
      fit.Narrowest = std::max(fit.Narrowest, line.naturalTextWidth() - extra);
      ++fit.Lines;
      const int next = line.textStart() + line.textLength();
      if (next < paragraph.size()) {
        // The line as wide as it is with the next character: the column must stay narrower.
        const double joined = line.naturalTextWidth() + metrics.horizontalAdvance(paragraph.at(next));
        fit.Widest = std::min(fit.Widest, joined - extra);
      }
      first = false;
    }
    layout.endLayout();
  }
  return fit;
}

QString DrawnFamily(const QString& name) {
  FontSpec font;
  font.Name = name;
  const QString family = QFontInfo(MakeFont(font)).family();
  return family.isEmpty() ? name : family;
}

double DrawnPoints(const QString& fontName, double size) {
  FontSpec font;
  font.Name = fontName;
  font.Size = size;
  const QRawFont raw = QRawFont::fromFont(QFont(MakeFont(font), TextLayoutDevice()));
  // Pixels become points at 96 px per inch: 16 px gives 12 pt.
  return raw.isValid() && raw.pixelSize() > 0 ? raw.pixelSize() * 72 / 96 : size;
}

}  // namespace report
