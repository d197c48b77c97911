#pragma once
// How much a text column may narrow or widen and still break its text into the same lines: what a
// word processor, whose letters are a little wider or narrower than the page's, needs to keep
// every line as the page shows it; and the family and size the page draws a template font in,
// which an exported document names so that its letters are the page's.

#include <QFont>
#include <QString>

#include <limits>

namespace report {

// Column widths (px at 96 dpi) at which the text breaks into the same lines: from Narrowest
// (the longest line fits) up to, not including, Widest (the first character of a wrapped line
// would join the line before it); Widest is infinite when no line wraps.
struct LineFit {
  double Narrowest = 0;
  double Widest = std::numeric_limits<double>::infinity();
  int Lines = 0;  // lines the page lays the text out in

  // The width in the middle of the range (Narrowest when the range is empty or unbounded).
  double Middle() const;
};

// `text` (paragraphs split at "\r\n") in `font`, laid out as the page lays it out in a column
// `widthPx` wide, each paragraph's first line `firstLineExtraPx` wider (a hanging indent), wrapped
// at word boundaries or anywhere when `wrap`.
LineFit FitLines(const QString& text, const QFont& font, double widthPx, double firstLineExtraPx, bool wrap);

// The family the page draws the template font `name` in (after the font substitutions), or `name`.
QString DrawnFamily(const QString& name);

// The size (pt) the page draws a font of `size` in: its font engine works in whole pixels.
double DrawnPoints(const QString& fontName, double size);

}  // namespace report
