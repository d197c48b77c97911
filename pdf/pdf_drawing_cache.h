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
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

#include "pdf/pdf_fonts.h"
#include "report/render/render_context.h"

class QTextItem;

namespace report {

struct LaidOutItem;
struct PdfBlock;

class PdfDrawingCache : public RenderContext::Part {
 public:
  // The cache kept in `context`, made there on first use.
  static PdfDrawingCache& Of(RenderContext& context);

  // What LaidOutItem::From(item) gives: remembered by text, font, width and direction.
  std::shared_ptr<const LaidOutItem> LaidOut(const QTextItem& item);

  // The font streams kept under `key` (what they were made from); null where none are kept.
  std::shared_ptr<const PdfFonts::Packed> PackedFont(const QByteArray& key);
  // Keeps `packed` under `key`: the last few only.
  void KeepPackedFont(const QByteArray& key, std::shared_ptr<const PdfFonts::Packed> packed);

  // A block remembered with what it was drawn from (`Source`, which the caller compares) and the
  // block its file had recorded or placed last before it (null: none), after which it may be placed.
  struct KeptBlock {
    std::shared_ptr<const PdfBlock> Previous;
    std::shared_ptr<const void> Source;
    std::shared_ptr<const PdfBlock> Block;
  };
  // The blocks remembered under `key`.
  std::vector<KeptBlock> Blocks(const QByteArray& key) const;
  // Remembers `block`, drawn from `source`, under `key` (a block that is not Reusable is not kept).
  void KeepBlock(const QByteArray& key, std::shared_ptr<const PdfBlock> previous, std::shared_ptr<const void> source,
                 std::shared_ptr<const PdfBlock> block);

 private:
  QHash<QString, std::shared_ptr<const LaidOutItem>> items_;
  QHash<QByteArray, std::vector<KeptBlock>> blocks_;
  int blockCount_ = 0;
  std::vector<std::pair<QByteArray, std::shared_ptr<const PdfFonts::Packed>>> packedFonts_;  // last used last
};

}  // namespace report
