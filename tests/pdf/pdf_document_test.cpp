// Our PDF writer read back by poppler: text found as text in embedded subsets, shapes, clips,
// transparency and images where they were drawn, page sizes, JPEG photos kept byte for byte.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>

#include "pdf/pdf_document.h"
#include "pdf/pdf_file_writer.h"
#include "pdf/pdf_paint_engine.h"
#include "support/pdf_checks.h"
#include "support/sample_pages.h"

namespace report {
namespace {

// Painter units per millimetre: the document's dots per inch divided by 25.4 millimetres per inch,
// so scaling by it lets tests draw in millimetres.
constexpr double kPxPerMm = PdfDocument::Resolution() / 25.4;

// Writes `pdf` into `dir` and returns its path; qpdf must accept the file.
QString Save(const QTemporaryDir& dir, const QByteArray& pdf) {
  const QString path = dir.filePath(QStringLiteral("out.pdf"));
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(pdf);
  f.close();
  // EXPECT rather than ASSERT, so a failed open or a qpdf complaint is reported and the path is
  // still returned.
  EXPECT_EQ(testsupport::QpdfProblems(path.toStdString()), "");
  return path;
}

// Page 1 of `pdf` as poppler draws it at 10 pixels per millimetre.
QImage Raster(const QByteArray& pdf) {
  QTemporaryDir dir;
  const QString path = Save(dir, pdf);
  // 254 dpi is exactly 10 pixels per millimetre (254 / 25.4), the factor PixelAtMm assumes;
  // -singlefile names the output page.png with no page suffix.
  report_test::RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"),
                                                    QStringLiteral("-singlefile"), QStringLiteral("-png"), path,
                                                    dir.filePath(QStringLiteral("page"))});
  // Converted to RGB32 so pixel() compares directly with qRgb values.
  return QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
}

QRgb PixelAtMm(const QImage& image, double xMm, double yMm) {
  // Millimetres to pixels at 10 per millimetre, e.g. (20, 15) mm reads pixel (200, 150).
  return image.pixel(qRound(xMm * 10), qRound(yMm * 10));
}

// A document of one page (`sizeMm`) painted by `paint` in millimetres.
template <typename Paint>
QByteArray OnePage(QSizeF sizeMm, Paint paint) {
  PdfDocument pdf(sizeMm);
  QPainter painter(&pdf);
  painter.scale(kPxPerMm, kPxPerMm);
  paint(painter);
  painter.end();
  // Finish is called only after the painter has ended.
  return pdf.Finish();
}

TEST(PdfDocument, TextIsExtractedExactlyInEveryFont) {
  struct Case { const char* family; bool bold; QString text; };
  const Case cases[] = {
      {"宋体", false, QStringLiteral("干部任免审批表 1966.11")},
      {"宋体", true, QStringLiteral("姓名（加粗）")},
      // DejaVu Sans has no Chinese: the Chinese falls back to another font of the same item.
      {"Arial", false, QStringLiteral("Name 姓名 Zoë")},
  };
  const QByteArray pdf = OnePage(QSizeF(210, 100), [&](QPainter& p) {
    double y = 15;
    for (const Case& c : cases) {
      QFont font(QString::fromUtf8(c.family));
      font.setPixelSize(5);  // painter units are millimetres here
      font.setBold(c.bold);
      p.setFont(font);
      p.drawText(QPointF(10, y), c.text);
      y += 15;
    }
  });
  QTemporaryDir dir;
  const QString path = Save(dir, pdf);
  // The "-" argument makes pdftotext write to standard output.
  const QString text = QString::fromUtf8(report_test::RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
  for (const Case& c : cases) EXPECT_TRUE(text.contains(c.text)) << c.family << " " << c.text.toStdString() << "\n" << text.toStdString();
  // Every font is embedded as a subset with a Unicode map.
  const QString fonts = QString::fromUtf8(report_test::RunTool(QStringLiteral("pdffonts"), {path}));
  // mid(2) skips pdffonts' header row and its dashed rule.
  const QStringList rows = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
  ASSERT_GE(rows.size(), 2) << fonts.toStdString();
  // The three yes columns are pdffonts' emb, sub and uni, i.e. embedded, subset and Unicode map.
  for (const QString& row : rows) EXPECT_TRUE(row.contains(QLatin1String("yes yes yes"))) << row.toStdString();
}

TEST(PdfDocument, ShapesClipsAndTransparencyLandWhereDrawn) {
  const QByteArray pdf = OnePage(QSizeF(100, 50), [](QPainter& p) {
    p.fillRect(QRectF(10, 10, 20, 10), Qt::black);
    p.save();
    p.setClipRect(QRectF(60, 5, 20, 40));
    p.fillRect(QRectF(50, 10, 40, 10), Qt::blue);  // only 60..80 mm shows
    p.restore();
    // Black at alpha 128 over the white page gives the grey of about 127 probed at (20, 35).
    p.fillRect(QRectF(10, 30, 20, 10), QColor(0, 0, 0, 128));
    p.setPen(QPen(Qt::red, 2));
    // The 2 mm pen centred on y = 40 covers 39..41 mm, so (70, 40) is red and (70, 42) is white.
    p.drawLine(QPointF(50, 40), QPointF(90, 40));
  });
  const QImage page = Raster(pdf);
  // A 100 × 50 mm page at 10 px/mm needs at least 1000 × 500 pixels.
  ASSERT_GE(page.width(), 1000);
  ASSERT_GE(page.height(), 500);
  struct Probe { double x, y; QRgb expected; };
  const Probe probes[] = {
      {20, 15, qRgb(0, 0, 0)},       {5, 5, qRgb(255, 255, 255)},  {35, 15, qRgb(255, 255, 255)},
      {70, 15, qRgb(0, 0, 255)},     {55, 15, qRgb(255, 255, 255)}, {85, 15, qRgb(255, 255, 255)},
      {20, 35, qRgb(127, 127, 127)}, {70, 40, qRgb(255, 0, 0)},     {70, 42, qRgb(255, 255, 255)},
  };
  for (const Probe& probe : probes) {
    const QRgb got = PixelAtMm(page, probe.x, probe.y);
    // A tolerance of 3 levels allows for colour conversion and antialiasing in the rasteriser.
    EXPECT_NEAR(qRed(got), qRed(probe.expected), 3) << probe.x << "," << probe.y;
    EXPECT_NEAR(qGreen(got), qGreen(probe.expected), 3) << probe.x << "," << probe.y;
    EXPECT_NEAR(qBlue(got), qBlue(probe.expected), 3) << probe.x << "," << probe.y;
  }
}

TEST(PdfDocument, EveryPageHasItsOwnSize) {
  PdfDocument pdf(QSizeF(210, 297));
  QPainter painter(&pdf);
  // No scaling here: the lines only give each page some content, and the test checks page sizes
  // alone.
  painter.drawLine(0, 0, 100, 100);
  // The same painter carries on into the new page, which gets its own size.
  pdf.NewPage(QSizeF(176, 250));
  painter.drawLine(0, 0, 100, 100);
  painter.end();
  QTemporaryDir dir;
  const QString info = QString::fromUtf8(report_test::RunTool(
      QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"),
                                  Save(dir, pdf.Finish())}));
  EXPECT_TRUE(info.contains(QLatin1String("Pages:           2"))) << info.toStdString();
  // 210 × 297 mm at 72/25.4 points per millimetre is 595.276 × 841.89 pt; for page 2, 176 × 250 mm
  // is 498.898 × 708.661 pt.
  EXPECT_TRUE(info.contains(QLatin1String("Page    1 size:  595.276 x 841.89 pts"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QLatin1String("Page    2 size:  498.898 x 708.661 pts"))) << info.toStdString();
}

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

TEST(PdfDocument, JpegPhotosAreKeptByteForByte) {
  QImage photo(40, 30, QImage::Format_RGB32);
  photo.fill(QColor(200, 40, 40));
  const QByteArray jpeg = Encoded(photo, "JPG");
  bool kept = false;
  const QByteArray pdf = OnePage(QSizeF(100, 50), [&](QPainter& p) {
    // DrawJpeg is called on the engine directly and reports whether it took the bytes.
    kept = static_cast<PdfPaintEngine*>(p.paintEngine())->DrawJpeg(QRectF(10, 10, 40, 30), jpeg);
  });
  ASSERT_TRUE(kept);
  // The JPEG stream must appear unchanged inside the PDF.
  EXPECT_TRUE(pdf.contains(jpeg));
  const QRgb middle = PixelAtMm(Raster(pdf), 30, 25);
  // A tolerance of 6 allows for JPEG's lossy coding of the flat red.
  EXPECT_NEAR(qRed(middle), 200, 6);
  EXPECT_NEAR(qGreen(middle), 40, 6);

  // Anything else is left to the caller, which draws the decoded image.
  const QByteArray refused[] = {Encoded(photo, "PNG"), QByteArray("\xFF\xD8\xFF", 3), QByteArray("garbage"),
                                jpeg.left(20)};
  for (const QByteArray& bytes : refused) {
    OnePage(QSizeF(100, 50), [&](QPainter& p) {
      EXPECT_FALSE(static_cast<PdfPaintEngine*>(p.paintEngine())->DrawJpeg(QRectF(10, 10, 40, 30), bytes));
    });
  }
}

TEST(PdfDocument, ImagesWithTransparencyShowWhatIsUnderThem) {
  QImage image(20, 10, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  // Only the left half (x 0..9) is opaque green; the right half stays fully transparent.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) image.setPixel(x, y, qRgba(0, 160, 0, 255));
  const QImage page = Raster(OnePage(QSizeF(100, 50), [&](QPainter& p) {
    p.fillRect(QRectF(0, 0, 100, 50), Qt::yellow);
    // Stretched to 40 × 20 mm, each image pixel is 2 mm wide, so green covers 10..30 mm and the
    // transparent half 30..50 mm, over the yellow.
    p.drawImage(QRectF(10, 10, 40, 20), image);
  }));
  EXPECT_EQ(PixelAtMm(page, 20, 20), qRgb(0, 160, 0));
  EXPECT_EQ(PixelAtMm(page, 40, 20), qRgb(255, 255, 0));
}

TEST(PdfDocument, NumbersAreShortestFixedPoint) {
  struct Case { double value; int decimals; const char* text; };
  const Case cases[] = {
      {0, 2, "0"},         {1, 2, "1"},           {-1, 2, "-1"},         {12.5, 2, "12.5"},
      {0.05, 2, "0.05"},   {-0.05, 2, "-0.05"},   {-0.004, 2, "0"},      {1.005001, 2, "1.01"},
      {100.10, 3, "100.1"}, {-2.000049, 4, "-2"}, {0.0625, 4, "0.0625"}, {7.99999, 3, "8"},
      {123456789.25, 1, "123456789.3"}, {std::nan(""), 2, "0"}, {0.3, 0, "0"}, {-12.7, 0, "-13"},
  };
  for (const Case& c : cases) EXPECT_EQ(PdfNumber(c.value, c.decimals), QByteArray(c.text)) << c.value << " " << c.decimals;
}

}  // namespace
}  // namespace report
