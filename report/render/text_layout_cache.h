#pragma once
// Laid-out rich text kept from one drawing of a page to the next: a form printed, exported and
// previewed again, or rendered again in a batch, lays its resume out once. It is part of a
// RenderContext (report/render/render_context.h), owned by whoever draws many pages.

#include <cstddef>
#include <memory>

#include "report/render/lru_cache.h"
#include "report/render/rich_text_layout.h"

class QTextDocument;

namespace report {

class RichView;

class TextLayoutCache {
 public:
  // MakeRichDocument(view, widthPx): the one made before for a view equal to `view` and the same
  // width, else made now and kept (the last few only).
  std::shared_ptr<QTextDocument> RichDocument(const RichView& view, double widthPx);

  // The lines paragraphs broke into, for the fill that counts the resume's lines and finds its
  // closing block: entries repeated from form to form are laid out once.
  LineBreakCache& LineBreaks() { return lineBreaks_; }

 private:
  struct Key {
    std::shared_ptr<const RichView> View;  // a copy of what it was made from (in a lookup: the view asked for)
    double WidthPx = 0;
    bool operator==(const Key& o) const;
    struct Hash {
      std::size_t operator()(const Key& k) const;
    };
  };
  // A form has one or two rich views; a few more cover the views of both sides and both papers.
  LruCache<Key, std::shared_ptr<QTextDocument>, Key::Hash> documents_{8};
  LineBreakCache lineBreaks_;
};

}  // namespace report
