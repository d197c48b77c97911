// Saving an edit as the changes to the template file: what the edit did not touch keeps its bytes,
// what a fill put into the report in memory never reaches the file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "report/fr3/template_changes.h"
#include "report/fr3/template_reader.h"
#include "report/model/band.h"
#include "report/model/memo_view.h"
#include "report/model/report_page.h"
#include "report/model/rich_view.h"
#include "support/shared_samples.h"

namespace report {
namespace {

QByteArray Bytes(const QString& path) {
  QFile file(path);
  // An unreadable file yields an empty array, which is why the callers assert that the bytes are
  // not empty.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines of `a` and `b` that differ, as "-old" / "+new", when both have the same number of lines.
QStringList ChangedLines(const QByteArray& a, const QByteArray& b) {
  // Splitting on LF alone leaves a CR at the end of each CRLF line, so lines are compared with
  // their line ending.
  const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
  QStringList out;
  // Differing line counts give one message instead of pairs, so a check that expects two entries
  // fails and prints it.
  if (la.size() != lb.size()) return {QStringLiteral("line counts %1 and %2").arg(la.size()).arg(lb.size())};
  for (qsizetype i = 0; i < la.size(); ++i) {
    // Each differing line adds two entries, the old line after a minus and the new after a plus,
    // so one changed line gives a list of size 2.
    if (la[i] != lb[i])
      out << QStringLiteral("-") + QString::fromUtf8(la[i]) << QStringLiteral("+") + QString::fromUtf8(lb[i]);
  }
  return out;
}

MemoView& Memo(Report& r, const char* name) {
  // The lookup result is dereferenced unchecked, so the name must exist in the report.
  return ObjectCast<MemoView>(*r.FindObject(QString::fromLatin1(name)));
}

QString ProgramTemplate(const char* name) {
  // The macro is a string literal, so it joins the following literal at compile time.
  return QStringLiteral(ROSTERPAD_SOURCE_DIR "/templates/") + QString::fromLatin1(name);
}

TEST(TemplateChanges, WithoutChangesEveryTemplateComesBackByteForByte) {
  QStringList paths;
  for (const char* name : {"sample_form.fr3", "gbk_claims_utf8.fr3", "no_data_page.fr3", "kept_attributes.fr3"}) {
    paths << QStringLiteral(ROSTERPAD_FIXTURES_DIR "/templates/") + QString::fromLatin1(name);
  }
  const QDir templates(QStringLiteral(ROSTERPAD_SOURCE_DIR "/templates"));
  // Every RMSPB*.fr3 shipped in the source templates folder is added, so a new template of that
  // pattern is tested without editing this list.
  for (const QString& name : templates.entryList({QStringLiteral("RMSPB*.fr3")}, QDir::Files)) {
    paths << templates.filePath(name);
  }
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    const QByteArray original = Bytes(path);
    ASSERT_FALSE(original.isEmpty());
    const Report read = ReadTemplate(original, path);
    // With the same report passed as before and after, there is no change to write, so the output
    // must equal the input bytes exactly.
    EXPECT_EQ(WriteTemplateChanges(original, read, read), original);
  }
}

TEST(TemplateChanges, TheKitsSampleComesBackByteForByteAndOneEditChangesOneLine) {
  ROSTERPAD_SKIP_UNLESS_PRESENT(ROSTERPAD_KIT_SAMPLE);
  const QByteArray original = Bytes(QStringLiteral(ROSTERPAD_KIT_SAMPLE));
  const Report before = ReadTemplate(original, QStringLiteral("kit"));
  EXPECT_EQ(WriteTemplateChanges(original, before, before), original);
  Report edited = before;
  ReportObject* memo = nullptr;
  // Pages hold bands and bands hold views, so three levels reach the first memo in page order.
  for (const auto& page : edited.Pages) {
    for (const auto& band : page->Children) {
      for (const auto& view : band->Children) {
        if (!memo && view->Kind() == ObjectKind::Memo) memo = view.get();
      }
    }
  }
  ASSERT_NE(memo, nullptr);
  // Moving the memo changes its position attribute, which lies on the memo's own element line.
  memo->Left += 10;
  const QStringList changed = ChangedLines(original, WriteTemplateChanges(original, before, edited));
  ASSERT_EQ(changed.size(), 2) << changed.join(QLatin1Char('\n')).toStdString();
  // The second entry is the new line, which must belong to the moved memo.
  EXPECT_TRUE(changed[1].contains(QStringLiteral("Name=\"%1\"").arg(memo->Name))) << changed[1].toStdString();
}

// The fill's values (texts, a font size, margins, a rich text's paragraphs) are in the report
// before and after the edit; only the edited attribute reaches the file, in its place.
TEST(TemplateChanges, WhatAFillPutInStaysOutAndOnlyTheEditedAttributeChanges) {
  const QString path = ProgramTemplate("RMSPBA_A4.fr3");
  const QByteArray original = Bytes(path);
  Report filled = ReadTemplate(original, path);
  Memo(filled, "frxDBDatasetMainA0101").Text = QStringLiteral("陈思远");
  Memo(filled, "frxDBDatasetMainA0101").Font.Size = 9.75;  // -13 px
  // Pages.at(1) is the first page after the data page; the cast relies on it being a ReportPage.
  ReportPage& page = static_cast<ReportPage&>(*filled.Pages.at(1));
  page.LeftMargin = 25;
  page.TopMargin = 30;
  for (const auto& page_ : filled.Pages) {
    for (const auto& band : page_->Children) {
      for (const auto& view : band->Children) {
        if (view->Kind() == ObjectKind::Rich) static_cast<RichView&>(*view).AddText(QStringLiteral("1990.09 起 工作"));
      }
    }
  }
  // The snapshot is taken after the fill, so the filled values count as unchanged; writing with no
  // difference between before and filled must give back the original bytes, proving none of the
  // fill reached the file.
  const Report before = filled;
  EXPECT_EQ(WriteTemplateChanges(original, before, filled), original);

  // This edit is the only difference between before and filled.
  Memo(filled, "MemoCSNY").Font.Bold = true;
  const QByteArray written = WriteTemplateChanges(original, before, filled);
  const QStringList changed = ChangedLines(original, written);
  ASSERT_EQ(changed.size(), 2) << changed.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(changed[1].contains(QStringLiteral("Name=\"MemoCSNY\""))) << changed[1].toStdString();
  // The expected new line is the old line without its leading minus, with the 14 characters of
  // Font.Style="0" replaced by Font.Style="1"; any other difference on the line makes the
  // comparison fail.
  QString expected = changed[0].mid(1);
  const qsizetype style = expected.indexOf(QStringLiteral("Font.Style=\"0\""));
  ASSERT_GE(style, 0) << expected.toStdString();
  expected.replace(style, 14, QStringLiteral("Font.Style=\"1\""));
  EXPECT_EQ(changed[1].mid(1), expected) << "only the style, in its place";
  // The name put in by the fill appears nowhere in the written bytes.
  EXPECT_FALSE(written.contains("陈思远"));
}

// Objects the edit inserted, deleted and moved in the drawing order; attributes added and removed.
TEST(TemplateChanges, InsertedDeletedAndReorderedObjects) {
  const QString path = QStringLiteral(ROSTERPAD_FIXTURES_DIR "/templates/kept_attributes.fr3");
  const QByteArray original = Bytes(path);
  const Report before = ReadTemplate(original, path);
  Report edited = before;
  ReportObject* memo = edited.FindObject(QStringLiteral("Memo1"));
  ASSERT_NE(memo, nullptr);
  ReportObject* holder = nullptr;
  for (const auto& page : edited.Pages) {
    for (const auto& child : page->Children) {
      for (const auto& view : child->Children) {
        // holder is the band, a direct child of a page, that holds Memo1 among its views.
        if (view.get() == memo) holder = child.get();
      }
    }
  }
  ASSERT_NE(holder, nullptr);
  std::unique_ptr<ReportObject> copy = memo->Clone();
  copy->Name = QStringLiteral("Memo9");
  // With no raw attributes the clone is written from schema attributes only, so nothing of Memo1's
  // kept data binding goes with it.
  copy->RawAttributes.clear();
  // Inserting at the front of the band's children puts the new memo first in drawing order, and so
  // first in the file.
  holder->Children.insert(holder->Children.begin(), std::move(copy));
  const QByteArray written = WriteTemplateChanges(original, before, edited);
  const Report back = ReadTemplate(written, path);
  // Reading the written bytes back gives exactly the edited report, new object included.
  EXPECT_TRUE(back == edited);
  EXPECT_LT(written.indexOf("Name=\"Memo9\""), written.indexOf("Name=\"Memo1\"")) << "the new one first";

  // Deleted again, and the old one's data binding taken away: the file comes back without both.
  holder->Children.erase(holder->Children.begin());
  // Dropping Memo1's kept attributes removes its DataField and the rest from the written element.
  memo->RawAttributes.clear();
  const QByteArray again = WriteTemplateChanges(original, before, edited);
  EXPECT_TRUE(ReadTemplate(again, path) == edited);
  EXPECT_FALSE(again.contains("DataField=\"XM\""));
  EXPECT_FALSE(again.contains("Memo9"));
  const QStringList changed = ChangedLines(original, again);
  // Two entries mean one line of the original differs: Memo1's element line without its kept
  // attributes; the inserted and deleted Memo9 leaves no trace.
  EXPECT_EQ(changed.size(), 2) << changed.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace report
