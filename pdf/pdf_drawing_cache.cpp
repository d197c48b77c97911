#include "pdf/pdf_drawing_cache.h"

#include <QFont>
#include <QPaintEngine>

#include <algorithm>
#include <cstring>

#include "pdf/laid_out_item.h"
#include "pdf/pdf_block.h"

namespace report {

namespace {

// Everything LaidOutItem::From reads from `item`.
QString KeyOf(const QTextItem& item) {
  const QFont font = item.font();
  const double width = item.width();
  char bits[sizeof width + 2];
  std::memcpy(bits, &width, sizeof width);
  bits[sizeof width] = char(font.hintingPreference());
  bits[sizeof width + 1] = char(item.renderFlags() & QTextItem::RightToLeft ? 1 : 0);
  return item.text() + QChar(0) + font.toString() + QChar(0) + QString::fromLatin1(QByteArray(bits, sizeof bits).toHex());
}

}  // namespace

PdfDrawingCache& PdfDrawingCache::Of(RenderContext& context) {
  std::unique_ptr<RenderContext::Part>& part = context.PdfPart();
  if (!part) part = std::make_unique<PdfDrawingCache>();
  return static_cast<PdfDrawingCache&>(*part);  // only this function fills the PDF part
}

std::shared_ptr<const LaidOutItem> PdfDrawingCache::LaidOut(const QTextItem& item) {
  const QString key = KeyOf(item);
  auto known = items_.constFind(key);
  if (known != items_.constEnd()) return *known;
  if (items_.size() >= 8192) items_.clear();  // bounds the memory of a long batch of unlike forms
  auto laidOut = std::make_shared<const LaidOutItem>(LaidOutItem::From(item));
  items_.insert(key, laidOut);
  return laidOut;
}

std::shared_ptr<const PdfFonts::Packed> PdfDrawingCache::PackedFont(const QByteArray& key) {
  auto& kept = packedFonts_;
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (it->first != key) continue;
    std::rotate(it, it + 1, kept.end());
    return kept.back().second;
  }
  return nullptr;
}

void PdfDrawingCache::KeepPackedFont(const QByteArray& key, std::shared_ptr<const PdfFonts::Packed> packed) {
  auto& kept = packedFonts_;
  // A form's files use a face or two; a few more cover a form printed again after another.
  if (kept.size() >= 8) kept.erase(kept.begin());
  kept.emplace_back(key, std::move(packed));
}

std::vector<PdfDrawingCache::KeptBlock> PdfDrawingCache::Blocks(const QByteArray& key) const {
  return blocks_.value(key);
}

void PdfDrawingCache::KeepBlock(const QByteArray& key, std::shared_ptr<const PdfBlock> previous,
                                std::shared_ptr<const void> source, std::shared_ptr<const PdfBlock> block) {
  if (!block || !block->Reusable) return;
  // Bounds the memory of a long batch over many templates: a form has a few blocks per page.
  if (blockCount_ >= 512) {
    blocks_.clear();
    blockCount_ = 0;
  }
  std::vector<KeptBlock>& kept = blocks_[key];
  kept.push_back(KeptBlock{std::move(previous), std::move(source), std::move(block)});
  ++blockCount_;
}

}  // namespace report
