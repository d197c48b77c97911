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

std::shared_ptr<const LaidOutItem> PdfDrawingCache::LaidOut(const QTextItem& item) {
  PdfDrawingCache* const current = Current();
  if (!current) return std::make_shared<const LaidOutItem>(LaidOutItem::From(item));
  const QString key = KeyOf(item);
  auto known = current->items_.constFind(key);
  if (known != current->items_.constEnd()) return *known;
  if (current->items_.size() >= 8192) current->items_.clear();  // bounds the memory of a long batch of unlike forms
  auto laidOut = std::make_shared<const LaidOutItem>(LaidOutItem::From(item));
  current->items_.insert(key, laidOut);
  return laidOut;
}

std::shared_ptr<PdfFonts> PdfDrawingCache::BlockFonts() {
  PdfDrawingCache* const current = Current();
  if (!current) return nullptr;
  if (!current->blockFonts_) current->blockFonts_ = std::make_shared<PdfFonts>("B");
  return current->blockFonts_;
}

std::shared_ptr<const PdfFonts::Packed> PdfDrawingCache::PackedFont(const QByteArray& key) {
  PdfDrawingCache* const current = Current();
  if (!current) return nullptr;
  auto& kept = current->packedFonts_;
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (it->first != key) continue;
    std::rotate(it, it + 1, kept.end());
    return kept.back().second;
  }
  return nullptr;
}

void PdfDrawingCache::KeepPackedFont(const QByteArray& key, std::shared_ptr<const PdfFonts::Packed> packed) {
  PdfDrawingCache* const current = Current();
  if (!current) return;
  auto& kept = current->packedFonts_;
  // A form's files use a face or two; a few more cover a form printed again after another.
  if (kept.size() >= 8) kept.erase(kept.begin());
  kept.emplace_back(key, std::move(packed));
}

std::vector<PdfDrawingCache::KeptBlock> PdfDrawingCache::Blocks(const QByteArray& key) {
  PdfDrawingCache* const current = Current();
  if (!current) return {};
  return current->blocks_.value(key);
}

void PdfDrawingCache::KeepBlock(const QByteArray& key, std::shared_ptr<const void> source,
                                std::shared_ptr<const PdfBlock> block) {
  PdfDrawingCache* const current = Current();
  if (!current || !block || !block->Reusable) return;
  // Bounds the memory of a long batch over many templates: a form has a few blocks per page.
  if (current->blockCount_ >= 512) {
    current->blocks_.clear();
    current->blockCount_ = 0;
    current->blockFonts_.reset();  // blocks kept from here on start a font set of their own
  }
  std::vector<KeptBlock>& kept = current->blocks_[key];
  kept.push_back(KeptBlock{std::move(source), std::move(block)});
  ++current->blockCount_;
}

}  // namespace report
