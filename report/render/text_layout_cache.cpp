#include "report/render/text_layout_cache.h"

#include <QTextDocument>

#include <functional>

#include "report/model/rich_view.h"
#include "report/render/rich_text_layout.h"

namespace report {

bool TextLayoutCache::Key::operator==(const Key& o) const {
  return WidthPx == o.WidthPx && View->Equals(*o.View);
}

std::size_t TextLayoutCache::Key::Hash::operator()(const Key& k) const {
  // What equal views share: the width and the paragraphs' texts.
  std::size_t seed = std::hash<double>()(k.WidthPx);
  for (const RichParagraph& p : k.View->Paragraphs) seed ^= qHash(p.Text) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
  return seed;
}

std::shared_ptr<QTextDocument> TextLayoutCache::RichDocument(const RichView& view, double widthPx) {
  // The view asked for, not owned, for the lookup; a copy is kept with a new document.
  const Key lookup{std::shared_ptr<const RichView>(std::shared_ptr<const RichView>(), &view), widthPx};
  if (const auto* known = documents_.Find(lookup)) return *known;
  std::unique_ptr<ReportObject> copy = view.Clone();
  const Key kept{std::shared_ptr<const RichView>(static_cast<const RichView*>(copy.release())), widthPx};
  return documents_.Put(kept, MakeRichDocument(view, widthPx));
}

}  // namespace report
