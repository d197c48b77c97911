/*
 * Works out each grid row's height on a sheet in points: the page's own height, raised where a
 * memo or rich-text view needs more room for its lines than its rows give. NeededHeight counts a
 * view's lines with FitLines and prices each with SheetLineHeight; SheetRowHeights adds any
 * shortfall to the view's last row.
 */
#include "export/sheet_rows.h"

#include <QFontMetricsF>

#include <algorithm>
#include <numeric>

#include "export/line_fit.h"
#include "report/model/memo_view.h"
#include "report/model/rich_view.h"
#include "report/render/page_renderer.h"

namespace report {

namespace {

constexpr double kPointsPerMm = 72 / 25.4;
// A px at 96 dpi is 0.75 pt.
constexpr double kPointsPerPx = 0.75;
constexpr double kTwipsPerPx = 15;

// The room (pt) the item's text needs on a sheet; 0 for a picture and for a single line, which
// loses no more than a sliver of its line's leading.
double NeededHeight(const GridItem& item) {
  const ReportObject& object = *item.TextObject;
  // mm × 72/25.4 pt ÷ 0.75 pt per px, i.e. mm × 96/25.4 px.
  const double widthPx = item.Rect.width() * kPointsPerMm / kPointsPerPx;
  if (object.Kind() == ObjectKind::Memo) {
    const auto& memo = static_cast<const MemoView&>(object);
    if (item.Text.isEmpty()) return 0;
    const LineFit fit = FitLines(item.Text, MakeFont(memo.Font), widthPx - 2 * memo.GapX, 0, memo.WordWrap);
    if (fit.Lines < 2) return 0;
    // 3 lines of 12 pt with 2 px spacing and 2 px gaps: 36 + (4 + 4) × 0.75 = 42 pt.
    return fit.Lines * SheetLineHeight(memo.Font) + ((fit.Lines - 1) * memo.LineSpacing + 2 * memo.GapY) * kPointsPerPx;
  }
  if (object.Kind() == ObjectKind::Rich) {
    const auto& rich = static_cast<const RichView&>(object);
    double needed = 2 * rich.GapY * kPointsPerPx;
    int lines = 0;
    for (const RichParagraph& p : rich.Paragraphs) {
      FontSpec font;
      font.Name = p.Char.FontName;
      font.Size = p.Char.Size;
      // Each paragraph wraps in its own column: the width less both gaps and its left and right
      // indents in px.
      const double column = widthPx - 2 * rich.GapX - (p.Para.LeftIndent + p.Para.RightIndent) / kTwipsPerPx;
      const LineFit fit = FitLines(p.Text, MakeFont(font), column, -p.Para.FirstIndent / kTwipsPerPx, true);
      // An empty paragraph still takes a line; only the family and size of its character format
      // are measured, and no line spacing is added.
      needed += std::max(1, fit.Lines) * SheetLineHeight(font);
      lines += std::max(1, fit.Lines);
    }
    return lines < 2 ? 0 : needed;
  }
  return 0;
}

}  // namespace

double SheetLineHeight(const FontSpec& font) {
  return QFontMetricsF(MakeFont(font), TextLayoutDevice()).height() * kPointsPerPx;
}

std::vector<double> SheetRowHeights(const PageGrid& grid) {
  std::vector<double> heights;
  for (int r = 0; r < grid.Rows(); ++r) {
    heights.push_back((grid.Ys[static_cast<std::size_t>(r + 1)] - grid.Ys[static_cast<std::size_t>(r)]) * kPointsPerMm);
  }
  for (const GridItem& item : grid.Items) {
    const auto first = heights.begin() + item.Row0;
    const auto last = heights.begin() + item.Row1;
    // Summed over the rows as they now stand (Row1 is one past the last), so a raise made for an
    // earlier item counts for later ones: rows of 10 and 12 pt under a need of 42 pt raise the
    // last row to 32.
    const double lacking = NeededHeight(item) - std::accumulate(first, last, 0.0);
    if (lacking > 0) *(last - 1) += lacking;
  }
  return heights;
}

}  // namespace report
