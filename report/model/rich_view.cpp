/*
 * Splits text into paragraphs, sets fonts and indents across the paragraph list, and trims blank
 * paragraphs off its end.
 */
#include "report/model/rich_view.h"

namespace report {

void RichView::AddText(const QString& text) {
  QString normal = text;
  // CR LF is folded before lone CR, so "a" CR LF "b" gives two paragraphs, not three, and "a" CR
  // LF CR "b" gives "a", "", "b".
  normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // Splitting an empty text still yields one empty string, hence one paragraph.
  const QStringList lines = normal.split(QLatin1Char('\n'));
  for (const QString& line : lines) Paragraphs.push_back(RichParagraph{line, DefaultChar, DefaultPara});
}

void RichView::SetFontForAll(const QString& fontName, double size) {
  for (auto& p : Paragraphs) {
    p.Char.FontName = fontName;
    p.Char.Size = size;
  }
}

void RichView::SetIndents(std::size_t first, int leftIndent, int firstIndent, int rightIndent) {
  // A first index at or past the end changes nothing.
  for (std::size_t i = first; i < Paragraphs.size(); ++i) {
    Paragraphs[i].Para.LeftIndent = leftIndent;
    Paragraphs[i].Para.FirstIndent = firstIndent;
    Paragraphs[i].Para.RightIndent = rightIndent;
  }
}

void RichView::RemoveTrailingBlankParagraphs() {
  auto blank = [](const QString& s) {
    for (QChar c : s) {
      // Spaces, tabs and other control characters count as blank, and an empty text is blank.
      if (c.unicode() > 0x20) return false;
    }
    return true;
  };
  while (!Paragraphs.empty() && blank(Paragraphs.back().Text)) Paragraphs.pop_back();
}

}  // namespace report
