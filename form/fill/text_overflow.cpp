/*
 * Decides which filled objects overflow their boxes. Every object is first placed on its pages,
 * and only those a printable page shows are kept. Each object named by FilledObjectNames is then
 * measured as a memo or as rich text, and any other kind never overflows. Rich-text documents are
 * laid out through the render context's layout cache, so a later draw with the same context can
 * reuse them.
 */
#include "form/fill/text_overflow.h"

#include <QTextDocument>

#include <algorithm>
#include <unordered_map>

#include "form/fill/fill_dispatch.h"
#include "report/model/memo_view.h"
#include "report/model/rich_view.h"
#include "report/render/page_renderer.h"
#include "report/render/prepared_pages.h"
#include "report/render/render_context.h"

namespace report {

namespace {

// Half a pixel of slack, so that a last line ending on the box's bottom edge still fits.
constexpr double kBottomSlackPx = 0.5;

bool MemoOverflows(const MemoView& memo) {
  // An AutoWidth memo is measured at the wider of its set width and the width its text asks for,
  // never narrower than the box.
  const double width = memo.AutoWidth ? std::max(memo.Width, MemoAutoWidthPx(memo)) : memo.Width;
  return MemoTextOverflows(memo, width, memo.Height);
}

bool RichOverflows(const RichView& rich, RenderContext& context) {
  if (rich.Paragraphs.empty()) return false;
  // The preview and the PDF draw the same document: laid out once where they share the context.
  const auto doc = context.Layouts().RichDocument(rich, rich.Width - 2 * rich.GapX);
  // The usable height is the box less GapY at top and bottom. For example, Height 100 with GapY 2
  // leaves 96, so a document up to 96.5 high still counts as fitting.
  return doc->size().height() > rich.Height - 2 * rich.GapY + kBottomSlackPx;
}

bool TextOverflows(const ReportObject& object, RenderContext& context) {
  switch (object.Kind()) {
    case ObjectKind::Memo: return MemoOverflows(static_cast<const MemoView&>(object));
    case ObjectKind::Rich: return RichOverflows(static_cast<const RichView&>(object), context);
    default: return false;
  }
}

}  // namespace

std::vector<TextOverflow> FindTextOverflows(const Report& report, ViewMode viewMode) {
  RenderContext fresh;
  return FindTextOverflows(report, viewMode, fresh);
}

std::vector<TextOverflow> FindTextOverflows(const Report& report, ViewMode viewMode, RenderContext& context) {
  std::unordered_map<const ReportObject*, const PlacedObject*> shown;
  const std::vector<PlacedObject> placed = PlaceObjects(report);
  for (const PlacedObject& p : placed) {
    if (p.Shown) shown.emplace(p.Object, &p);
  }
  std::vector<TextOverflow> overflows;
  for (const std::string& name : FilledObjectNames(viewMode)) {
    const ReportObject* object = report.FindObject(QString::fromStdString(name));
    if (!object) continue;
    const auto where = shown.find(object);
    // Names that are not placed on a shown page are skipped before any text is laid out.
    if (where == shown.end() || !TextOverflows(*object, context)) continue;
    overflows.push_back({object, where->second->PageNumber, DrawnRect(*object, where->second->Rect)});
  }
  return overflows;
}

}  // namespace report
