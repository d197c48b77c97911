#pragma once
// What one who draws many pages keeps from one drawing to the next: the batch worker for the forms
// it renders, a command of the command line, the editor's preview. It is handed to the renderer and
// to the PDF document explicitly, so what a drawing reuses is what its owner kept, never what some
// other code on the same thread drew before. A context is used by one thread at a time.
//
//   report::RenderContext context;                       // around many drawings
//   report::RenderPage(painter, page, context);
//   report::ExportPdf(pages, path, context);

#include <memory>

#include "report/render/text_layout_cache.h"

namespace report {

class RenderContext {
 public:
  RenderContext();
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  // The renderer's laid-out rich text.
  TextLayoutCache& Layouts() { return layouts_; }

  // What a library above the renderer keeps in the context (the PDF writer's drawing cache,
  // pdf/pdf_drawing_cache.h): made by that library on its first use, destroyed with the context.
  class Part {
   public:
    virtual ~Part() = default;
  };
  std::unique_ptr<Part>& PdfPart() { return pdf_; }

 private:
  TextLayoutCache layouts_;
  std::unique_ptr<Part> pdf_;
};

}  // namespace report
