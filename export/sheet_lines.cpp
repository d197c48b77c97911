/*
 * Finds the texts of a page that a sheet must show one line per row, and places each line where
 * the page draws it. LinedTexts picks rich-text views with a hanging paragraph and memos that are
 * drawn inside a larger view or spread apart by their line spacing. Rich-text lines come from
 * HangingLines, which uses the rich-text document; memo lines come from MemoLines, which uses
 * QTextLayout in the page's font. Each line gets its top and its cell edges in mm on the paper.
 * SheetGrid runs this on the page's plain grid, then rebuilds the grid with a row edge above each
 * line and column edges where each line's cells start.
 */
#include "export/sheet_lines.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "report/model/memo_view.h"
#include "report/model/rich_view.h"
#include "report/render/page_renderer.h"
#include "report/render/rich_text_layout.h"

namespace report {

namespace {

// About 3.78 px per mm at 96 dpi: layouts measure in px, and the results are stored in mm.
constexpr double kPxPerMmScreen = 96 / 25.4;
// 1440 twips per inch over 96 px per inch, so indents in twips divide by 15 to give px.
constexpr double kTwipsPerPx = 15;

// Whether the item shows the text of a view lying inside it rather than its own.
bool TextElsewhere(const GridItem& item) {
  const QRectF& a = item.TextRect;
  const QRectF& b = item.Rect;
  // True only when a valid text rectangle lies more than kEdgeTolerance from the item's own
  // rectangle on some edge; a matching or invalid one means the item shows its own text.
  return a.isValid() &&
         (std::fabs(a.left() - b.left()) > kEdgeTolerance || std::fabs(a.top() - b.top()) > kEdgeTolerance ||
          std::fabs(a.right() - b.right()) > kEdgeTolerance || std::fabs(a.bottom() - b.bottom()) > kEdgeTolerance);
}

// The lines of `rich` drawn in `rect` when a paragraph hangs (else none).
std::vector<SheetLine> HangingLines(const RichView& rich, const QRectF& rect) {
  std::vector<SheetLine> lines;
  // Trailing blank paragraphs are left out, both from the search for a hanging paragraph and from
  // the lines returned.
  std::size_t last = rich.Paragraphs.size();
  while (last > 0 && rich.Paragraphs[last - 1].Text.trimmed().isEmpty()) --last;
  const auto end = rich.Paragraphs.begin() + static_cast<long>(last);
  const auto hanging =
      std::find_if(rich.Paragraphs.begin(), end, [](const RichParagraph& p) { return p.Para.FirstIndent < 0; });
  // A rich view without a hanging paragraph keeps its single cell, so the caller gets an empty
  // list.
  if (hanging == end) return lines;
  // Cells start kCellTextLeftPx left of the characters.
  const double left = rect.left() + (rich.GapX - kCellTextLeftPx) / kPxPerMmScreen;
  // Laid out at the text-area width (box less both gaps) so it wraps where the page does; each
  // block is paired with the paragraph of the same index.
  const std::unique_ptr<QTextDocument> doc = MakeRichDocument(rich, rect.width() * kPxPerMmScreen - 2 * rich.GapX);
  std::size_t index = 0;
  for (QTextBlock block = doc->begin(); block.isValid() && index < last; block = block.next(), ++index) {
    const RichParaFormat& para = rich.Paragraphs[index].Para;
    // The hanging indent in px, where the text after the dates starts: a LeftIndent of 1440 twips
    // gives 96 px.
    const double textPx = para.LeftIndent / kTwipsPerPx;
    const double blockTop = doc->documentLayout()->blockBoundingRect(block).top();
    const QTextLayout* layout = block.layout();
    const QString text = block.text();
    const auto space = [&text](int at) { return text.at(at).isSpace(); };
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      const int start = line.textStart(), stop = line.textStart() + line.textLength();
      SheetLine out;
      // blockTop and line.y are px inside the document, so the top gap is added before converting
      // to mm.
      out.TopMm = rect.top() + (rich.GapY + blockTop + line.y()) / kPxPerMmScreen;
      out.Text = text.mid(start, stop - start).trimmed();
      int first = start;
      while (first < stop && space(first)) ++first;
      // Measured from the first non-blank character, so leading spaces do not move the cell.
      out.StartMm = left + line.cursorToX(first) / kPxPerMmScreen;
      // Wrapped lines of a hanging paragraph get a dates span of zero width (TextMm equals
      // StartMm), so their text sits in its own column under the entry's text.
      if (para.FirstIndent < 0 && i > 0) {
        out.Whole = false;  // under the entry's text
        out.TextMm = out.StartMm;
      } else if (para.FirstIndent < 0) {
        int gap = start;  // the end of the first line's leading word (the dates) ...
        while (gap < stop && space(gap)) ++gap;
        while (gap < stop && !space(gap)) ++gap;
        int split = gap;  // ... and where the text after them starts
        while (split < stop && space(split)) ++split;
        // Apart only where the text starts at the hanging indent; else the line as it stands.
        if (split < stop && line.cursorToX(split) >= textPx - 1) {
          // Splits only when the second word starts no more than 1 px short of the hanging indent:
          // at x 95.5 against a 96 px indent, the dates and the text part.
          out.Lead = text.mid(start, gap - start).trimmed();
          out.Text = text.mid(split, stop - split).trimmed();
          out.Whole = false;
          out.TextMm = left + line.cursorToX(split) / kPxPerMmScreen;
        }
      }
      lines.push_back(out);
    }
  }
  return lines;
}

// The lines of `text` in `memo`'s font as the page draws them in `rect`.
std::vector<SheetLine> MemoLines(const MemoView& memo, const QString& text, const QRectF& rect) {
  const QFont font = MakeFont(memo.Font);
  QTextOption option;
  // Wraps at word boundaries, falling back to anywhere, only when the memo wraps; design metrics
  // keep the widths free of device hinting.
  option.setWrapMode(memo.WordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  option.setUseDesignMetrics(true);
  // Floored at 1 px, so a box narrower than its two gaps still lays out.
  const double widthPx = std::max(1.0, rect.width() * kPxPerMmScreen - 2 * memo.GapX);
  std::vector<SheetLine> lines;
  double y = 0;
  // Only CRLF separates paragraphs; a lone LF stays inside a paragraph's text.
  for (const QString& paragraph : text.split(QStringLiteral("\r\n"))) {
    QTextLayout layout(paragraph, font, TextLayoutDevice());
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(widthPx);
      SheetLine out;
      out.TopMm = y;                                                  // from the text's top for now
      out.Text = paragraph.mid(line.textStart(), line.textLength());  // spaces too: they count in centring
      lines.push_back(out);
      y += line.height() + memo.LineSpacing;
    }
    layout.endLayout();
  }
  // The spacing after the last line is dropped: three 16 px lines with 2 px spacing end at y 54
  // and are 52 px high. With no lines this stays 0.
  const double heightPx = std::max(0.0, y - memo.LineSpacing);
  const double boxPx = rect.height() * kPxPerMmScreen - 2 * memo.GapY;
  double top = memo.GapY;
  // A 100 px box holding 52 px of lines centres them at GapY + 24.
  if (memo.VertAlign == VAlign::Center) top += (boxPx - heightPx) / 2;
  if (memo.VertAlign == VAlign::Bottom) top += boxPx - heightPx;
  // Line tops turn into paper mm only here, once the alignment offset is known.
  for (SheetLine& line : lines) line.TopMm = rect.top() + (top + line.TopMm) / kPxPerMmScreen;
  return lines;
}

}  // namespace

std::vector<LinedText> LinedTexts(const PageGrid& grid) {
  std::vector<LinedText> out;
  for (const GridItem& item : grid.Items) {
    LinedText lined;
    lined.Box = item.Object;
    lined.EndMm = item.Rect.right();
    // Only where the item's own view is the rich view.
    if (item.TextObject->Kind() == ObjectKind::Rich && item.TextObject == item.Object) {
      lined.Lines = HangingLines(static_cast<const RichView&>(*item.Object), item.Rect);
    } else if (item.TextObject->Kind() == ObjectKind::Memo && !item.Text.isEmpty()) {
      const auto& memo = static_cast<const MemoView&>(*item.TextObject);
      // Rotated memos are skipped and keep their ordinary cells.
      if (memo.Rotation != 0) continue;
      const QRectF rect = item.TextRect.isValid() ? item.TextRect : item.Rect;
      const std::vector<SheetLine> lines = MemoLines(memo, item.Text, rect);
      // Three lines at 2 px spacing spread 4 px, more than the 3.78 px of 1 mm, so they are lined.
      const double spreadPx = static_cast<double>(lines.size() - 1) * memo.LineSpacing;
      if (TextElsewhere(item) || spreadPx > kPxPerMmScreen) {
        lined.Lines = lines;
        // Every memo line starts at the text box's left; its alignment is left to the cell's
        // format.
        for (SheetLine& line : lined.Lines) line.StartMm = rect.left();
        lined.EndMm = rect.right();
      }
    }
    if (!lined.Lines.empty()) out.push_back(std::move(lined));
  }
  return out;
}

PageGrid SheetGrid(const PreparedPage& page, std::vector<LinedText>* lined) {
  // Box pointers are the page's views, so they still match the items of the grid rebuilt below.
  const std::vector<LinedText> texts = LinedTexts(BuildGrid(page));
  std::vector<double> xs, ys;
  for (const LinedText& t : texts) {
    for (const SheetLine& line : t.Lines) {
      // Each row edge sits kCellTextTopPx (about 0.53 mm) above its line.
      ys.push_back(line.TopMm - kCellTextTopPx / kPxPerMmScreen);
      xs.push_back(line.StartMm);
      // Split lines add a second column edge where their text starts.
      if (!line.Whole) xs.push_back(line.TextMm);
    }
  }
  if (lined) *lined = texts;
  return BuildGrid(page, xs, ys);
}

}  // namespace report
