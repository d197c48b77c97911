#pragma once
// What a thread that paints many PDF files keeps from one file to the next: text items laid out once
// (a batch of forms draws the same captions, and often the same names and dates, on every form),
// recorded blocks of drawing that are the same on every form of a template page, and (through its
// TextLayoutCache) the renderer's laid-out rich text. Each thread has its
// own cache, so no thread ever waits for another.
//
//   PdfDrawingCache cache;   // on a thread, around many documents
//   ... paint PDF documents ...

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

#include "core/io/thread_scope.h"
#include "pdf/pdf_fonts.h"
#include "report/render/text_layout_cache.h"

class QTextItem;

namespace report {

struct LaidOutItem;
struct PdfBlock;

// Made on a thread, it is that thread's cache until it is destroyed (on the same thread).
class PdfDrawingCache : public rp::ThreadScope<PdfDrawingCache> {
 public:

  // What LaidOutItem::From(item) gives: remembered by text, font, width and direction in the
  // calling thread's cache, laid out afresh where the thread has none.
  static std::shared_ptr<const LaidOutItem> LaidOut(const QTextItem& item);

  // The fonts of the blocks recorded on the calling thread; null where the thread has no cache.
  static std::shared_ptr<PdfFonts> BlockFonts();

  // The font streams kept under `key` (what they were made from) on the calling thread; null where
  // none are kept.
  static std::shared_ptr<const PdfFonts::Packed> PackedFont(const QByteArray& key);
  // Keeps `packed` under `key` on the calling thread, if it has a cache: the last few only.
  static void KeepPackedFont(const QByteArray& key, std::shared_ptr<const PdfFonts::Packed> packed);

  // A block remembered with what it was drawn from (`Source`, which the caller compares).
  struct KeptBlock {
    std::shared_ptr<const void> Source;
    std::shared_ptr<const PdfBlock> Block;
  };
  // The blocks the calling thread's cache remembers under `key`; none where the thread has no cache.
  static std::vector<KeptBlock> Blocks(const QByteArray& key);
  // Remembers `block`, drawn from `source`, under `key` in the calling thread's cache, if it has one.
  static void KeepBlock(const QByteArray& key, std::shared_ptr<const void> source,
                        std::shared_ptr<const PdfBlock> block);

 private:
  TextLayoutCache layouts_;  // the renderer's laid-out text, kept as long as this
  QHash<QString, std::shared_ptr<const LaidOutItem>> items_;
  QHash<QByteArray, std::vector<KeptBlock>> blocks_;
  int blockCount_ = 0;
  std::shared_ptr<PdfFonts> blockFonts_;
  std::vector<std::pair<QByteArray, std::shared_ptr<const PdfFonts::Packed>>> packedFonts_;  // last used last
};

}  // namespace report
