/*
 * A thread-local pointer names the thread's innermost live cache. Constructors push caches and
 * destructors pop them like a stack, and For looks items up under a key built from all the item
 * fields that layout reads.
 */
#include "pdf/laid_out_item_cache.h"

#include <QFont>
#include <QPaintEngine>

#include <cstring>

#include "pdf/laid_out_item.h"

namespace report {

namespace {

thread_local LaidOutItemCache* current = nullptr;

// Everything LaidOutItem::From reads from `item`.
QString KeyOf(const QTextItem& item) {
  const QFont font = item.font();
  const double width = item.width();
  // Width's raw bytes, the hinting preference and direction, hex-encoded so the key stays text.
  char bits[sizeof width + 2];
  std::memcpy(bits, &width, sizeof width);
  bits[sizeof width] = char(font.hintingPreference());
  bits[sizeof width + 1] = char(item.renderFlags() & QTextItem::RightToLeft ? 1 : 0);
  return item.text() + QChar(0) + font.toString() + QChar(0) + QString::fromLatin1(QByteArray(bits, sizeof bits).toHex());
}

}  // namespace

// previous_ restores the outer cache, so nested caches must die in reverse order of creation.
LaidOutItemCache::LaidOutItemCache() : previous_(current) { current = this; }

LaidOutItemCache::~LaidOutItemCache() { current = previous_; }

std::shared_ptr<const LaidOutItem> LaidOutItemCache::For(const QTextItem& item) {
  if (!current) return std::make_shared<const LaidOutItem>(LaidOutItem::From(item));
  const QString key = KeyOf(item);
  auto known = current->items_.constFind(key);
  if (known != current->items_.constEnd()) return *known;
  // Items already handed out stay valid, being shared_ptrs.
  if (current->items_.size() >= 8192) current->items_.clear();  // bounds the memory of a long batch of unlike forms
  auto laidOut = std::make_shared<const LaidOutItem>(LaidOutItem::From(item));
  current->items_.insert(key, laidOut);
  return laidOut;
}

}  // namespace report
