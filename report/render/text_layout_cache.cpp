#include "report/render/text_layout_cache.h"

#include <QTextDocument>

#include <algorithm>

#include "report/model/rich_view.h"
#include "report/render/rich_text_layout.h"

namespace report {

namespace {

// A form has one or two rich views; a few more cover the views of both sides and both papers.
constexpr std::size_t kKeptDocuments = 8;

}  // namespace

std::shared_ptr<QTextDocument> TextLayoutCache::RichDocument(const RichView& view, double widthPx) {
  std::vector<KeptDocument>& kept = documents_;
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (it->WidthPx != widthPx || !it->View->Equals(view)) continue;
    std::rotate(it, it + 1, kept.end());
    return kept.back().Document;
  }
  if (kept.size() >= kKeptDocuments) kept.erase(kept.begin());
  std::unique_ptr<ReportObject> copy = view.Clone();
  kept.push_back(KeptDocument{std::shared_ptr<const RichView>(static_cast<const RichView*>(copy.release())), widthPx,
                              MakeRichDocument(view, widthPx)});
  return kept.back().Document;
}

}  // namespace report
