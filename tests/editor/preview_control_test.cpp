// The preview control: building from its report slot, keeping the page on refresh, zoom modes,
// wheel steps, page navigation, the page cache and printing the pages built last.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "editor/preview/preview_control.h"
#include "export/page_export.h"
#include "report/fr3/template_reader.h"
#include "report/model/memo_view.h"
#include "report/model/report.h"

namespace {

using ui::TPreviewControl;

// The `ROSTERPAD_BUILD_DIR` macro is concatenated with the literal, so it must expand to a string
// literal.
QString Template(const char* name) { return QStringLiteral(ROSTERPAD_BUILD_DIR "/Data/") + QString::fromLatin1(name); }

QString MemoText(const report::PreparedPages& pages, const QString& name) {
  for (const auto& page : pages.Pages) {
    for (const auto& view : page.Views) {
      if (view.Object->Name == name) return static_cast<const report::MemoView&>(*view.Object).Text;
    }
  }
  return QStringLiteral("<none>");
}

// Loads the RMSPBD template and shows a 600×400 control, so the viewport has a real size for the
// fitting zoom modes.
class PreviewControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(report::LoadReportFile(sheet, Template("RMSPBD.fr3")));  // two printable pages
    control.resize(600, 400);
    control.show();
    // The page-width and whole-page fits read the viewport size, which is meaningful only once the
    // window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
  }

  int ScrollY() const { return control.verticalScrollBar()->value(); }
  int ViewWidth() const { return control.viewport()->width(); }
  int ViewHeight() const { return control.viewport()->height(); }

  // `sheet` is declared before `control`, so the control is destroyed first and the report pointer
  // given to `SetReport` never outlives the report.
  report::Report sheet;
  TPreviewControl control;
};

// Without `SetReport` every call here has nothing to build: no pages, page number 0 and a null
// image.
TEST_F(PreviewControlTest, UnboundControlDoesNothing) {
  control.ShowReport();
  control.RefreshPreview();
  control.ScrollByWheel(-120);
  EXPECT_EQ(control.PageCount(), 0);
  EXPECT_EQ(control.PageNo(), 0);
  EXPECT_TRUE(control.PageImage(0).isNull());
}

TEST_F(PreviewControlTest, ShowReportTakesTheZoomFromTheReportOptions) {
  struct Case {
    report::ZoomMode mode;
    double factor;
  };
  const Case cases[] = {{ui::zmDefault, 1.0}, {ui::zmDefault, 1.5}, {ui::zmWholePage, 1.0}, {ui::zmPageWidth, 1.0}};
  control.SetReport(&sheet);
  for (const Case& c : cases) {
    // Each case starts from page-width mode, so `ShowReport` must set the mode from the report's
    // options rather than keep the last one.
    control.SetZoomMode(ui::zmPageWidth);
    sheet.PreviewZoomMode = c.mode;
    sheet.PreviewZoom = c.factor;
    control.ShowReport();
    EXPECT_EQ(control.PageCount(), 2);
    EXPECT_EQ(control.ZoomMode(), c.mode);
    const QRect page = control.PageRect(0);
    switch (c.mode) {
      case ui::zmDefault:
        EXPECT_DOUBLE_EQ(control.Zoom(), c.factor);
        // A4 is 210 mm wide; at 96 dpi that is 210 / 25.4 × 96 ≈ 793.7, which rounds to 794 px at
        // factor 1.0 and to 1191 px at 1.5.
        EXPECT_EQ(page.width(), qRound(210 / 25.4 * 96 * c.factor));
        break;
      case ui::zmPageWidth:
        // The page fills the viewport's width less one `kGap` on each side, within a pixel of
        // rounding.
        EXPECT_NEAR(page.width(), ViewWidth() - 2 * TPreviewControl::kGap, 1);
        break;
      case ui::zmWholePage:
        // In the 600×400 viewport the A4 page's height limits the fit, so the height, not the
        // width, meets the viewport less two gaps.
        EXPECT_LE(page.height(), ViewHeight() - 2 * TPreviewControl::kGap + 1);
        EXPECT_NEAR(page.height(), ViewHeight() - 2 * TPreviewControl::kGap, 1);  // the taller side decides
        break;
    }
  }
}

// Editing the template's memo leaves the built pages unchanged; only `RefreshPreview` rebuilds
// them and picks up the new text.
TEST_F(PreviewControlTest, ShownPagesAreASnapshotUntilTheNextBuild) {
  control.SetReport(&sheet);
  control.ShowReport();
  auto* memo = dynamic_cast<report::MemoView*>(sheet.FindObject(QStringLiteral("frxDBDatasetMainA0101")));
  ASSERT_NE(memo, nullptr);
  const QString before = MemoText(control.Pages(), memo->Name);
  memo->Text = QStringLiteral("张三");
  EXPECT_EQ(MemoText(control.Pages(), memo->Name), before);
  control.RefreshPreview();
  EXPECT_EQ(MemoText(control.Pages(), memo->Name), QStringLiteral("张三"));
}

TEST_F(PreviewControlTest, RefreshKeepsPageScrollAndZoomModeShowReportStartsAtTheTop) {
  control.SetReport(&sheet);
  control.ShowReport();
  // Page numbers start at 1, so page 2 is the last page of this two-page template; the two wheel
  // steps down leave a non-zero scroll position.
  control.SetPageNo(2);
  control.ScrollByWheel(-120);
  control.ScrollByWheel(-120);
  const int y = ScrollY();
  ASSERT_EQ(control.PageNo(), 2);
  ASSERT_GT(y, 0);

  // Changing the zoom mode re-lays the pages, so the page and scroll position are set again before
  // the refresh is checked.
  control.SetZoomMode(ui::zmPageWidth);
  control.SetPageNo(2);
  control.ScrollByWheel(-120);
  const int widthY = ScrollY();
  control.RefreshPreview();
  EXPECT_EQ(control.ZoomMode(), ui::zmPageWidth);
  EXPECT_EQ(control.PageNo(), 2);
  EXPECT_EQ(ScrollY(), widthY);

  // `ShowReport`, unlike a refresh, goes back to the report's zoom options, the top of the
  // document and page 1.
  control.ShowReport();
  EXPECT_EQ(control.ZoomMode(), ui::zmDefault);
  EXPECT_EQ(ScrollY(), 0);
  EXPECT_EQ(control.PageNo(), 1);
}

TEST_F(PreviewControlTest, WheelStepsTwentyPixelsWithinTheRange) {
  control.SetReport(&sheet);
  control.ShowReport();
  struct Case {
    int start, delta, expected;
  };
  // The scroll range's end, used for the case that cannot scroll down any further.
  const int bottom = control.verticalScrollBar()->maximum();
  // Each non-zero delta is one 20 px step whatever its size: a positive delta scrolls up, a
  // negative one down (1 gives 80, −960 gives 120). The result is clamped at 0 and at `bottom`,
  // and a zero delta does nothing.
  const Case cases[] = {
      {100, 120, 80}, {100, -120, 120}, {100, 1, 80}, {100, -960, 120}, {100, 0, 100},
      {0, 120, 0},    {10, 120, 0},     {bottom, -120, bottom},
  };
  for (const Case& c : cases) {
    control.verticalScrollBar()->setValue(c.start);
    control.ScrollByWheel(c.delta);
    EXPECT_EQ(ScrollY(), c.expected) << c.start << " " << c.delta;
  }

  // A real wheel event scrolls the control unless it leaves the wheel to its parents.
  for (const bool handles : {true, false}) {
    control.SetHandlesWheel(handles);
    control.verticalScrollBar()->setValue(100);
    const QPointF at(50, 50);
    // An angle delta of (0, −120) is one notch down, which moves the scroll position from 100 to
    // 120 when the control handles the wheel.
    QWheelEvent wheel(at, control.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(control.viewport(), &wheel);
    EXPECT_EQ(ScrollY(), handles ? 120 : 100);
  }
}

TEST_F(PreviewControlTest, PageNavigationAndZoomSteps) {
  control.SetReport(&sheet);
  control.ShowReport();
  QSignalSpy pages(&control, &TPreviewControl::PageChanged);
  // `Next` on the last page, and `Prior` from the last page, stay within pages 1 to 2.
  control.Next();
  EXPECT_EQ(control.PageNo(), 2);
  control.Next();
  EXPECT_EQ(control.PageNo(), 2);
  control.First();
  EXPECT_EQ(control.PageNo(), 1);
  control.Last();
  control.Prior();
  EXPECT_EQ(control.PageNo(), 1);
  EXPECT_GE(pages.count(), 3);

  control.SetZoomMode(ui::zmWholePage);
  // Setting an explicit factor leaves the fitting mode for `zmDefault`.
  control.SetZoom(1.0);
  EXPECT_EQ(control.ZoomMode(), ui::zmDefault);
  // Zoom moves in steps of 0.25: 1.0 → 1.25, then two steps down → 0.75.
  control.ZoomIn();
  EXPECT_DOUBLE_EQ(control.Zoom(), 1.25);
  control.ZoomOut();
  control.ZoomOut();
  EXPECT_DOUBLE_EQ(control.Zoom(), 0.75);
}

TEST_F(PreviewControlTest, PageImagesAreCachedPerZoomAndDrawnAsTheRenderer) {
  control.SetReport(&sheet);
  control.ShowReport();
  const QImage first = control.PageImage(0);
  // An equal `cacheKey` means the second call returned the cached image rather than drawing the
  // page again.
  EXPECT_EQ(control.PageImage(0).cacheKey(), first.cacheKey());

  // The same picture as the exports' renderer at 96 dpi, but for anti-aliasing noise.
  const QImage reference = report::RenderPageImage(control.Pages().Pages[0], 96).convertToFormat(first.format());
  ASSERT_EQ(first.size(), reference.size());
  int differing = 0, inked = 0;
  for (int y = 0; y < first.height(); ++y) {
    for (int x = 0; x < first.width(); ++x) {
      // Pixels are compared as ink masks, dark where the gray value is below 200, so anti-aliasing
      // differences at edges count little.
      const bool a = qGray(first.pixel(x, y)) < 200, b = qGray(reference.pixel(x, y)) < 200;
      inked += b;
      differing += a != b;
    }
  }
  // At least 1000 inked pixels make the comparison meaningful; fewer than one in fifty of them may
  // differ.
  EXPECT_GT(inked, 1000);
  EXPECT_LT(differing, inked / 50);

  control.SetZoom(0.5);
  const QImage half = control.PageImage(0);
  EXPECT_NE(half.cacheKey(), first.cacheKey());
  // A new zoom gives a new image, 210 / 25.4 × 96 × 0.5 ≈ 396.9, so 397 px wide.
  EXPECT_EQ(half.width(), qRound(210 / 25.4 * 96 * 0.5));
}

TEST_F(PreviewControlTest, PrintsTheBuiltPagesAtTheirOwnPaperSize) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  report::Report front;
  ASSERT_TRUE(report::LoadReportFile(front, Template("RMSPBA.fr3")));  // B5
  // Two A4 pages built from the RMSPBD sheet, then the RMSPBA template's B5 page appended, make
  // three pages of mixed sizes.
  report::PreparedPages pages = report::BuildPages(sheet);  // two A4 pages
  report::AppendPages(pages, front);
  pages.Pages[1].PaperWidth = 297;  // the second A4 page turned landscape
  pages.Pages[1].PaperHeight = 210;
  pages.Pages[1].PageOrientation = report::Orientation::Landscape;
  control.ShowPreparedPages(pages);
  ASSERT_EQ(control.PageCount(), 3);

  struct Case {
    int from, to;
    QStringList sizes;  // "width x height" in points, rounded
  };
  // The sizes are in points: A4 595×842, the landscape page 842×595, and B5 516×729. A `from` of 0
  // sets no range, so all three pages print; 3–3 prints only the B5 page.
  const Case cases[] = {
      {0, 0, {QStringLiteral("595 x 842"), QStringLiteral("842 x 595"), QStringLiteral("516 x 729")}},
      {3, 3, {QStringLiteral("516 x 729")}},
  };
  for (const Case& c : cases) {
    const QString pdf = dir.filePath(QStringLiteral("out-%1.pdf").arg(c.from));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    if (c.from > 0) {
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(c.from, c.to);
    }
    ASSERT_TRUE(control.PrintBuiltPages(printer));
    QProcess info;
    // `pdfinfo` with `-f 1 -l 9` prints one size line for each page in 1–9 that the file has; the
    // test needs the poppler tools on the path.
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                           QStringLiteral("9"), pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    QStringList sizes;
    const QRegularExpression re(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    for (auto it = re.globalMatch(out); it.hasNext();) {
      const auto m = it.next();
      sizes << QStringLiteral("%1 x %2").arg(qRound(m.captured(1).toDouble())).arg(qRound(m.captured(2).toDouble()));
    }
    EXPECT_EQ(sizes, c.sizes) << out.toStdString();

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("干部任免审批表")));
  }

  // Once the pages are cleared there is nothing built to print, so printing reports failure.
  control.ClearPages();
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath(QStringLiteral("none.pdf")));
  EXPECT_FALSE(control.PrintBuiltPages(printer));
}

}  // namespace
