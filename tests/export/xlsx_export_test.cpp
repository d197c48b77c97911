// Spreadsheet export: the sample form's workbook unzipped and its sheets read.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>
#include <vector>

#include "core/io/rosterpad_error.h"
#include "export/line_fit.h"
#include "export/page_cells.h"
#include "export/page_export.h"
#include "export/sheet_lines.h"
#include "export/sheet_rows.h"
#include "export/xlsx_export.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "support/office_reader.h"
#include "support/pdf_layout.h"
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
  EXPECT_TRUE(back.xml.contains(QStringLiteral("fitToPage=\"1\""))) << "one printed page per sheet";
  const QString styles = Member(path, "xl/styles.xml");
  EXPECT_TRUE(styles.contains(QStringLiteral("<left style=\"thin\">"))) << "frames as borders";
  EXPECT_TRUE(styles.contains(QStringLiteral("horizontal=\"center\"")));
  EXPECT_TRUE(styles.contains(QStringLiteral("wrapText=\"1\"")));
  EXPECT_TRUE(styles.contains(DrawnFamily(QStringLiteral("宋体")))) << "the family the page draws 宋体 in";
}

// Rows high enough for the lines of texts of several lines at a spreadsheet's line height, so
// that a two-line caption shows both lines: the rows a memo of several lines spans hold at least
// its lines (each line of its text, wrapped lines not counted) at SheetLineHeight each;
// no row is lower than on the page. Rows are whole pixels (0.75 pt), their edges rounded: a row
// may lose up to a pixel to that rounding.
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
    const PageGrid grid = SheetGrid(pages.Pages[static_cast<std::size_t>(page)]);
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
      EXPECT_GE(height + 0.76, static_cast<double>(lines) * SheetLineHeight(memo.Font)) << item.Text.toStdString();
    }
    if (page == 0) {
      EXPECT_GT(twoLineTexts, 3) << "two-line captions such as 出生年月 (岁)";
    }
    double total = 0;
    for (const auto& [r, h] : heights) {
      EXPECT_NEAR(h / 0.75, std::round(h / 0.75), 1e-6) << "row " << r << " of whole pixels";
      total += h;
    }
    EXPECT_NEAR(total, (grid.Ys.back() - grid.Ys.front()) * 72 / 25.4, 0.76) << "the rows as high as the page's";
    for (int r = 0; r < grid.Rows(); ++r) {
      EXPECT_GE(heights[r] + 0.76,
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
    const QString csvPath =
        dir.filePath(QStringLiteral("converted/form-") + QString::fromUtf8(s.sheet) + QStringLiteral(".csv"));
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << csvPath.toStdString();
    const QString text = QString::fromUtf8(csv.readAll());
    for (const char* value : s.texts) EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << s.sheet << ": " << value;
  }
}

// The left edge (pt) of the first word of `words` that holds `text`, or a negative value.
double LeftOfWordWith(const std::vector<report_test::PdfWord>& words, const QString& text) {
  for (const report_test::PdfWord& w : words)
    if (w.Text.contains(text)) return w.Box.left();
  return -1;
}

// The full sample in a spreadsheet (LibreOffice, converting to PDF) looks like the page as
// printed: a page per sheet, every word within 1 mm of its place in the printed PDF (so captions
// keep their lines, texts inside framed boxes their place and nothing wraps more), the resume's
// wrapped lines under the text of their entry rather than under its dates, the photo inside its
// cell.
TEST(XlsxExport, ASpreadsheetLaysTheFormOutAsItIsPrinted) {
  struct Case {
    const char* fixture;
    Paper paper;
    std::vector<const char*> values;  // some of the form's values
    const char* entry;                // a resume entry the page wraps, its dates (none: no check)
    const char* dates;
  };
  const Case cases[] = {
      {"full_sample",
       Paper::A4,
       {"王建国", "1968.05", "杭州市建设局技术员"},
       "杭州市建设局规划处处长",
       "2001.06--2008.12"},
      {"full_sample",
       Paper::B5,
       {"王建国", "1968.05", "杭州市建设局技术员"},
       "杭州市建设局规划处处长",
       "2001.06--2008.12"},
      {"render_sample", Paper::A4, {"陈思远", "1966.11", "某县城关镇人民政府办事员"}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + (c.paper == Paper::A4 ? " A4" : " B5"));
    const PreparedPages pages = report_test::SampleBothSides(QString::fromUtf8(c.fixture), c.paper);
    ASSERT_EQ(pages.Pages.size(), 2u);
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("form.xlsx"));
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    ExportXlsx(pages, xlsx);
    ExportPdf(pages, printed);
    const QStringList converted = report_test::ConvertWithLibreOffice(xlsx, QStringLiteral("pdf"), dir.path());
    ASSERT_EQ(converted.size(), 1);
    EXPECT_EQ(report_test::PdfPageCount(converted[0]), 2) << "front and back, a page each";

    const std::vector<report_test::PdfWord> ours = report_test::PdfWords(printed);
    const std::vector<report_test::PdfWord> theirs = report_test::PdfWords(converted[0]);
    ASSERT_GT(ours.size(), 100u) << "pdftotext (poppler-utils) reads the printed PDF";
    std::vector<const char*> texts = {"姓", "出生年月", "工作单位及职务", "熟悉专业", "有何特长", "(盖章)", "称谓"};
    texts.insert(texts.end(), c.values.begin(), c.values.end());
    for (const char* text : texts) {
      EXPECT_FALSE(report_test::Occurrences(ours, QString::fromUtf8(text)).empty()) << text;
    }
    QString farthest;
    const double largest = report_test::LargestOffsetMm(ours, theirs, &farthest);
    EXPECT_LE(largest, 1.0) << "the word farthest from its place, mm: " << farthest.toStdString();

    // The resume's hanging indent: the line onto which the page wraps an entry starts under the
    // entry's text in the spreadsheet too, not under its dates.
    if (c.entry) {
      const QString entry = QString::fromUtf8(c.entry);
      const auto first = std::find_if(ours.begin(), ours.end(), [&](const auto& w) { return w.Text.contains(entry); });
      ASSERT_NE(first, ours.end());
      const auto wrappedLine = std::find_if(ours.begin(), ours.end(), [&](const auto& w) {
        const double down = w.Box.center().y() - first->Box.center().y();
        return w.Page == first->Page && down > 0.5 * first->Box.height() && down < 1.5 * first->Box.height() &&
               std::fabs(w.Box.left() - first->Box.left()) < 3 * 72 / 25.4;
      });
      ASSERT_NE(wrappedLine, ours.end()) << "the entry wraps on the page";
      const double date = LeftOfWordWith(theirs, QString::fromUtf8(c.dates));
      const double text = LeftOfWordWith(theirs, entry);
      const double wrapped = LeftOfWordWith(theirs, report_test::FirstRun(wrappedLine->Text));
      ASSERT_GE(date, 0);
      ASSERT_GE(text, 0);
      ASSERT_GE(wrapped, 0) << wrappedLine->Text.toStdString();
      EXPECT_NEAR(wrapped, text, 2 * 72 / 25.4) << "under the text, not at " << wrapped << " pt; the dates at " << date;
    }

    report_test::ExpectPhotoInItsCell(pages, converted[0]);
  }
}

// The photo stays in its cell where a row it spans is raised for a text of more lines than the
// page gives it: LibreOffice draws it at its cell's top left at its size, inside the cell, which
// is as much higher as its rows were raised.
TEST(XlsxExport, ThePhotoStaysInItsCellWhenItsRowsAreRaised) {
  PreparedPages pages = report_test::SampleBothSides(QStringLiteral("full_sample"), Paper::A4);
  QRectF cell;
  for (const PreparedView& view : pages.Pages[0].Views) {
    if (view.Object->Kind() == ObjectKind::Picture) cell = view.Rect;
  }
  ASSERT_TRUE(cell.isValid());
  int captions = 0;
  for (PreparedView& view : pages.Pages[0].Views) {
    if (view.Object->Kind() != ObjectKind::Memo || view.Rect.top() > cell.bottom() ||
        !static_cast<const MemoView&>(*view.Object).Text.startsWith(QStringLiteral("出生年月")))
      continue;
    std::unique_ptr<ReportObject> copy = view.Object->Clone();  // the caption beside the photo, in four lines
    static_cast<MemoView&>(*copy).Text = QStringLiteral("出生年月\r\n(    岁)\r\n第三行\r\n第四行");
    view.Object = std::move(copy);
    ++captions;
  }
  ASSERT_EQ(captions, 1);
  const PageGrid grid = SheetGrid(pages.Pages[0]);
  const std::vector<double> heights = SheetRowHeights(grid);
  double cellHeightMm = 0;
  for (const GridItem& item : grid.Items) {
    if (item.Object->Kind() != ObjectKind::Picture) continue;
    for (int r = item.Row0; r < item.Row1; ++r) cellHeightMm += heights[static_cast<std::size_t>(r)] * 25.4 / 72;
  }
  ASSERT_GT(cellHeightMm, cell.height() + 2) << "a row the photo spans is raised";

  QTemporaryDir dir;
  const QString xlsx = dir.filePath(QStringLiteral("form.xlsx"));
  ExportXlsx(pages, xlsx);
  const QStringList converted = report_test::ConvertWithLibreOffice(xlsx, QStringLiteral("pdf"), dir.path());
  ASSERT_EQ(converted.size(), 1);
  EXPECT_EQ(report_test::PdfPageCount(converted[0]), 2) << "the raised rows still on the page";
  const auto images = report_test::PdfImages(converted[0]);
  ASSERT_EQ(images.size(), 1u);
  const QRectF photo(images[0].second.topLeft() * 25.4 / 72, images[0].second.size() * 25.4 / 72);
  const QRectF raisedCell(cell.topLeft(), QSizeF(cell.width(), cellHeightMm));
  EXPECT_TRUE(raisedCell.adjusted(-0.5, -0.5, 0.5, 0.5).contains(photo))
      << "photo at " << photo.x() << "," << photo.y() << " " << photo.width() << "x" << photo.height()
      << " mm, its cell at " << cell.x() << "," << cell.y() << " " << cell.width() << "x" << cellHeightMm;
  EXPECT_GT(photo.width() * photo.height(), 0.8 * cell.width() * cell.height()) << "at its size on the page";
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
