#include "report/render/prepared_pages.h"

#include <algorithm>
#include <functional>

#include "report/model/band.h"
#include "report/model/memo_view.h"
#include "report/render/page_renderer.h"

namespace report {

namespace {

using PlaceFn = std::function<void(const ReportObject&, const QRectF&, bool shown)>;

QRectF RectOf(const ReportObject& o, double xMm, double yMm) {
  return QRectF(xMm + PxToMm(o.Left), yMm + PxToMm(o.Top), PxToMm(o.Width), PxToMm(o.Height));
}

void PlaceView(const ReportObject& view, double xMm, double yMm, bool shown, const PlaceFn& place) {
  const QRectF rect = RectOf(view, xMm, yMm);
  shown = shown && view.Visible;
  place(view, rect, shown);
  for (const auto& child : view.Children) PlaceView(*child, rect.x(), rect.y(), shown, place);
}

int BandOrder(const Band& band) {
  if (band.ClassName == QLatin1String("TfrxReportTitle")) return 0;
  if (band.ClassName == QLatin1String("TfrxPageHeader")) return 1;
  return 2;
}

void PlaceBand(const Band& band, const ReportPage& page, double yMm, const PlaceFn& place) {
  const double x = page.LeftMargin + PxToMm(band.Left);
  place(band, QRectF(x, yMm, PxToMm(band.Width), PxToMm(band.Height)), band.Visible);
  for (const auto& view : band.Children) PlaceView(*view, x, yMm, band.Visible, place);
}

// Lays out the bands and views of one page: the flowing bands in order, then the page footer and
// the overlay.
void PlacePage(const ReportPage& page, const PlaceFn& place) {
  std::vector<const Band*> flow;
  for (const auto& child : page.Children) {
    if (child->Kind() == ObjectKind::Band) {
      const auto* band = static_cast<const Band*>(child.get());
      if (!band->IsPageFooter() && !band->IsOverlay()) flow.push_back(band);
    } else {
      PlaceView(*child, page.LeftMargin, page.TopMargin, true, place);
    }
  }
  std::stable_sort(flow.begin(), flow.end(), [](const Band* a, const Band* b) {
    if (BandOrder(*a) != BandOrder(*b)) return BandOrder(*a) < BandOrder(*b);
    return a->Top < b->Top;
  });
  double y = page.TopMargin;
  for (const Band* band : flow) {
    PlaceBand(*band, page, y, place);
    if (band->Visible) y += PxToMm(band->Height);
  }
  for (const auto& child : page.Children) {
    if (child->Kind() != ObjectKind::Band) continue;
    const auto* band = static_cast<const Band*>(child.get());
    if (band->IsPageFooter()) PlaceBand(*band, page, page.PaperHeight - page.BottomMargin - PxToMm(band->Height), place);
    else if (band->IsOverlay()) PlaceBand(*band, page, page.TopMargin, place);
  }
}

// Every object PlacePage places on `page`, in its order, with where and whether it is shown.
std::vector<PlacedObject> PlacedOn(const ReportPage& page) {
  std::vector<PlacedObject> placed;
  PlacePage(page, [&placed](const ReportObject& o, const QRectF& rect, bool shown) {
    placed.push_back(PlacedObject{&o, 1, rect, shown});
  });
  return placed;
}

// For each object PlacePage places on `filled`, whether it is a memo, line or shape shown and valued
// as the object in the same place of `original`.
std::vector<bool> SameAsTemplate(const ReportPage& filled, const ReportPage& original) {
  const std::vector<PlacedObject> a = PlacedOn(filled), b = PlacedOn(original);
  std::vector<bool> same(a.size(), false);
  if (a.size() != b.size()) return same;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const ObjectKind kind = a[i].Object->Kind();
    if (kind != ObjectKind::Memo && kind != ObjectKind::Line && kind != ObjectKind::Shape) continue;
    // Where the page puts it (its margins) may differ: a block is matched by its place when drawn.
    same[i] = a[i].Shown == b[i].Shown && a[i].Object->Name == b[i].Object->Name &&
              a[i].Object->Equals(*b[i].Object);
  }
  return same;
}

PreparedPage BuildPage(const ReportPage& page, const std::vector<bool>& staticObjects = {}) {
  PreparedPage out;
  out.Name = page.Name;
  out.PaperWidth = page.PaperWidth;
  out.PaperHeight = page.PaperHeight;
  out.PageOrientation = page.PageOrientation;
  out.LeftMargin = page.LeftMargin;
  out.RightMargin = page.RightMargin;
  out.TopMargin = page.TopMargin;
  out.BottomMargin = page.BottomMargin;
  std::size_t index = 0;
  PlacePage(page, [&out, &index, &staticObjects](const ReportObject& o, const QRectF& rect, bool shown) {
    const std::size_t at = index++;
    if (!shown || !o.IsView()) return;
    PreparedView prepared;
    prepared.Static = at < staticObjects.size() && staticObjects[at];
    prepared.Rect = DrawnRect(o, rect);
    prepared.Object = std::shared_ptr<const ReportObject>(o.Clone());
    out.Views.push_back(std::move(prepared));
  });
  return out;
}

}  // namespace

std::vector<PlacedObject> PlaceObjects(const Report& report) {
  std::vector<PlacedObject> placed;
  int number = 0;
  for (const auto& page : report.Pages) {
    if (!page->IsPrintable()) continue;
    ++number;
    PlacePage(*page, [&placed, number](const ReportObject& o, const QRectF& rect, bool shown) {
      placed.push_back(PlacedObject{&o, number, rect, shown});
    });
  }
  return placed;
}

QRectF DrawnRect(const ReportObject& view, const QRectF& placed) {
  if (view.Kind() != ObjectKind::Memo) return placed;
  const auto& memo = static_cast<const MemoView&>(view);
  if (!memo.AutoWidth) return placed;
  // The box takes the width of its text; a right-aligned box keeps its right edge and a centred
  // one its centre, so the text stays where the template puts it.
  QRectF rect = placed;
  const double width = PxToMm(MemoAutoWidthPx(memo));
  const double grow = width - placed.width();
  if (memo.HorzAlign == HAlign::Right) rect.moveLeft(placed.left() - grow);
  else if (memo.HorzAlign == HAlign::Center) rect.moveLeft(placed.left() - grow / 2);
  rect.setWidth(width);
  return rect;
}

PreparedPages BuildPages(const Report& report) {
  PreparedPages pages;
  AppendPages(pages, report);
  return pages;
}

void AppendPages(PreparedPages& pages, const Report& report) { AppendPages(pages, report, Report()); }

void AppendPages(PreparedPages& pages, const Report& report, const Report& filledFrom) {
  for (std::size_t i = 0; i < report.Pages.size(); ++i) {
    const ReportPage& page = *report.Pages[i];
    if (!page.IsPrintable() || !page.Visible) continue;
    const bool paired = i < filledFrom.Pages.size() && filledFrom.Pages[i]->IsPrintable();
    pages.Pages.push_back(BuildPage(page, paired ? SameAsTemplate(page, *filledFrom.Pages[i]) : std::vector<bool>()));
  }
}

}  // namespace report
