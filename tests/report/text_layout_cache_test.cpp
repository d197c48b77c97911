// Rich text laid out once per cache: an equal view at the same width gets the document made before,
// any change to the view or the width a new one, and another cache (another context) its own.
#include <gtest/gtest.h>

#include <QTextDocument>

#include "report/model/rich_view.h"
#include "report/render/text_layout_cache.h"

namespace report {
namespace {

std::unique_ptr<RichView> Resume(const QString& text) {
  auto view = std::make_unique<RichView>();
  view->AddText(text);
  return view;
}

std::unique_ptr<RichView> CopyOf(const RichView& view) {
  return std::unique_ptr<RichView>(static_cast<RichView*>(view.Clone().release()));
}

TEST(TextLayoutCache, EqualViewsShareTheirLaidOutDocument) {
  const std::unique_ptr<RichView> resume =
      Resume(QStringLiteral("1985.09--1989.07  北京大学经济系学习\r\n1989.07--  国家计委干部"));
  const RichView& view = *resume;
  TextLayoutCache cache, another;
  const auto first = cache.RichDocument(view, 400);
  EXPECT_NE(another.RichDocument(view, 400), first) << "another cache keeps its own";
  EXPECT_EQ(cache.RichDocument(*CopyOf(view), 400), first);
  EXPECT_NE(cache.RichDocument(view, 380), first) << "another width";
  const std::unique_ptr<RichView> changed = CopyOf(view);
  changed->Paragraphs.back().Text += QStringLiteral("副司长");
  const auto other = cache.RichDocument(*changed, 400);
  EXPECT_NE(other, first);
  EXPECT_NE(other->toPlainText(), first->toPlainText());
  EXPECT_EQ(cache.RichDocument(view, 400), first) << "the first is still kept";
}

}  // namespace
}  // namespace report
