// CSV export: rows of cells, quoting, encodings, and the sample form read back by a CSV parser.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/io/atomic_file_writer.h"
#include "core/io/file_bytes.h"
#include "core/io/gbk.h"
#include "core/io/rosterpad_error.h"
#include "export/csv_export.h"
#include "report/model/local_path.h"
#include "report/model/memo_view.h"
#include "support/csv_rows.h"
#include "support/sample_pages.h"

namespace report {
namespace {

using Row = QStringList;

std::vector<Row> ParseCsv(const QString& text) { return testsupport::ReadCsvRows(text); }

struct MemoSpec {
  double left, top;
  const char* text;
};

PreparedPages PageOf(const std::vector<MemoSpec>& memos) {
  PreparedPages pages;
  pages.Pages.emplace_back();
  for (const MemoSpec& m : memos) {
    auto memo = std::make_shared<MemoView>();
    memo->Text = QString::fromUtf8(m.text);
    pages.Pages.back().Views.push_back({memo, QRectF(m.left, m.top, 10, 5)});
  }
  return pages;
}

TEST(CsvExport, RowsByTopEdgeCellsByLeftEdgeQuotesOnlyWhereNeeded) {
  const PreparedPages pages = PageOf({
      {50, 20, "second row, right"},  // a comma: quoted
      {10, 10.05, "b"},               // top within the tolerance of 10: same row as "a"
      {5, 10, "a"},
      {10, 20, "say \"hi\""},          // quotes doubled
      {90, 10, "two\r\nlines\rand\nmore"},  // breaks become one space each
      {30, 20, ""},
      {70, 20, "tab\there"},           // control characters removed
  });
  const QByteArray csv = RenderCsv(pages, CsvEncoding::Utf8);
  EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
  EXPECT_EQ(csv.mid(3), QByteArray("a,b,two lines and more\r\n"
                                   "\"say \"\"hi\"\"\",,\"second row, right\",tabhere\r\n"));
  const std::vector<Row> rows = ParseCsv(QString::fromUtf8(csv.mid(3)));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][0], QStringLiteral("say \"hi\""));
  EXPECT_EQ(rows[1][2], QStringLiteral("second row, right"));
}

// A cell below another of the same width with no line between them belongs to the upper one's box
// (the age under the birth date) and joins its cell; stacked cells with a line between them (the
// rows of a table), or of another width, stay rows of their own.
TEST(CsvExport, CellsOfOneOpenBoxShareACell) {
  struct Stacked {
    double left, top, width;
    int frame;
    const char* text;
  };
  const Stacked views[] = {
      {10, 10, 20, Frame::Left | Frame::Top | Frame::Right, "1966.05"},       // open below
      {10, 15, 20, Frame::Left | Frame::Right | Frame::Bottom, "(58岁)"},     // open above: joins
      {40, 10, 20, Frame::Left | Frame::Top | Frame::Right, "甲"},            // open below,
      {40, 15, 20, Frame::All, "乙"},                                          // but a line above: apart
      {70, 10, 20, Frame::All, "妻子"},                                        // table rows: apart
      {70, 15, 20, Frame::All, "女儿"},
      {100, 10, 20, 0, "上"},                                                  // no frame at all, but
      {100, 15, 15, 0, "窄"},                                                  // narrower: apart
      {130, 10, 20, 0, "一"},                                                  // a chain of three
      {130, 15, 20, 0, ""},
      {130, 20, 20, 0, "三"},
  };
  PreparedPages pages;
  pages.Pages.emplace_back();
  for (const Stacked& v : views) {
    auto memo = std::make_shared<MemoView>();
    memo->Text = QString::fromUtf8(v.text);
    memo->Border.Typ = v.frame;
    pages.Pages.back().Views.push_back({memo, QRectF(v.left, v.top, v.width, 5)});
  }
  const QByteArray csv = RenderCsv(pages, CsvEncoding::Utf8);
  EXPECT_EQ(QString::fromUtf8(csv.mid(3)), QStringLiteral("1966.05 (58岁),甲,妻子,上,一 三\r\n"
                                                          "乙,女儿,窄\r\n"));
}

TEST(CsvExport, SampleFormReadBackInBothEncodings) {
  const PreparedPages pages = report_test::SampleBothSides();
  ASSERT_EQ(pages.Count(), 2);
  QTemporaryDir dir;
  const QString utf8Path = dir.filePath(QStringLiteral("form.csv")), gbkPath = dir.filePath(QStringLiteral("gbk.csv"));
  ExportCsv(pages, utf8Path, CsvEncoding::Utf8);
  ExportCsv(pages, gbkPath, CsvEncoding::Gbk);
  const QByteArray utf8 = QByteArray::fromStdString(rp::ReadFileBytes(report::LocalPath(utf8Path)));
  const QByteArray gbk = QByteArray::fromStdString(rp::ReadFileBytes(report::LocalPath(gbkPath)));
  ASSERT_TRUE(utf8.startsWith("\xEF\xBB\xBF"));
  EXPECT_EQ(QByteArray::fromStdString(rp::Utf8(gbk.toStdString())), utf8.mid(3)) << "same text, other encoding";

  const std::vector<Row> rows = ParseCsv(QString::fromUtf8(utf8.mid(3)));
  auto findRow = [&rows](const QString& first) -> const Row* {
    for (const Row& row : rows)
      if (!row.empty() && row[0] == first) return &row;
    return nullptr;
  };
  const Row* nameRow = findRow(QStringLiteral("姓  名"));
  ASSERT_NE(nameRow, nullptr);
  EXPECT_EQ(*nameRow, (Row{QStringLiteral("姓  名"), QStringLiteral("陈思远"), QStringLiteral("性  别"),
                           QStringLiteral("女"), QStringLiteral("出生年月 (    岁)"), QStringLiteral("1966.11 (46岁)")}))
      << "the age printed under the birth date stays in its cell";
  const Row* family = findRow(QStringLiteral("女儿"));
  ASSERT_NE(family, nullptr) << "a family row of the back page";
  EXPECT_EQ(*family, (Row{QStringLiteral("女儿"), QStringLiteral("周一诺"), QStringLiteral("19"),
                          QStringLiteral("群众"), QStringLiteral("某公司职员")}));
  EXPECT_NE(findRow(QStringLiteral("干部任免审批表")), nullptr);
  EXPECT_LT(nameRow, family) << "the front page comes first";
}

TEST(CsvExport, FailuresNameTheFileAndLeaveNoFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.csv"));
  // A character GBK cannot hold.
  try {
    ExportCsv(PageOf({{0, 0, "表情😀"}}), path, CsvEncoding::Gbk);
    ADD_FAILURE() << "no error";
  } catch (const rp::FileError& e) {
    EXPECT_NE(std::string(e.what()).find("😀"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(path.toStdString()), std::string::npos) << e.what();
  }
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_THROW(ExportCsv(PreparedPages{}, path, CsvEncoding::Utf8), rp::FileError);
  EXPECT_FALSE(QFile::exists(path));
  rp::SetAtomicWriteFailureForTesting(rp::AtomicWriteStage::Write);
  EXPECT_THROW(ExportCsv(PageOf({{0, 0, "x"}}), path, CsvEncoding::Utf8), rp::FileError);
  rp::SetAtomicWriteFailureForTesting(rp::AtomicWriteStage::None);
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace report
