#include "export/pdf_page_painter.h"

#include "core/io/rosterpad_error.h"
#include "pdf/pdf_block.h"
#include "pdf/pdf_document.h"
#include "report/render/page_renderer.h"
#include "report/render/render_context.h"

namespace report {

PdfPagePainter::PdfPagePainter(PdfDocument& pdf, RenderContext& context) : pdf_(pdf), context_(context) {
  if (!painter_.begin(&pdf_)) throw rp::RosterpadError("无法生成 PDF");
}

PdfPagePainter::~PdfPagePainter() {
  if (painter_.isActive()) painter_.end();
}

void PdfPagePainter::End() {
  painter_.end();
}

void PdfPagePainter::Draw(const PreparedPage& page) {
  if (drawn_) pdf_.NewPage(QSizeF(page.PaperWidth, page.PaperHeight));
  drawn_ = true;
  painter_.resetTransform();
  painter_.scale(PdfDocument::Resolution() / 25.4, PdfDocument::Resolution() / 25.4);
  RenderPage(painter_, page, context_,
             [&](const PreparedView* begin, const PreparedView* end) { DrawStaticRun(page, begin, end); });
}

// Draws a run of static views: as a block this file placed already, or one recorded from the same
// views with this context after the same blocks as this file has so far (the block fonts of a file
// grow with its blocks in order, so the block is what this file would record itself), or recorded
// now and kept for the forms after it.
void PdfPagePainter::DrawStaticRun(const PreparedPage& page, const PreparedView* begin, const PreparedView* end) {
  PdfDrawingCache& cache = PdfDrawingCache::Of(context_);
  PdfDrawingCache::BlockKey key{nullptr, page.PaperWidth, page.PaperHeight, std::vector<PreparedView>(begin, end)};
  for (const auto& [run, block] : runs_) {
    if (run == key) return pdf_.PlaceBlock(block);
  }
  key.Previous = pdf_.LastBlock();
  std::shared_ptr<const PdfBlock> block = cache.Block(key);
  if (block) {
    pdf_.PlaceBlock(block);
  } else {
    pdf_.BeginBlock();
    for (const PreparedView* v = begin; v != end; ++v) RenderView(painter_, *v->Object, v->Rect, context_);
    block = pdf_.EndBlock();
    cache.KeepBlock(key, block);
  }
  key.Previous = nullptr;
  if (block->Reusable) runs_.emplace_back(std::move(key), std::move(block));
}

}  // namespace report
