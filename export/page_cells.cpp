/*
 * Turns a built page into what the table-like exporters use: text cells with normalised breaks,
 * rows in reading order, and a grid of distinct edges on which memos, rich texts and pictures are
 * laid without overlap. TextCells feeds both CellRows and BuildGrid, and BuildGrid relies on it
 * listing the text views in the order of page.Views. Edges within kEdgeTolerance are merged, and
 * grid cells go to items in drawing order, so an earlier view keeps the cells a later one also
 * covers.
 */
#include "export/page_cells.h"

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPainter>

#include "export/png_encoder.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/rich_view.h"
#include "report/render/page_renderer.h"

namespace report {

namespace {

// CR LF, a lone CR and a lone LF all become CR LF.
QString NormaliseBreaks(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\r')) {
      out += QStringLiteral("\r\n");
      // A CR followed by an LF is one break, so the LF is skipped rather than emitting a second
      // break.
      if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('\n')) {
      out += QStringLiteral("\r\n");
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::vector<PageCell> TextCells(const PreparedPage& page) {
  std::vector<PageCell> cells;
  for (const PreparedView& view : page.Views) {
    const ReportObject& object = *view.Object;
    if (object.Kind() == ObjectKind::Memo) {
      cells.push_back({&object, view.Rect, NormaliseBreaks(static_cast<const MemoView&>(object).Text)});
    } else if (object.Kind() == ObjectKind::Rich) {
      const auto& rich = static_cast<const RichView&>(object);
      QStringList paragraphs;
      for (const RichParagraph& p : rich.Paragraphs) paragraphs << p.Text;
      while (!paragraphs.isEmpty() && paragraphs.last().trimmed().isEmpty()) paragraphs.removeLast();
      cells.push_back({&object, view.Rect, NormaliseBreaks(paragraphs.join(QStringLiteral("\r\n")))});
    }
  }
  return cells;
}

std::vector<std::vector<PageCell>> CellRows(std::vector<PageCell> cells) {
  // stable_sort keeps drawing order among cells whose tops are equal.
  std::stable_sort(cells.begin(), cells.end(),
                   [](const PageCell& a, const PageCell& b) { return a.Rect.top() < b.Rect.top(); });
  std::vector<std::vector<PageCell>> rows;
  double rowTop = 0;
  for (PageCell& cell : cells) {
    // Compared with the row's first top, not the previous cell's: tops 10.0, 10.08 and 10.16 start
    // a new row at 10.16, though each step is under 0.1.
    if (rows.empty() || cell.Rect.top() - rowTop > kEdgeTolerance) {
      rows.emplace_back();
      rowTop = cell.Rect.top();
    }
    rows.back().push_back(std::move(cell));
  }
  for (auto& row : rows) {
    std::stable_sort(row.begin(), row.end(),
                     [](const PageCell& a, const PageCell& b) { return a.Rect.left() < b.Rect.left(); });
  }
  return rows;
}

std::vector<double> DistinctEdges(std::vector<double> edges) {
  std::sort(edges.begin(), edges.end());
  std::vector<double> kept;
  for (double e : edges) {
    // Each kept edge absorbs the values within tolerance of it: 5.0, 5.06 and 5.12 keep 5.0 and
    // 5.12.
    if (kept.empty() || e - kept.back() > kEdgeTolerance) kept.push_back(e);
  }
  return kept;
}

int NearestEdge(const std::vector<double>& edges, double value) {
  // Only a strictly closer edge replaces the best, so a tie goes to the lower index.
  int best = 0;
  for (int i = 1; i < static_cast<int>(edges.size()); ++i) {
    if (std::abs(edges[i] - value) < std::abs(edges[best] - value)) best = i;
  }
  return best;
}

QByteArray PictureCellPng(const ReportObject& picture, const QRectF& rectMm, double dpi) {
  // Millimetres to pixels: 50.8 mm at 150 dpi is 2 inches, giving 300 px, with at least 1 px each
  // way.
  const QSize size(std::max(1, qRound(rectMm.width() / 25.4 * dpi)), std::max(1, qRound(rectMm.height() / 25.4 * dpi)));
  QImage image(size, QImage::Format_RGB32);
  // dpi / 0.0254 gives dots per metre, so the image carries its resolution.
  image.setDotsPerMeterX(qRound(dpi / 0.0254));
  image.setDotsPerMeterY(qRound(dpi / 0.0254));
  image.fill(Qt::white);
  std::unique_ptr<ReportObject> copy = picture.Clone();
  // The frame is cleared on a clone, so the page's own view keeps its border.
  if (copy->Kind() == ObjectKind::Picture) static_cast<PictureView&>(*copy).Border.Typ = 0;
  QPainter painter(&image);
  // After scaling, one painter unit is a millimetre, the unit of the rectangle RenderView is
  // given.
  painter.scale(dpi / 25.4, dpi / 25.4);
  RenderView(painter, *copy, QRectF(QPointF(0, 0), rectMm.size()));
  painter.end();
  return EncodePng(image);
}

PageGrid BuildGrid(const PreparedPage& page, const std::vector<double>& extraXs, const std::vector<double>& extraYs) {
  std::vector<GridItem> items;
  std::size_t textIndex = 0;
  const std::vector<PageCell> cells = TextCells(page);
  for (const PreparedView& view : page.Views) {
    const ObjectKind kind = view.Object->Kind();
    if (kind == ObjectKind::Memo || kind == ObjectKind::Rich) {
      // textIndex stays in step because TextCells makes exactly one cell per memo or rich view, in
      // this same order.
      items.push_back({cells[textIndex].Object, cells[textIndex].Rect, cells[textIndex].Text});
      ++textIndex;
    } else if (kind == ObjectKind::Picture) {
      items.push_back({view.Object.get(), view.Rect, QString()});
    }
  }
  PageGrid grid;
  std::vector<double> xs = extraXs, ys = extraYs;
  for (const GridItem& item : items) {
    xs.push_back(item.Rect.left());
    xs.push_back(item.Rect.right());
    ys.push_back(item.Rect.top());
    ys.push_back(item.Rect.bottom());
  }
  grid.Xs = DistinctEdges(xs);
  grid.Ys = DistinctEdges(ys);
  grid.Owner.assign(static_cast<std::size_t>(std::max(0, grid.Rows() * grid.Cols())), -1);
  auto free = [&grid](int r0, int c0, int r1, int c1) {
    for (int r = r0; r < r1; ++r)
      for (int c = c0; c < c1; ++c)
        if (grid.OwnerAt(r, c) >= 0) return false;
    return true;
  };
  for (GridItem& item : items) {
    item.Col0 = NearestEdge(grid.Xs, item.Rect.left());
    item.Col1 = NearestEdge(grid.Xs, item.Rect.right());
    item.Row0 = NearestEdge(grid.Ys, item.Rect.top());
    item.Row1 = NearestEdge(grid.Ys, item.Rect.bottom());
    // Both edges snapped to the same grid edge: the view is narrower or lower than one step and is
    // left out.
    if (item.Col1 <= item.Col0 || item.Row1 <= item.Row0) continue;
    item.TextObject = item.Object;
    item.TextRect = item.Rect;
    if (!free(item.Row0, item.Col0, item.Row1, item.Col1)) {
      // Even the top-left cell is taken, so the view cannot get a cell of its own; at most its
      // text can join the owner's.
      if (!free(item.Row0, item.Col0, item.Row0 + 1, item.Col0 + 1)) {
        GridItem& owner = grid.Items[static_cast<std::size_t>(grid.OwnerAt(item.Row0, item.Col0))];
        // Only a memo owner takes text; a non-memo owner or an empty text drops the view.
        if (owner.Object->Kind() != ObjectKind::Memo || item.Text.isEmpty()) continue;
        // An empty memo adopts the text and its rectangle, and the view itself as font source when
        // it is a memo; later texts are appended on lines of their own.
        if (owner.Text.isEmpty()) {
          owner.Text = item.Text;
          owner.TextRect = item.Rect;
          if (item.Object->Kind() == ObjectKind::Memo) owner.TextObject = item.Object;
        } else {
          owner.Text += QStringLiteral("\r\n") + item.Text;
        }
        continue;
      }
      // The overlap is elsewhere and the top-left cell is free, so the view shrinks to that one
      // cell.
      item.Row1 = item.Row0 + 1;
      item.Col1 = item.Col0 + 1;
    }
    // The index is taken before the push, so Owner holds the item's position in Items.
    const int index = static_cast<int>(grid.Items.size());
    for (int r = item.Row0; r < item.Row1; ++r)
      for (int c = item.Col0; c < item.Col1; ++c) grid.Owner[static_cast<std::size_t>(r * grid.Cols() + c)] = index;
    grid.Items.push_back(std::move(item));
  }
  return grid;
}

}  // namespace report
