/*
 * Implements the lookups of PdfDrawingCache, the PDF part of a RenderContext. Laid-out text items,
 * packed font streams and recorded blocks each sit in a bounded LruCache keyed by a struct whose
 * equality and hash are defined here. Text keys are built from a QTextItem and filled on a miss
 * inside LaidOut. Fonts and blocks are stored only when their producers call the Keep methods.
 */
#include "pdf/pdf_drawing_cache.h"

#include <QFont>
#include <QPaintEngine>

#include <algorithm>
#include <functional>

#include "pdf/laid_out_item.h"
#include "pdf/pdf_block.h"

namespace report {

namespace {

// Folds `value`'s hash into `seed`.
template <class T>
void Mix(std::size_t& seed, const T& value) {
  // Mixes the value's hash with shifted copies of the seed, so the order of Mix calls matters to
  // the result.
  seed ^= std::hash<T>()(value) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

// Strings are mixed through their qHash value.
void Mix(std::size_t& seed, const QString& value) { Mix(seed, std::size_t(qHash(value))); }

}  // namespace

bool PdfDrawingCache::TextItemKey::operator==(const TextItemKey& o) const {
  // Width is compared exactly, so items whose widths differ in any bit are separate entries.
  return Width == o.Width && Hinting == o.Hinting && RightToLeft == o.RightToLeft && Text == o.Text && Font == o.Font;
}

std::size_t PdfDrawingCache::TextItemKey::Hash::operator()(const TextItemKey& k) const {
  std::size_t seed = 0;
  Mix(seed, k.Text);
  Mix(seed, k.Font);
  Mix(seed, k.Width);
  Mix(seed, k.Hinting);
  Mix(seed, k.RightToLeft);
  return seed;
}

bool PdfDrawingCache::BlockKey::operator==(const BlockKey& o) const {
  // Previous is compared by pointer: the same drawing following a different earlier block is a
  // different key.
  if (Previous != o.Previous || PaperWidth != o.PaperWidth || PaperHeight != o.PaperHeight) return false;
  if (Views.size() != o.Views.size()) return false;
  for (std::size_t i = 0; i < Views.size(); ++i) {
    // Views match only in the same order, with identical rectangles and objects that Equals each
    // other.
    if (Views[i].Rect != o.Views[i].Rect || !Views[i].Object->Equals(*o.Views[i].Object)) return false;
  }
  return true;
}

std::size_t PdfDrawingCache::BlockKey::Hash::operator()(const BlockKey& k) const {
  std::size_t seed = 0;
  Mix(seed, k.Previous.get());
  Mix(seed, k.PaperWidth);
  Mix(seed, k.PaperHeight);
  for (const PreparedView& v : k.Views) {
    // Only each object's Name and rectangle enter the hash; the full comparison is left to Equals
    // in operator==.
    Mix(seed, v.Object->Name);
    for (double edge : {v.Rect.x(), v.Rect.y(), v.Rect.width(), v.Rect.height()}) Mix(seed, edge);
  }
  return seed;
}

PdfDrawingCache& PdfDrawingCache::Of(RenderContext& context) {
  std::unique_ptr<RenderContext::Part>& part = context.PdfPart();
  // The first call on a context creates the cache; later calls on that context return the same
  // object.
  if (!part) part = std::make_unique<PdfDrawingCache>();
  return static_cast<PdfDrawingCache&>(*part);  // only this function fills the PDF part
}

std::shared_ptr<const LaidOutItem> PdfDrawingCache::LaidOut(const QTextItem& item) {
  const QFont font = item.font();
  const TextItemKey key{item.text(), font.toString(), item.width(), int(font.hintingPreference()),
                        bool(item.renderFlags() & QTextItem::RightToLeft)};
  // A hit returns the item already laid out; a miss lays it out once and stores the shared result.
  if (const auto* known = items_.Find(key)) return *known;
  return items_.Put(key, std::make_shared<const LaidOutItem>(LaidOutItem::From(item)));
}

std::shared_ptr<const PdfFonts::Packed> PdfDrawingCache::PackedFont(const PdfFonts::PackedKey& key) {
  const auto* known = packedFonts_.Find(key);
  return known ? *known : nullptr;
}

void PdfDrawingCache::KeepPackedFont(const PdfFonts::PackedKey& key, std::shared_ptr<const PdfFonts::Packed> packed) {
  packedFonts_.Put(key, std::move(packed));
}

std::shared_ptr<const PdfBlock> PdfDrawingCache::Block(const BlockKey& key) {
  const auto* known = blocks_.Find(key);
  return known ? *known : nullptr;
}

void PdfDrawingCache::KeepBlock(const BlockKey& key, std::shared_ptr<const PdfBlock> block) {
  // Null and non-reusable blocks are dropped, so Block never returns a block whose images belong
  // to one file's objects.
  if (block && block->Reusable) blocks_.Put(key, std::move(block));
}

}  // namespace report
