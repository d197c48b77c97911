// The report model: object lookup, kind checks, the page list and copies.
#include <gtest/gtest.h>

#include "core/io/rosterpad_error.h"
#include "report/model/band.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/report.h"
#include "report/model/rich_view.h"

namespace report {
namespace {

// Creates a default T, gives it a Latin-1 name and moves it into parent; the pointer that Add
// returns is the only way left to set fields on the child after the move.
template <class T>
T* AddNamed(ReportObject& parent, const char* name) {
  auto object = std::make_unique<T>();
  object->Name = QString::fromLatin1(name);
  return parent.Add(std::move(object));
}

// Data page, then Page1 { Band1 { Dup (memo), Inner (picture) }, Dup (picture) }, Page2 { dup (memo) }.
Report MakeTree() {
  Report r;
  // The data page goes first, so the named pages sit at Pages[1] and Pages[2], and the tests below
  // address them as Page(1) and Page(2).
  r.Pages.push_back(std::make_unique<ReportPage>(ObjectKind::DataPage));
  for (const char* pageName : {"Page1", "Page2"}) {
    r.Pages.push_back(std::make_unique<ReportPage>());
    r.Pages.back()->Name = QString::fromLatin1(pageName);
  }
  Band* band = AddNamed<Band>(*r.Pages[1], "Band1");
  // Two objects named Dup at different depths of Page1, plus a lowercase dup on Page2, let the
  // lookup test tell search order apart from case folding.
  AddNamed<MemoView>(*band, "Dup")->Text = QStringLiteral("first");
  AddNamed<PictureView>(*band, "Inner");
  AddNamed<PictureView>(*r.Pages[1], "Dup");
  AddNamed<MemoView>(*r.Pages[2], "dup")->Text = QStringLiteral("last");
  return r;
}

TEST(ReportModel, FindObjectIsDepthFirstAndIgnoresAsciiCase) {
  Report r = MakeTree();
  struct Case { const char* name; ObjectKind kind; const char* page; };
  const Case cases[] = {
      {"DUP", ObjectKind::Memo, "Page1"},     // the band's memo comes before the page's picture
      {"inner", ObjectKind::Picture, "Page1"},
      {"page2", ObjectKind::ReportPage, "Page2"},
      {"bAND1", ObjectKind::Band, "Page1"},
  };
  for (const Case& c : cases) {
    // Each name differs in case from the stored one, so a hit shows the comparison folds ASCII
    // case.
    ReportObject* found = r.FindObject(QString::fromLatin1(c.name));
    ASSERT_NE(found, nullptr) << c.name;
    EXPECT_EQ(found->Kind(), c.kind) << c.name;
  }
  // Lowercase "dup" still returns the band's memo with "first", not Page2's "dup" with "last",
  // because Page1 and its band are searched before Page2.
  EXPECT_EQ(ObjectCast<MemoView>(*r.FindObject(QStringLiteral("dup"))).Text, QStringLiteral("first"));
  EXPECT_EQ(r.FindObject(QStringLiteral("Missing")), nullptr);
  // The trailing space makes the name differ, so names are compared untrimmed.
  EXPECT_EQ(r.FindObject(QStringLiteral("Dup ")), nullptr);
}

TEST(ReportModel, CaseFoldingIsAsciiOnly) {
  EXPECT_TRUE(SameNameAscii(QStringLiteral("MemoAGE"), QStringLiteral("memoage")));
  // The two letters differ only outside ASCII, where no folding happens.
  EXPECT_FALSE(SameNameAscii(QStringLiteral("Ä"), QStringLiteral("ä")));  // not ASCII: exact only
  // A prefix is not a match; the lengths must agree.
  EXPECT_FALSE(SameNameAscii(QStringLiteral("Memo"), QStringLiteral("Memo1")));
}

TEST(ReportModel, WrongKindRaisesInvalidTypecast) {
  Report r = MakeTree();
  ReportObject* picture = r.FindObject(QStringLiteral("Inner"));
  ASSERT_NE(picture, nullptr);
  try {
    // ObjectCast checks the object's kind against the target type and throws instead of returning
    // a wrong reference.
    ObjectCast<MemoView>(*picture);
    FAIL() << "no error";
  } catch (const rp::RosterpadError& e) {
    EXPECT_STREQ(e.what(), "Invalid class typecast");
  }
  EXPECT_THROW(ObjectCast<RichView>(*picture), rp::RosterpadError);
  EXPECT_NO_THROW(ObjectCast<PictureView>(*picture));
}

TEST(ReportModel, PageIndexOutOfRangeRaisesListError) {
  Report empty;
  struct Case { int index; const char* message; };
  // An empty report has no pages at all, so index 0 is already out of range; the message repeats
  // the index as given, -1 included.
  for (const Case& c : {Case{1, "List index out of bounds (1)"}, Case{0, "List index out of bounds (0)"},
                        Case{-1, "List index out of bounds (-1)"}}) {
    try {
      empty.Page(c.index);
      FAIL() << c.index;
    } catch (const rp::RosterpadError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  Report r = MakeTree();
  EXPECT_EQ(r.Page(1).Name, QStringLiteral("Page1"));
  EXPECT_EQ(r.Page(0).Kind(), ObjectKind::DataPage);
  // MakeTree holds three pages, indices 0 to 2, so 3 is the first index out of range.
  EXPECT_THROW(r.Page(3), rp::RosterpadError);
}

TEST(ReportModel, CopyIsDeep) {
  Report original = MakeTree();
  Report copy = original;
  EXPECT_TRUE(copy == original);
  // Changing the copy's memo must leave the original's text as it was, which holds only if the
  // copy owns its own objects.
  ObjectCast<MemoView>(*copy.FindObject(QStringLiteral("Dup"))).Text = QStringLiteral("changed");
  EXPECT_EQ(ObjectCast<MemoView>(*original.FindObject(QStringLiteral("Dup"))).Text, QStringLiteral("first"));
  // Equality compares contents, so the changed text alone makes the reports unequal.
  EXPECT_FALSE(copy == original);
}

TEST(RichViewContent, AddTextSplitsParagraphsAndTrailingBlanksGo) {
  RichView rich;
  rich.DefaultChar.Size = 10;
  rich.DefaultPara.LeftIndent = 1740;
  // CRLF, a lone CR and a lone LF all end a paragraph: the pieces are one, two, three, four, a
  // space with a tab, and an empty last piece, six in all, each taking DefaultChar and
  // DefaultPara.
  rich.AddText(QStringLiteral("one\r\ntwo\rthree\nfour\r\n \t\r\n"));
  ASSERT_EQ(rich.Paragraphs.size(), 6u);
  EXPECT_EQ(rich.Paragraphs[2].Text, QStringLiteral("three"));
  EXPECT_EQ(rich.Paragraphs[0].Char.Size, 10);
  EXPECT_EQ(rich.Paragraphs[0].Para.LeftIndent, 1740);
  // The whitespace-only paragraph and the empty one at the end both count as blank, leaving four.
  rich.RemoveTrailingBlankParagraphs();
  ASSERT_EQ(rich.Paragraphs.size(), 4u);
  EXPECT_EQ(rich.Paragraphs.back().Text, QStringLiteral("four"));
  rich.SetFontForAll(QStringLiteral("宋体"), 11);
  // Only paragraph 3 takes the left indent 400; paragraph 2 keeps the default 1740 checked below.
  rich.SetIndents(3, 400, 100, 100);
  EXPECT_EQ(rich.Paragraphs[3].Para.LeftIndent, 400);
  EXPECT_EQ(rich.Paragraphs[2].Para.LeftIndent, 1740);
  EXPECT_EQ(rich.Paragraphs[0].Char.Size, 11);
}

}  // namespace
}  // namespace report
