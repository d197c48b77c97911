#pragma once
// Laid-out text kept by a thread from one drawing of a page to the next: a form printed, exported and
// previewed again, or rendered again in a batch, lays its resume out once. Each thread has its own
// cache, so no thread waits for another; where a thread has none, text is laid out every time.
//
//   TextLayoutCache cache;   // on a thread, around many drawings

#include <QByteArray>

#include <memory>
#include <vector>

#include "core/io/thread_scope.h"

class QTextDocument;

namespace report {

class RichView;

// Made on a thread, it is that thread's cache until it is destroyed (on the same thread).
class TextLayoutCache : public rp::ThreadScope<TextLayoutCache> {
 public:

  // MakeRichDocument(view, widthPx): the one the calling thread's cache made before for a view
  // equal to `view` and the same width, else made now (and kept, where the thread has a cache).
  static std::shared_ptr<QTextDocument> RichDocument(const RichView& view, double widthPx);

 private:
  struct KeptDocument {
    std::shared_ptr<const RichView> View;  // a copy of what it was made from
    double WidthPx;
    std::shared_ptr<QTextDocument> Document;
  };
  std::vector<KeptDocument> documents_;  // the most recently used last
};

}  // namespace report
