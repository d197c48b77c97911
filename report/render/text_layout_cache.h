#pragma once
// Laid-out text kept by a thread from one drawing of a page to the next: a form printed, exported and
// previewed again, or rendered again in a batch, lays its resume out once. Each thread has its own
// cache, so no thread waits for another; where a thread has none, text is laid out every time.
//
//   TextLayoutCache cache;   // on a thread, around many drawings

#include <QByteArray>

#include <memory>
#include <vector>

class QTextDocument;

namespace report {

class RichView;

class TextLayoutCache {
 public:
  // Makes this the cache of the calling thread until it is destroyed (on the same thread).
  TextLayoutCache();
  ~TextLayoutCache();
  TextLayoutCache(const TextLayoutCache&) = delete;
  TextLayoutCache& operator=(const TextLayoutCache&) = delete;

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
  TextLayoutCache* previous_;
};

}  // namespace report
