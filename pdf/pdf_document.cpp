/*
 * Adapts the PDF paint engine to QPaintDevice: each document call is passed on to the
 * PdfPaintEngine it owns. The document itself keeps only the current page size, which metric turns
 * into pixels at Resolution() dots per inch. Every constructor hands the engine the drawing cache
 * of a RenderContext, either the caller's, kept across documents, or one owned here. The
 * constructor with a sink also passes that sink to the engine.
 */
#include "pdf/pdf_document.h"

#include "core/io/rosterpad_error.h"
#include "pdf/pdf_drawing_cache.h"
#include "pdf/pdf_paint_engine.h"
#include "report/render/render_context.h"

namespace report {

// ownContext_ is declared before engine_, so it exists when the engine's initializer takes its
// cache, and it is destroyed after the engine.
PdfDocument::PdfDocument(QSizeF pageSizeMm, const QString& creator)
    : ownContext_(std::make_unique<RenderContext>()),
      engine_(std::make_unique<PdfPaintEngine>(pageSizeMm, creator, PdfDrawingCache::Of(*ownContext_))),
      pageSizeMm_(pageSizeMm) {}

// ownContext_ stays null here; the cache comes from the caller's context, which this document does
// not own.
PdfDocument::PdfDocument(QSizeF pageSizeMm, const QString& creator, RenderContext& context)
    : engine_(std::make_unique<PdfPaintEngine>(pageSizeMm, creator, PdfDrawingCache::Of(context))),
      pageSizeMm_(pageSizeMm) {}

PdfDocument::PdfDocument(QSizeF pageSizeMm, const QString& creator, RenderContext& context, PdfSink sink)
    : engine_(std::make_unique<PdfPaintEngine>(pageSizeMm, creator, PdfDrawingCache::Of(context), std::move(sink))),
      pageSizeMm_(pageSizeMm) {}

PdfDocument::~PdfDocument() = default;

int PdfDocument::PageCount() const { return engine_->PageCount(); }

void PdfDocument::SetTitle(const QString& title) { engine_->SetTitle(title); }

void PdfDocument::SetSourceForm(const QString& form) { engine_->SetSourceForm(form); }

QByteArray PdfDocument::InfoHead(const QString& form) { return PdfPaintEngine::InfoHead(form); }

void PdfDocument::AddOutlineEntry(const QString& title, int pageIndex) { engine_->AddOutlineEntry(title, pageIndex); }

void PdfDocument::AddPageLabels(int firstPageIndex, const QString& prefix) {
  engine_->AddPageLabels(firstPageIndex, prefix);
}

// The size is stored before the engine starts the page, so metric already reports the new page's
// dimensions while it is painted.
void PdfDocument::NewPage(QSizeF pageSizeMm) {
  pageSizeMm_ = pageSizeMm;
  engine_->NewPage(pageSizeMm);
}

void PdfDocument::BeginBlock() { engine_->BeginBlock(); }

std::shared_ptr<const PdfBlock> PdfDocument::EndBlock() { return engine_->EndBlock(); }

void PdfDocument::PlaceBlock(const std::shared_ptr<const PdfBlock>& block) { engine_->PlaceBlock(block); }

const std::shared_ptr<const PdfBlock>& PdfDocument::LastBlock() const { return engine_->LastBlock(); }

// Finishing is refused with an error while a painter is still active on the engine.
QByteArray PdfDocument::Finish() {
  if (engine_->isActive()) throw rp::RosterpadError("PDF 仍在绘制中");
  return engine_->Finish();
}

QPaintEngine* PdfDocument::paintEngine() const { return engine_.get(); }

int PdfDocument::metric(PaintDeviceMetric metric) const {
  // At 1200 dpi a millimetre is about 47.24 dots: a 210 mm width gives qRound(9921.26) = 9921
  // pixels.
  const double dotsPerMm = Resolution() / 25.4;
  switch (metric) {
    case PdmWidth: return qRound(pageSizeMm_.width() * dotsPerMm);
    case PdmHeight: return qRound(pageSizeMm_.height() * dotsPerMm);
    // The millimetre sizes are rounded to whole millimetres, e.g. 297 stays 297 and 215.9 becomes
    // 216.
    case PdmWidthMM: return qRound(pageSizeMm_.width());
    case PdmHeightMM: return qRound(pageSizeMm_.height());
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return Resolution();
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return qRound(QPaintDevice::devicePixelRatioFScale());
  }
  // Metrics not named above report 0.
  return 0;
}

}  // namespace report
