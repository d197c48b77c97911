#pragma once
// Draws built pages into a PdfDocument: the one way RenderPdf and the combined file of many forms
// draw them. Each run of static views (what the fill left as the template has it) is drawn as a
// block, recorded once per context and placed again in every file that draws the same run after
// the same blocks, so a file is the same whatever the context drew before.

#include <QPainter>

#include <memory>
#include <utility>
#include <vector>

#include "pdf/pdf_drawing_cache.h"
#include "report/render/prepared_pages.h"

namespace report {

class PdfDocument;
class RenderContext;
struct PdfBlock;

class PdfPagePainter {
 public:
  // Begins painting on `pdf`; raises rp::RosterpadError when it cannot.
  PdfPagePainter(PdfDocument& pdf, RenderContext& context);
  ~PdfPagePainter();
  PdfPagePainter(const PdfPagePainter&) = delete;
  PdfPagePainter& operator=(const PdfPagePainter&) = delete;

  // Draws `page` on the document's next page: its first page at the first call, a new page of the
  // page's paper after that.
  void Draw(const PreparedPage& page);
  // Ends the painting; the document can be finished after it.
  void End();

 private:
  void DrawStaticRun(const PreparedPage& page, const PreparedView* begin, const PreparedView* end);

  PdfDocument& pdf_;
  RenderContext& context_;
  QPainter painter_;
  bool drawn_ = false;
  // The runs drawn into blocks in this file, so that a run drawn again places its block again.
  std::vector<std::pair<PdfDrawingCache::BlockKey, std::shared_ptr<const PdfBlock>>> runs_;  // Previous unset
};

}  // namespace report
