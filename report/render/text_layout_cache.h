#pragma once
// Laid-out rich text kept from one drawing of a page to the next: a form printed, exported and
// previewed again, or rendered again in a batch, lays its resume out once. It is part of a
// RenderContext (report/render/render_context.h), owned by whoever draws many pages.

#include <memory>
#include <vector>

class QTextDocument;

namespace report {

class RichView;

class TextLayoutCache {
 public:
  // MakeRichDocument(view, widthPx): the one made before for a view equal to `view` and the same
  // width, else made now and kept (the last few only).
  std::shared_ptr<QTextDocument> RichDocument(const RichView& view, double widthPx);

 private:
  struct KeptDocument {
    std::shared_ptr<const RichView> View;  // a copy of what it was made from
    double WidthPx;
    std::shared_ptr<QTextDocument> Document;
  };
  std::vector<KeptDocument> documents_;  // the most recently used last
};

}  // namespace report
