#pragma once
// The text cells of a built page as the exporters see them: every memo and rich-text view with its
// place on the paper and its text, and the rows they form.

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <vector>

#include "report/render/prepared_pages.h"

namespace report {

struct PageCell {
  const ReportObject* Object = nullptr;  // the memo or rich-text view, owned by the page
  QRectF Rect;                           // mm on the paper
  QString Text;                          // line breaks as "\r\n"; rich text: its paragraphs
};

// Two edges closer than this (mm) count as the same edge.
constexpr double kEdgeTolerance = 0.1;

// The memos and rich-text views of `page` (shapes, lines and pictures are not text cells), in
// drawing order. The cells point into `page`, which must outlive them.
std::vector<PageCell> TextCells(const PreparedPage& page);

// The cells in reading order: cells whose top edges match (within kEdgeTolerance) form a row, the
// rows ordered from top to bottom and the cells of a row by their left edge.
std::vector<std::vector<PageCell>> CellRows(std::vector<PageCell> cells);

// The distinct values of `edges`, sorted, values within kEdgeTolerance of the previous kept
// value merged into it.
std::vector<double> DistinctEdges(std::vector<double> edges);

// Index of the edge of `edges` (from DistinctEdges) nearest to `value`.
int NearestEdge(const std::vector<double>& edges, double value);

// A view laid on the grid of its page: it covers rows Row0..Row1-1 and columns Col0..Col1-1.
struct GridItem {
  const ReportObject* Object = nullptr;  // memo, rich-text or picture view, owned by the page
  QRectF Rect;                           // mm on the paper
  QString Text;                          // as TextCells gives it; empty for a picture
  int Row0 = 0, Col0 = 0, Row1 = 0, Col1 = 0;
  // The view whose font and alignment the text takes: Object, or a memo lying inside this memo
  // whose text became this item's text (see BuildGrid).
  const ReportObject* TextObject = nullptr;
  // Where the page draws the text (mm): Rect, or the rectangle of the view whose text became
  // this item's only text.
  QRectF TextRect = QRectF();
};

// A page's memos, rich-text views and pictures on a grid made from the distinct left/right (Xs)
// and top/bottom (Ys) edges of those views, in mm. Every grid cell belongs to at most one item.
// A view that would cover a cell already taken by an earlier one keeps only its top-left cell if
// that is free. Otherwise, when that cell belongs to a memo, the view's text joins the memo's (on
// a line of its own; a memo without text takes the view's text, font and alignment), so that a
// text placed inside a framed box stays in its box; else (and for a view narrower or lower than
// one grid step) the view is left out.
struct PageGrid {
  std::vector<double> Xs, Ys;
  std::vector<GridItem> Items;
  std::vector<int> Owner;  // Rows() x Cols(), row by row: the index into Items, or -1

  int Rows() const { return Ys.empty() ? 0 : static_cast<int>(Ys.size()) - 1; }
  int Cols() const { return Xs.empty() ? 0 : static_cast<int>(Xs.size()) - 1; }
  int OwnerAt(int row, int col) const { return Owner[static_cast<std::size_t>(row * Cols() + col)]; }
};

// A picture view drawn as the page draws it but without its frame, as PNG bytes of an image of
// `rectMm` at `dpi`, white where the picture leaves the box empty.
QByteArray PictureCellPng(const ReportObject& picture, const QRectF& rectMm, double dpi);

// The grid of `page`; it points into `page`, which must outlive it. `extraXs` and `extraYs` (mm)
// are edges the grid has besides those of the views (where an exporter splits a view's box).
PageGrid BuildGrid(const PreparedPage& page, const std::vector<double>& extraXs = {},
                   const std::vector<double>& extraYs = {});

}  // namespace report
