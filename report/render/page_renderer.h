#pragma once
// The one renderer of built pages, used for the screen, the printer, PDF and PNG.

#include <QFont>

#include <functional>

#include "report/render/prepared_pages.h"

class QPainter;
class QPaintDevice;

namespace report {

class MemoView;
class RenderContext;
struct FontSpec;

// Font sizes at or below 0 pt (a size table may leave an entry at 0) and sizes below 1 pt are
// drawn at this size, the smallest the resume size tables use.
constexpr double kMinimumFontSize = 7;

// Draws `page` with the painter's units in millimetres and the paper's top-left corner at the
// origin: the caller scales the painter (e.g. by dpi / 25.4) and translates it. The paper is
// filled white first. The painter's state is restored on return. Laid-out text is taken from and
// kept in `context`; without one, a fresh context is used for this page alone.
void RenderPage(QPainter& painter, const PreparedPage& page, RenderContext& context);
void RenderPage(QPainter& painter, const PreparedPage& page);

// As RenderPage, but each run of consecutive Static views of `page` is handed to `drawStaticRun`
// ([begin, end) of page.Views), which draws it as RenderView would, view by view, in order.
using StaticRunDrawer = std::function<void(const PreparedView* begin, const PreparedView* end)>;
void RenderPage(QPainter& painter, const PreparedPage& page, RenderContext& context,
                const StaticRunDrawer& drawStaticRun);

// Draws one view into `rectMm` (painter units in millimetres), with `context` as RenderPage does.
void RenderView(QPainter& painter, const ReportObject& view, const QRectF& rectMm, RenderContext& context);
void RenderView(QPainter& painter, const ReportObject& view, const QRectF& rectMm);

// The 96-dpi device on which text is laid out, so that lines break at the same places on every
// output. Needs the Qt application object.
QPaintDevice* TextLayoutDevice();

// The Qt font for a template font (size in points, see kMinimumFontSize).
QFont MakeFont(const FontSpec& fontSpec);

// Width in px at 96 dpi that an AutoWidth memo takes: its widest line plus the two gaps.
double MemoAutoWidthPx(const MemoView& memo);

// Whether the memo's text, drawn as RenderView draws it into a box of `boxWidthPx` x `boxHeightPx`
// (px at 96 dpi, gaps inside), runs past the box: lines below its bottom, or for a memo without
// word wrap, a line wider than the box.
bool MemoTextOverflows(const MemoView& memo, double boxWidthPx, double boxHeightPx);

}  // namespace report
