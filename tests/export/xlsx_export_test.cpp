// Spreadsheet export: the sample form's workbook unzipped and its sheets read.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>
#include <vector>

#include "core/io/rosterpad_error.h"
#include "export/page_cells.h"
#include "export/sheet_rows.h"
#include "export/xlsx_export.h"
#include "report/model/memo_view.h"
#include "support/office_reader.h"
#include "support/sample_pages.h"

namespace report {
namespace {

QString Unescape(QString s) {
  s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return s;
}

// One member of the workbook, read with unzip.
QString Member(const QString& xlsx, const char* member) {
  return QString::fromUtf8(
      report_test::RunTool(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QString::fromLatin1(member)}));
}

struct Sheet {
  std::map<QString, QString> textAt;  // cell reference -> its text
  QStringList merged;                 // merged ranges, e.g. "B2:C3"
  QString xml;
};

Sheet ReadSheet(const QString& xlsx, const char* member) {
  QStringList strings;
  static const QRegularExpression si(QStringLiteral("<si><t[^>]*>([^<]*)</t></si>"));
  for (const auto& m : si.globalMatch(Member(xlsx, "xl/sharedStrings.xml"))) strings << Unescape(m.captured(1));
  Sheet sheet;
  sheet.xml = Member(xlsx, member);
  static const QRegularExpression cell(QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"[^>]*t=\"s\"[^>]*><v>([0-9]+)</v></c>"));
  for (const auto& m : cell.globalMatch(sheet.xml)) sheet.textAt[m.captured(1)] = strings.value(m.captured(2).toInt());
  static const QRegularExpression merge(QStringLiteral("<mergeCell ref=\"([A-Z0-9:]+)\"/>"));
  for (const auto& m : merge.globalMatch(sheet.xml)) sheet.merged << m.captured(1);
  EXPECT_FALSE(strings.isEmpty()) << "no shared strings read";
  EXPECT_FALSE(sheet.textAt.empty()) << member << ": no text cells read";
  EXPECT_FALSE(sheet.merged.isEmpty()) << member << ": no merged cells read";
  return sheet;
}

QString CellOf(const Sheet& sheet, const QString& text) {
  for (const auto& [ref, t] : sheet.textAt)
    if (t == text) return ref;
  return QString();
}

bool StartsMerge(const Sheet& sheet, const QString& ref) {
  for (const QString& range : sheet.merged)
    if (range.startsWith(ref + QLatin1Char(':'))) return true;
  return false;
}

TEST(XlsxExport, SampleFormHasOneSheetPerPageWithTextsInMergedCells) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("form.xlsx"));
  ExportXlsx(report_test::SampleBothSides(), path);
  const QString workbook = Member(path, "xl/workbook.xml");
  EXPECT_TRUE(workbook.contains(QStringLiteral("name=\"第1页\""))) << workbook.toStdString();
  EXPECT_TRUE(workbook.contains(QStringLiteral("name=\"第2页\"")));

  const Sheet front = ReadSheet(path, "xl/worksheets/sheet1.xml");
  for (const char* value : {"干部任免审批表", "陈思远", "某市委组织部副部长", "河北大学法律系法学专业\n河北大学"}) {
    const QString ref = CellOf(front, QString::fromUtf8(value));
    ASSERT_FALSE(ref.isEmpty()) << value;
    EXPECT_TRUE(StartsMerge(front, ref)) << value << " at " << ref.toStdString();
  }
  EXPECT_FALSE(CellOf(front, QStringLiteral("1966.11")).isEmpty()) << "a view of one grid cell";
  EXPECT_FALSE(CellOf(front, QStringLiteral("出生年月\n(    岁)")).isEmpty()) << "line breaks kept in the cell";
  // The title row is 34.0158 px = 9 mm high: 25.51 pt.
  static const QRegularExpression firstRow(QStringLiteral("<row r=\"1\"[^>]* ht=\"([0-9.]+)\""));
  const auto m = firstRow.match(front.xml);
  ASSERT_TRUE(m.hasMatch());
  EXPECT_NEAR(m.captured(1).toDouble(), 9 * 72 / 25.4, 0.05);
  EXPECT_TRUE(front.xml.contains(QStringLiteral("<drawing "))) << "the photo";

  const Sheet back = ReadSheet(path, "xl/worksheets/sheet2.xml");
  EXPECT_FALSE(CellOf(back, QStringLiteral("周一诺")).isEmpty());
  const QString seal = CellOf(back, QStringLiteral("(盖章)"));
  EXPECT_TRUE(StartsMerge(back, seal)) << "a text inside a framed box takes the box's merged cell";
  EXPECT_TRUE(back.xml.contains(QStringLiteral("fitToPage=\"1\"")))
      << "one printed page per sheet";
  const QString styles = Member(path, "xl/styles.xml");
  EXPECT_TRUE(styles.contains(QStringLiteral("<left style=\"thin\">"))) << "frames as borders";
  EXPECT_TRUE(styles.contains(QStringLiteral("horizontal=\"center\"")));
  EXPECT_TRUE(styles.contains(QStringLiteral("wrapText=\"1\"")));
  EXPECT_TRUE(styles.contains(QStringLiteral("宋体")));
}

// Rows high enough for the lines of texts of several lines at a spreadsheet's line height, so
// that a two-line caption shows both lines: the rows a memo of several lines spans hold at least
// its lines (each line of its text, wrapped lines not counted) at kSheetLineFactor times its size;
// no row is lower than on the page.
TEST(XlsxExport, RowsHoldTheLinesOfTheirTexts) {
  const PreparedPages pages = report_test::SampleBothSides();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("form.xlsx"));
  ExportXlsx(pages, path);
  for (int page = 0; page < 2; ++page) {
    SCOPED_TRACE(page);
    const QString xml = Member(path, page == 0 ? "xl/worksheets/sheet1.xml" : "xl/worksheets/sheet2.xml");
    std::map<int, double> heights;  // row from 0 -> pt
    static const QRegularExpression row(QStringLiteral("<row r=\"([0-9]+)\"[^>]* ht=\"([0-9.]+)\""));
    for (const auto& m : row.globalMatch(xml)) heights[m.captured(1).toInt() - 1] = m.captured(2).toDouble();
    const PageGrid grid = BuildGrid(pages.Pages[static_cast<std::size_t>(page)]);
    ASSERT_EQ(heights.size(), static_cast<std::size_t>(grid.Rows()));
    int twoLineTexts = 0;
    for (const GridItem& item : grid.Items) {
      if (item.TextObject->Kind() != ObjectKind::Memo || item.Text.isEmpty()) continue;
      const auto& memo = static_cast<const MemoView&>(*item.TextObject);
      const auto lines = item.Text.count(QStringLiteral("\r\n")) + 1;
      if (lines < 2) continue;
      if (lines == 2) ++twoLineTexts;
      double height = 0;
      for (int r = item.Row0; r < item.Row1; ++r) height += heights[r];
      EXPECT_GE(height + 0.01, static_cast<double>(lines) * memo.Font.Size * kSheetLineFactor)
          << item.Text.toStdString();
    }
    if (page == 0) {
      EXPECT_GT(twoLineTexts, 3) << "two-line captions such as 出生年月 (岁)";
    }
    for (int r = 0; r < grid.Rows(); ++r) {
      EXPECT_GE(heights[r] + 0.01,
                (grid.Ys[static_cast<std::size_t>(r + 1)] - grid.Ys[static_cast<std::size_t>(r)]) * 72 / 25.4)
          << "row " << r << " at least its height on the page";
    }
  }
}

TEST(XlsxExport, ASpreadsheetReadsEachPageAsASheetWithItsTexts) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("form.xlsx"));
  ExportXlsx(report_test::SampleBothSides(), path);
  // Every sheet to a CSV file of its own (UTF-8, comma, double quote; the last token: all sheets).
  const QStringList converted = report_test::ConvertWithLibreOffice(
      path, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"),
      dir.path());
  ASSERT_EQ(converted.size(), 2) << converted.join(QLatin1Char(' ')).toStdString();
  const struct {
    const char* sheet;
    std::vector<const char*> texts;
  } kSheets[] = {
      {"第1页", {"干部任免审批表", "陈思远", "1966.11", "某市委组织部副部长", "河北大学法律系法学专业\n河北大学"}},
      {"第2页", {"周一诺", "某公司职员", "(盖章)", "全省优秀组织工作者"}},
  };
  for (const auto& s : kSheets) {
    const QString csvPath = dir.filePath(QStringLiteral("converted/form-") + QString::fromUtf8(s.sheet) + QStringLiteral(".csv"));
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << csvPath.toStdString();
    const QString text = QString::fromUtf8(csv.readAll());
    for (const char* value : s.texts) EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << s.sheet << ": " << value;
  }
}

TEST(XlsxExport, FailuresNameTheFileAndLeaveNoFile) {
  QTemporaryDir dir;
  const QString none = dir.filePath(QStringLiteral("none.xlsx"));
  EXPECT_THROW(ExportXlsx(PreparedPages{}, none), rp::FileError);
  EXPECT_FALSE(QFile::exists(none));
  const QString missingDir = dir.filePath(QStringLiteral("missing/form.xlsx"));
  try {
    ExportXlsx(report_test::SampleBothSides(), missingDir);
    ADD_FAILURE() << "no error";
  } catch (const rp::FileError& e) {
    EXPECT_NE(std::string(e.what()).find(missingDir.toStdString()), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace report
