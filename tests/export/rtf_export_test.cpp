// RTF export: the sample form as a document whose texts a reader finds in their cells.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/io/file_bytes.h"
#include "core/io/rosterpad_error.h"
#include "export/page_cells.h"
#include "export/page_export.h"
#include "export/rtf_export.h"
#include "report/model/local_path.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "support/office_reader.h"
#include "support/pdf_layout.h"
#include "support/sample_pages.h"

namespace report {
namespace {

// The text of an RTF document as a reader sees it: destinations (font and colour tables,
// information, pictures) skipped, \uN? decoded, \par, \line and \cell as line breaks, \row as an
// empty line. Fails the test on unbalanced braces. `bold`, when given, receives the text written
// while bold is on (\b on, \b0 and \plain off, a group restoring the state it started with), each
// paragraph ending in a line break.
QString RtfText(const QByteArray& rtf, QString* bold = nullptr) {
  QString text;
  std::vector<bool> skipping{false};
  std::vector<bool> boldOn{false};
  const auto put = [&](QChar c) {
    text += c;
    if (bold && boldOn.back()) *bold += c;
  };
  for (qsizetype i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '{') {
      bool skip = skipping.back();
      for (const char* d : {"{\\fonttbl", "{\\colortbl", "{\\info", "{\\pict", "{\\*"}) {
        if (rtf.mid(i, qsizetype(strlen(d))) == d) skip = true;
      }
      skipping.push_back(skip);
      boldOn.push_back(boldOn.back());
    } else if (c == '}') {
      skipping.pop_back();
      boldOn.pop_back();
      if (skipping.empty()) {
        ADD_FAILURE() << "unbalanced braces";
        return text;
      }
    } else if (c == '\\') {
      qsizetype j = i + 1;
      if (j < rtf.size() && !std::isalpha(static_cast<unsigned char>(rtf[j]))) {
        if (!skipping.back()) put(QLatin1Char(rtf[j]));
        i = j;
        continue;
      }
      while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
      const QByteArray word = rtf.mid(i + 1, j - i - 1);
      qsizetype k = j;
      if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) ++k;
      while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
      const bool hasNumber = k > j;
      const int number = rtf.mid(j, k - j).toInt();
      if (k < rtf.size() && rtf[k] == ' ') ++k;
      i = k - 1;
      if (skipping.back()) continue;
      if (word == "u") {
        put(QChar(static_cast<ushort>(static_cast<short>(number))));
        if (i + 1 < rtf.size() && rtf[i + 1] == '?') ++i;
      } else if (word == "par" || word == "line" || word == "cell" || word == "row") {
        put(QLatin1Char('\n'));
      } else if (word == "b") {
        boldOn.back() = !hasNumber || number != 0;
      } else if (word == "plain") {
        boldOn.back() = false;
      }
    } else if (c != '\r' && c != '\n' && !skipping.back()) {
      put(QLatin1Char(c));
    }
  }
  EXPECT_EQ(skipping.size(), 1u) << "unbalanced braces";
  return text;
}

TEST(RtfExport, SampleFormHoldsItsTextsPagesAndLayout) {
  const PreparedPages pages = report_test::SampleBothSides();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("form.rtf"));
  ExportRtf(pages, path);
  const QByteArray rtf = QByteArray::fromStdString(rp::ReadFileBytes(report::LocalPath(path)));
  ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
  for (char c : rtf) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "every character beyond ASCII is escaped";

  const QStringList cells = RtfText(rtf).split(QLatin1Char('\n'));
  for (const char* value : {"干部任免审批表", "陈思远", "1966.11", "(46岁)", "河北大学法律系法学专业", "周一诺",
                            "某公司职员", "家庭主要成员及重要社会关系"}) {
    const QString v = QString::fromUtf8(value);
    EXPECT_TRUE(cells.contains(v) || RtfText(rtf).remove(QLatin1Char('\n')).contains(v)) << value;
  }
  EXPECT_EQ(cells.count(QStringLiteral("(盖章)")), 2) << "texts inside a framed box stay in it";
  EXPECT_TRUE(cells.contains(QStringLiteral("1988.07--1989.07  某县城关镇人民政府办事员（第1段）")))
      << "each resume paragraph its own paragraph";
  // The name follows its label in the same row of the table.
  const qsizetype label = cells.indexOf(QStringLiteral("姓  名"));
  ASSERT_GE(label, 0);
  EXPECT_EQ(cells.value(label + 1), QStringLiteral("陈思远"));

  EXPECT_EQ(rtf.count("\\sect "), 1) << "two pages: one section break";
  EXPECT_EQ(rtf.count("\\pgwsxn11906\\pghsxn16838"), 2) << "A4 paper in twips";
  EXPECT_TRUE(rtf.contains("\\clvmgf")) << "views spanning several rows are merged cells";
  EXPECT_TRUE(rtf.contains("\\pngblip")) << "the photo";
  const QByteArray fontTable =
      rtf.mid(rtf.indexOf("{\\fonttbl"), rtf.indexOf("{\\colortbl") - rtf.indexOf("{\\fonttbl"));
  EXPECT_TRUE(fontTable.contains("\\u23435?\\u20307?"))
      << "the font 宋体 in the font table (as the family or its alternative)";
  EXPECT_TRUE(rtf.contains("\\fs36\\cf1\\b ")) << "the title's 24 px bold font is 18 pt";
}

// The numbers that follow each occurrence of the control word `word` (e.g. "\\trrh").
std::vector<int> ControlNumbers(const QByteArray& rtf, const QByteArray& word) {
  std::vector<int> numbers;
  for (qsizetype at = rtf.indexOf(word); at >= 0; at = rtf.indexOf(word, at + 1)) {
    qsizetype end = at + word.size();
    if (end < rtf.size() && rtf[end] == '-') ++end;
    while (end < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[end]))) ++end;
    numbers.push_back(rtf.mid(at + word.size(), end - at - word.size()).toInt());
  }
  return numbers;
}

TEST(RtfExport, BoldStaysInTheTitleRowsAreExactAndPagesHaveARightMargin) {
  const PreparedPages pages = report_test::SampleBothSides();
  const QByteArray rtf = RenderRtf(pages);
  QString bold;
  RtfText(rtf, &bold);
  QStringList boldTexts = bold.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  boldTexts.removeAll(QStringLiteral(" "));
  EXPECT_EQ(boldTexts, QStringList{QStringLiteral("干部任免审批表")}) << "only the title is bold";

  // Every row exactly its height (a negative \trrh), the rows of a page as high as its grid.
  ASSERT_EQ(rtf.count("\\sect "), 1);
  const qsizetype sectionBreak = rtf.indexOf("\\sect ");
  for (int page = 0; page < 2; ++page) {
    const QByteArray section = page == 0 ? rtf.left(sectionBreak) : rtf.mid(sectionBreak);
    const std::vector<int> heights = ControlNumbers(section, "\\trrh");
    ASSERT_FALSE(heights.empty());
    int total = 0;
    for (int h : heights) {
      EXPECT_LT(h, 0) << "an exact row height, so that the page's rows keep to the page";
      total -= h;
    }
    const PageGrid grid = BuildGrid(pages.Pages[static_cast<std::size_t>(page)]);
    EXPECT_NEAR(total, (grid.Ys.back() - grid.Ys.front()) * 1440 / 25.4, 1) << "page " << page;
  }

  const std::vector<int> rightMargins = ControlNumbers(rtf, "\\margrsxn");
  ASSERT_EQ(rightMargins.size(), 2u) << "one section per page";
  for (int m : rightMargins) EXPECT_GT(m, 200) << "the room right of the form, in twips";
}

TEST(RtfExport, AWordProcessorReadsEveryTextInItsPlace) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("form.rtf"));
  ExportRtf(report_test::SampleBothSides(), path);
  const QStringList converted =
      report_test::ConvertWithLibreOffice(path, QStringLiteral("txt:Text (encoded):UTF8"), dir.path());
  ASSERT_EQ(converted.size(), 1);
  QFile file(converted[0]);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  // Lines with their white space (the word processor's narrow spaces too) made single spaces.
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) line = line.simplified();
  QString joined = text;
  joined.remove(QLatin1Char('\n'));  // the label down the family table's side has a line per character
  for (const char* value : {"干部任免审批表", "陈思远", "1966.11", "河北大学法律系法学专业", "某市委组织部副部长",
                            "周一诺", "某公司职员", "家庭主要成员及重要社会关系", "全省优秀组织工作者"}) {
    EXPECT_TRUE(joined.contains(QString::fromUtf8(value))) << value << "\n" << text.toStdString();
  }
  EXPECT_TRUE(lines.contains(QStringLiteral("1988.07--1989.07 某县城关镇人民政府办事员（第1段）")))
      << "a resume paragraph is a paragraph of its own\n" << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("(盖章)")), 2) << text.toStdString();
}

// The full sample in a word processor (LibreOffice, converting to PDF) looks like the page as
// printed: the same pages, every word within 2 mm of its place in the printed PDF (so captions
// keep their lines and nothing wraps more), the photo inside its cell.
TEST(RtfExport, AWordProcessorLaysTheFormOutAsItIsPrinted) {
  struct Case {
    Paper paper;
    const char* name;
  };
  for (const Case& c : {Case{Paper::A4, "A4"}, Case{Paper::B5, "B5"}}) {
    SCOPED_TRACE(c.name);
    const PreparedPages pages = report_test::SampleBothSides(QStringLiteral("full_sample"), c.paper);
    ASSERT_EQ(pages.Pages.size(), 2u);
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("form.rtf"));
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    ExportRtf(pages, rtf);
    ExportPdf(pages, printed);
    const QStringList converted = report_test::ConvertWithLibreOffice(rtf, QStringLiteral("pdf"), dir.path());
    ASSERT_EQ(converted.size(), 1);
    EXPECT_EQ(report_test::PdfPageCount(converted[0]), 2) << "front and back, a page each";

    const std::vector<report_test::PdfWord> ours = report_test::PdfWords(printed);
    const std::vector<report_test::PdfWord> theirs = report_test::PdfWords(converted[0]);
    ASSERT_GT(ours.size(), 100u) << "pdftotext (poppler-utils) reads the printed PDF";
    // Captions (two-line ones too), values, the resume and the back page's texts.
    for (const char* text : {"姓", "出生年月", "工作单位及职务", "熟悉专业", "有何特长", "王建国", "1968.05",
                             "杭州市建设局技术员", "(盖章)", "称谓"}) {
      EXPECT_FALSE(report_test::Occurrences(ours, QString::fromUtf8(text)).empty()) << text;
    }
    const double largest = report_test::LargestOffsetMm(ours, theirs);
    EXPECT_LE(largest, 2.0) << "the word farthest from its place, mm";

    report_test::ExpectPhotoInItsCell(pages, converted[0]);
  }
}

TEST(RtfExport, WithoutPagesNothingIsWritten) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("none.rtf"));
  try {
    ExportRtf(PreparedPages{}, path);
    ADD_FAILURE() << "no error";
  } catch (const rp::FileError& e) {
    EXPECT_NE(std::string(e.what()).find(path.toStdString()), std::string::npos);
  }
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_THROW(ExportRtf(report_test::SampleBothSides(), dir.filePath(QStringLiteral("no/such/dir.rtf"))),
               rp::FileError);
}

}  // namespace
}  // namespace report
