// Building pages and drawing them: positions, snapshots, PDF text, PNG pixels.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QAbstractTextDocumentLayout>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <map>

#include "core/io/gbk.h"
#include "core/io/rosterpad_error.h"
#include "export/page_export.h"
#include "form/fill/set_memo_text.h"
#include "report/fr3/template_reader.h"
#include "report/model/memo_view.h"
#include "report/model/rich_view.h"
#include "report/render/prepared_pages.h"
#include "report/render/rich_text_layout.h"
#include "support/pdf_checks.h"
#include "support/shared_samples.h"

namespace report {
namespace {

// Each test reads its own Report, either the sample form or XML written inline, and builds pages
// from it. Some tests then check where views land in millimetres, and that built pages stay as
// they were when the report is edited afterwards. Others draw the pages to PDF and read the text
// back, draw them to images and sample pixels at millimetre positions, or count rich-text lines
// and compare them with the lines of the document that draws them. The only state the tests share
// is the path of the sample form.
const QString kSampleForm = QStringLiteral(ROSTERPAD_FIXTURES_DIR "/templates/sample_form.fr3");

// The PDF is written to a temporary file because the checks and pdftotext take a path. The test
// fails if qpdf reports any problem or a font is not embedded as a subset. The text is pdftotext's
// standard output, which it writes because the output file is given as "-", and the process gets
// up to 60 seconds.
QString PdfText(const QByteArray& pdf) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("x.pdf"));
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(pdf);
  f.close();
  EXPECT_EQ(testsupport::QpdfProblems(path.toStdString()), "");
  EXPECT_EQ(testsupport::FontsNotEmbeddedAsSubsets(path.toStdString()), "");
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
  EXPECT_TRUE(p.waitForFinished(60000));
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(BuildPages, ViewsAtTheirPlaceOnThePaper) {
  const Report r = ReadTemplateFile(kSampleForm);
  const PreparedPages pages = BuildPages(r);
  ASSERT_EQ(pages.Count(), 1);
  EXPECT_EQ(pages.Pages[0].PaperWidth, 210);
  const PreparedView* memo1 = nullptr;
  for (const auto& v : pages.Pages[0].Views) {
    if (v.Object->Name == QLatin1String("Memo1")) memo1 = &v;
  }
  ASSERT_NE(memo1, nullptr);
  // Left margin 20 + 0, top margin 15 + 9 mm, 20 x 10 mm.
  EXPECT_NEAR(memo1->Rect.x(), 20, 1e-3);
  EXPECT_NEAR(memo1->Rect.y(), 24, 1e-3);
  EXPECT_NEAR(memo1->Rect.width(), 20, 1e-3);
  EXPECT_NEAR(memo1->Rect.height(), 10, 1e-3);
}

TEST(BuildPages, BandsFlowInOrderAndTheFooterSitsAtTheBottom) {
  // The bands are listed out of flow order, and their Top values disagree with where they land, so
  // the expected positions come from the kind of band. Sizes are in pixels at 96 per inch: 37.7953
  // px is 10 mm, 75.5906 px is 20 mm, 18.89765 px is 5 mm and 3.77953 px is 1 mm.
  const QByteArray xml =
      "<TfrxReport><TfrxReportPage Name='P' PaperWidth='100' PaperHeight='200' LeftMargin='10' TopMargin='20' "
      "BottomMargin='5'>"
      "<TfrxPageFooter Name='Foot' Top='0' Height='37.7953'><TfrxMemoView Name='F' Width='10' Height='10'/></TfrxPageFooter>"
      "<TfrxMasterData Name='Data' Top='50' Height='75.5906'><TfrxMemoView Name='D' Left='3.77953' Top='3.77953' "
      "Width='10' Height='10' AutoWidth='True' Text='wide text'/></TfrxMasterData>"
      "<TfrxPageHeader Name='Head' Top='300' Height='37.7953'><TfrxMemoView Name='H' Width='10' Height='10'/></TfrxPageHeader>"
      "<TfrxReportTitle Name='Title' Top='900' Height='18.89765'><TfrxMemoView Name='T' Width='10' Height='10' "
      "Visible='False'/></TfrxReportTitle>"
      "</TfrxReportPage></TfrxReport>";
  const Report r = ReadTemplate(xml, QStringLiteral("bands.fr3"));
  std::map<QString, QRectF> placed;
  for (const PlacedObject& p : PlaceObjects(r)) placed[p.Object->Name] = p.Rect;
  // The title band is placed even though its only memo is invisible: its 5 mm still push the
  // header down from 20 to 25 mm.
  EXPECT_NEAR(placed[QStringLiteral("Title")].y(), 20, 1e-4);   // title first, 5 mm high
  EXPECT_NEAR(placed[QStringLiteral("H")].y(), 25, 1e-4);       // then the page header, 10 mm
  // The data band starts at 25 + 10 = 35 mm, and D sits 1 mm into it, so 36 mm. Across, 10 mm of
  // margin plus 1 mm gives 11 mm.
  EXPECT_NEAR(placed[QStringLiteral("D")].y(), 36, 1e-4);       // then the data band; the view 1 mm into it
  EXPECT_NEAR(placed[QStringLiteral("D")].x(), 11, 1e-4);
  // The footer band is laid against the bottom margin, so F is at 200 − 5 − 10 = 185 mm.
  EXPECT_NEAR(placed[QStringLiteral("F")].y(), 200 - 5 - 10, 1e-4);
  const PreparedPages pages = BuildPages(r);
  ASSERT_EQ(pages.Count(), 1);
  EXPECT_EQ(pages.Pages[0].Views.size(), 3u);  // the invisible title memo is not built
  for (const auto& v : pages.Pages[0].Views) {
    if (v.Object->Name == QLatin1String("D")) {
      EXPECT_GT(v.Rect.width(), 10);  // AutoWidth: the text is wider than 10 px
      EXPECT_LT(v.Rect.width(), 30);
    }
  }
}

TEST(BuildPages, AutoWidthKeepsTheEdgeTheAlignmentNames) {
  // Boxes 100 px wide at x 100 px; the text is narrower, so each box shrinks toward its anchor.
  const QByteArray xml =
      "<TfrxReport><TfrxReportPage Name='P' LeftMargin='0' TopMargin='0'><TfrxPageHeader Name='H' Height='100'>"
      "<TfrxMemoView Name='L' Left='100' Width='100' Height='20' AutoWidth='True' Text='2013'/>"
      "<TfrxMemoView Name='R' Left='100' Width='100' Height='20' AutoWidth='True' HAlign='haRight' Text='2013'/>"
      "<TfrxMemoView Name='C' Left='100' Width='100' Height='20' AutoWidth='True' HAlign='haCenter' Text='2013'/>"
      "</TfrxPageHeader></TfrxReportPage></TfrxReport>";
  const PreparedPages pages = BuildPages(ReadTemplate(xml, QStringLiteral("auto.fr3")));
  std::map<QString, QRectF> rects;
  for (const auto& v : pages.Pages[0].Views) rects[v.Object->Name] = v.Rect;
  // The anchors are converted to millimetres because view rectangles are in mm, while the template
  // gives 100 px and 200 px.
  const double left = PxToMm(100), right = PxToMm(200);
  EXPECT_LT(rects[QStringLiteral("L")].width(), PxToMm(60));
  EXPECT_NEAR(rects[QStringLiteral("L")].left(), left, 1e-6);
  EXPECT_NEAR(rects[QStringLiteral("R")].right(), right, 1e-6);
  EXPECT_NEAR(rects[QStringLiteral("C")].center().x(), (left + right) / 2, 1e-6);
}

// SetMemoText changes Memo1 in r after the pages are built. The built view must still read the
// original text. Only AppendPages, run after the edit, adds a page made from the changed report.
TEST(BuildPages, SnapshotIsNotChangedByLaterFills) {
  Report r = ReadTemplateFile(kSampleForm);
  PreparedPages pages = BuildPages(r);
  SetMemoText(r, rp::Gbk("新"), "Memo1");
  for (const auto& v : pages.Pages[0].Views) {
    if (v.Object->Name == QLatin1String("Memo1")) {
      EXPECT_EQ(ObjectCast<MemoView>(*v.Object).Text, QStringLiteral("姓  名"));
    }
  }
  AppendPages(pages, r);
  EXPECT_EQ(pages.Count(), 2);
  // A default Report has no pages to build, so the result is empty rather than a blank page.
  EXPECT_TRUE(BuildPages(Report()).Pages.empty());
}

TEST(RenderPdf, TextExtractsExactlyWithTheSongFont) {
  const Report r = ReadTemplateFile(kSampleForm);
  const QString text = PdfText(RenderPdf(BuildPages(r)));
  EXPECT_TRUE(text.contains(QStringLiteral("干部任免审批表"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("北京大学中文系学习"))) << text.toStdString();
}

// This test is skipped when the kit sample is not present on the machine.
TEST(RenderPdf, TheKitsTemplateRendersAllPages) {
  ROSTERPAD_SKIP_UNLESS_PRESENT(ROSTERPAD_KIT_SAMPLE);
  const Report r = ReadTemplateFile(QStringLiteral(ROSTERPAD_KIT_SAMPLE));
  const PreparedPages pages = BuildPages(r);
  ASSERT_EQ(pages.Count(), 5);
  const QByteArray pdf = RenderPdf(pages);
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  // "/Type /Page" is counted only when followed by a newline, a carriage return or a space, so
  // "/Type /Pages" is not counted.
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 5);
  EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("DOCUMENTOS ORIGINÁRIOS")));
}

TEST(RenderPng, FrameLinesAreDarkAndCellsWhite) {
  const Report r = ReadTemplateFile(kSampleForm);
  const QImage image = RenderPageImage(BuildPages(r).Pages[0], 150);
  // A4 at 150 dpi: 210 / 25.4 × 150 = 1240.2, which becomes 1240, and 297 / 25.4 × 150 = 1753.9,
  // which becomes 1754.
  ASSERT_EQ(image.size(), QSize(1240, 1754));
  // Millimetres are converted to pixels at 150 dpi and truncated, so 20.05 mm lands on column 118,
  // inside Memo1's 2 px left line.
  auto at = [&image](double xMm, double yMm) { return qGray(image.pixel(int(xMm / 25.4 * 150), int(yMm / 25.4 * 150))); };
  struct Case { const char* what; double x, y; bool dark; };
  const Case cases[] = {
      {"Memo1 left line, 2 px", 20.05, 29, true},
      {"Memo1 top line, 2 px", 30, 24.05, true},
      {"Picture1 right line, 2 px", 194.95, 50, true},
      {"rule Line1", 100, 15 + 105.0, true},
      {"inside Rich1, below its text", 80, 80, false},
      {"left of the frame", 18, 29, false},
      {"right of the frame", 197, 50, false},
      {"picture centred in its box", 167.5, 59, true},
      {"picture not enlarged", 167.5, 40, false},
  };
  for (const Case& c : cases) {
    // Dark means a gray level under 128. Light points must be pure white (255), which rules out
    // antialiased edges and faint fills.
    if (c.dark) {
      EXPECT_LT(at(c.x, c.y), 128) << c.what;
    }
    else EXPECT_EQ(at(c.x, c.y), 255) << c.what;
  }
}

// Memo22 and every character of Rich1 get each size in turn. The page must still draw, and the
// rich view must still count at least one line at 185 px.
TEST(RenderPng, ZeroAndNegativeFontSizesDrawWithoutFailing) {
  Report r = ReadTemplateFile(kSampleForm);
  for (double size : {0.0, -5.0, 0.3}) {
    ObjectCast<MemoView>(*r.FindObject(QStringLiteral("Memo22"))).Font.Size = size;
    auto& rich = ObjectCast<RichView>(*r.FindObject(QStringLiteral("Rich1")));
    rich.SetFontForAll(QStringLiteral("宋体"), size);
    const QImage image = RenderPageImage(BuildPages(r).Pages[0], 72);
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(RichLineCount(rich, 185), 0);
  }
}

TEST(RenderPng, ExportNamesEachPageAndReportsFailure) {
  QTemporaryDir dir;
  const Report r = ReadTemplateFile(kSampleForm);
  PreparedPages pages = BuildPages(r);
  // With a single page, the file keeps exactly the name it was given.
  EXPECT_EQ(ExportPng(pages, dir.filePath(QStringLiteral("one.png")), 50), QStringList{dir.filePath(QStringLiteral("one.png"))});
  AppendPages(pages, r);
  const QStringList two = ExportPng(pages, dir.filePath(QStringLiteral("two.png")), 50);
  ASSERT_EQ(two.size(), 2);
  // With more pages, later files take a "-N" suffix before the extension, here "two-2.png".
  EXPECT_TRUE(two[1].endsWith(QLatin1String("two-2.png")));
  // At 50 dpi, A4 is 210 / 25.4 × 50 = 413.4 px by 297 / 25.4 × 50 = 584.6 px, which become 413 ×
  // 585.
  EXPECT_TRUE(QImage(two[1]).size() == QSize(413, 585));
  const std::string bad = "/nonexistent-folder/x.pdf";
  try {
    ExportPdf(pages, QString::fromStdString(bad));
    FAIL();
  } catch (const rp::FileError& e) {
    EXPECT_NE(std::string(e.what()).find(bad), std::string::npos);
  }
  // An empty page set is refused with the same FileError type as a path that cannot be written.
  EXPECT_THROW(ExportPdf(PreparedPages(), dir.filePath(QStringLiteral("empty.pdf"))), rp::FileError);
}

TEST(RichLineCount, CountsWrappedLines) {
  RichView rich;
  rich.DefaultChar.FontName = QStringLiteral("宋体");
  rich.DefaultChar.Size = 10;
  // A rich view with no text has no lines, not one empty line.
  EXPECT_EQ(RichLineCount(rich, 185), 0);
  rich.AddText(QStringLiteral("短\r\n\r\n") + QString(60, QChar(0x4E2D)));
  const int narrow = RichLineCount(rich, 185);
  const int wide = RichLineCount(rich, 2000);
  // "\r\n" splits the text into three paragraphs: "短", an empty one and the 60 ideographs. At 2000
  // px none of them wraps, which gives 3 lines.
  EXPECT_EQ(wide, 3);
  // 60 ideographs of 10 pt (about 13 px each) do not fit in 185 px: several lines.
  EXPECT_GE(narrow, 2 + 4);
  EXPECT_LE(narrow, 2 + 6);
  // Each display line records its paragraph and its span within that paragraph. The empty
  // paragraph yields one line of length 0.
  const std::vector<RichDisplayLine> lines = RichDisplayLines(rich, 185);
  ASSERT_EQ(int(lines.size()), narrow);
  EXPECT_EQ(lines[1].Paragraph, 1u);
  EXPECT_EQ(lines[1].Length, 0);
  int covered = 0;  // the wrapped lines of the last paragraph cover its text in order
  for (std::size_t i = 2; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].Start, covered);
    covered += lines[i].Length;
  }
  EXPECT_EQ(covered, 60);
  // A left indent narrows the lines further.
  rich.SetIndents(0, 1500, 0, 0);
  EXPECT_GT(RichLineCount(rich, 185), narrow);
}

// The lines counted are the lines drawn: the drawn document, laid out as a whole, breaks every
// paragraph where the count does, for every paragraph format, asked once and asked again.
TEST(RichLineCount, MatchesTheDrawnDocument) {
  RichView rich;
  rich.DefaultChar.Size = 10;
  // The text ends with "\r\n" and three spaces, so the last paragraph holds only spaces. The
  // indents, the larger bold paragraph 2 and the justified paragraph 3 all change where lines
  // break.
  rich.AddText(QStringLiteral("1990.09--1994.07  某某大学中国语言文学系汉语言文学专业学习\r\n\r\n") +
               QStringLiteral("1994.07--2001.03  某某市人民政府办公室科员、副主任科员（其间：1998.09--2000.07 在职研究生学习）\r\n") +
               QString(45, QChar(0x4E2D)) + QStringLiteral(" Latin words wrap at spaces\r\n   "));
  rich.SetIndents(1, 1500, -900, 100);
  rich.Paragraphs[2].Char.Size = 12;
  rich.Paragraphs[2].Char.Bold = true;
  rich.Paragraphs[3].Para.Align = RichAlign::Justify;
  for (double width : {120.0, 185.0, 400.0}) {
    std::vector<RichDisplayLine> drawn;
    auto doc = MakeRichDocument(rich, width);
    std::size_t paragraph = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next(), ++paragraph) {
      // Asking for the block's bounding rectangle makes the document lay the block out, so that
      // block.layout() holds its lines before they are read.
      doc->documentLayout()->blockBoundingRect(block);
      const QTextLayout* layout = block.layout();
      // A block that has no lines is recorded as one empty line. That is how RichDisplayLines
      // reports an empty paragraph.
      if (layout->lineCount() == 0) drawn.push_back(RichDisplayLine{paragraph, 0, 0});
      for (int i = 0; i < layout->lineCount(); ++i)
        drawn.push_back(RichDisplayLine{paragraph, layout->lineAt(i).textStart(), layout->lineAt(i).textLength()});
    }
    ASSERT_GT(drawn.size(), rich.Paragraphs.size()) << width;  // something wraps
    // A second pass shows that a repeated count, after the first has run, still matches the drawn
    // lines.
    for (int pass = 0; pass < 2; ++pass) {
      const std::vector<RichDisplayLine> counted = RichDisplayLines(rich, width);
      ASSERT_EQ(counted.size(), drawn.size()) << width;
      for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(counted[i].Paragraph, drawn[i].Paragraph) << width << " line " << i;
        EXPECT_EQ(counted[i].Start, drawn[i].Start) << width << " line " << i;
        EXPECT_EQ(counted[i].Length, drawn[i].Length) << width << " line " << i;
      }
    }
  }
}

}  // namespace
}  // namespace report
