#pragma once
// What one who paints many PDF files keeps from one file to the next, as part of its RenderContext:
// text items laid out once (a batch of forms draws the same captions, and often the same names and
// dates, on every form), the fonts' packed streams, and recorded blocks of drawing that are the same
// on every form of a template page. Each batch worker has its own context, so no thread ever waits
// for another.
//
//   RenderContext context;                              // around many documents
//   PdfDocument pdf(paper, creator, context);           // finds its cache there

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

#include "pdf/pdf_fonts.h"
#include "report/render/lru_cache.h"
#include "report/render/prepared_pages.h"
#include "report/render/render_context.h"

class QTextItem;

namespace report {

struct LaidOutItem;
struct PdfBlock;

class PdfDrawingCache : public RenderContext::Part {
 public:
  // The cache kept in `context`, made there on first use.
  static PdfDrawingCache& Of(RenderContext& context);

  // Everything LaidOutItem::From reads from a text item.
  struct TextItemKey {
    QString Text;
    QString Font;  // QFont::toString()
    double Width = 0;
    int Hinting = 0;
    bool RightToLeft = false;
    bool operator==(const TextItemKey& o) const;
    struct Hash {
      std::size_t operator()(const TextItemKey& k) const;
    };
  };
  // What LaidOutItem::From(item) gives: remembered by text, font, width and direction.
  std::shared_ptr<const LaidOutItem> LaidOut(const QTextItem& item);

  // The font streams kept under `key`; null where none are kept.
  std::shared_ptr<const PdfFonts::Packed> PackedFont(const PdfFonts::PackedKey& key);
  void KeepPackedFont(const PdfFonts::PackedKey& key, std::shared_ptr<const PdfFonts::Packed> packed);

  // What a recorded block is looked up by: the block its file had recorded or placed last before it
  // (null: none), after which alone it may be placed, and the views it was drawn from on a paper.
  struct BlockKey {
    std::shared_ptr<const PdfBlock> Previous;
    double PaperWidth = 0, PaperHeight = 0;
    std::vector<PreparedView> Views;  // compared by place and value
    bool operator==(const BlockKey& o) const;
    struct Hash {
      std::size_t operator()(const BlockKey& k) const;
    };
  };
  // The block kept under `key`; null where none is kept.
  std::shared_ptr<const PdfBlock> Block(const BlockKey& key);
  // Keeps `block` under `key` (a block that is not Reusable is not kept).
  void KeepBlock(const BlockKey& key, std::shared_ptr<const PdfBlock> block);

 private:
  // Bounds on memory: a batch of unlike forms lays out many short texts; a form's files use a face
  // or two (a few more cover a form printed again after another); a form has a few blocks per page.
  LruCache<TextItemKey, std::shared_ptr<const LaidOutItem>, TextItemKey::Hash> items_{8192};
  LruCache<PdfFonts::PackedKey, std::shared_ptr<const PdfFonts::Packed>, PdfFonts::PackedKey::Hash> packedFonts_{8};
  LruCache<BlockKey, std::shared_ptr<const PdfBlock>, BlockKey::Hash> blocks_{512};
};

}  // namespace report
