// The one table of export formats that the preview window and rosterpad-cli render share: which
// file names choose which format, and that each format's writer writes that format.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "export/export_format.h"
#include "support/sample_pages.h"

namespace report {
namespace {

// The cases cover upper and mixed case, a directory prefix, a double extension where only the last
// one counts, and a bare ".pdf" name; near misses like "out.pdfx", a trailing slash or "pdf"
// without a dot must choose no format.
TEST(ExportFormatTest, TheLastExtensionOfTheFileNameChoosesInAnyCase) {
  const struct {
    const char* path;
    const char* extension;  // null: no format
  } cases[] = {
      {"out.pdf", "pdf"},    {"dir/OUT.PDF", "pdf"}, {"pages.Png", "png"}, {"t.csv", "csv"},      {"doc.rtf", "rtf"},
      {"book.xlsx", "xlsx"}, {"a.pdf.png", "png"},   {".pdf", "pdf"},      {"out", nullptr},      {"out.txt", nullptr},
      {"out.xls", nullptr},  {"a.pdf/", nullptr},    {"pdf", nullptr},     {"out.pdfx", nullptr},
  };
  for (const auto& c : cases) {
    const ExportFormatInfo* f = ExportFormatOfPath(QString::fromUtf8(c.path));
    // ASSERT_NE stops the case before f is dereferenced when a format was expected but none was
    // found.
    if (!c.extension) {
      EXPECT_EQ(f, nullptr) << c.path;
    } else {
      ASSERT_NE(f, nullptr) << c.path;
      EXPECT_STREQ(f->Extension, c.extension) << c.path;
    }
  }
  // The extensions come in table order, the last pair joined by the second separator and the
  // others by the first.
  EXPECT_EQ(ExportExtensionList(QStringLiteral(", "), QStringLiteral(" or ")),
            QStringLiteral(".pdf, .png, .csv, .rtf or .xlsx"));
}

TEST(ExportFormatTest, EachFormatsWriterWritesThatFormat) {
  const PreparedPages pages = report_test::SampleBothSides();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    ExportFormat format;
    QByteArray start;  // the first bytes of its file
    int files;
  } cases[] = {
      {ExportFormat::Pdf, "%PDF-", 1},        {ExportFormat::Png, "\x89PNG", 2},  // one file per page
      {ExportFormat::Csv, "\xEF\xBB\xBF", 1}, {ExportFormat::Rtf, "{\\rtf", 1},  {ExportFormat::Xlsx, "PK", 1},
  };
  // Indexing ExportFormats by the enum value needs one entry per format in enum order; the size
  // check and the Format check below hold the table to that.
  ASSERT_EQ(ExportFormats().size(), std::size(cases));
  for (const auto& c : cases) {
    const ExportFormatInfo& info = ExportFormats()[static_cast<std::size_t>(c.format)];
    EXPECT_EQ(info.Format, c.format);
    const QString path = dir.filePath(QStringLiteral("out.") + QLatin1String(info.Extension));
    const QStringList written = ExportPages(pages, path, c.format, {});
    // PNG writes one file per page, so the two-page sample gives two files; each other format
    // writes one.
    ASSERT_EQ(written.size(), c.files) << info.Extension;
    for (const QString& file : written) {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
      // Only each file's leading bytes are compared: the byte order mark for CSV and the zip
      // signature for XLSX.
      EXPECT_TRUE(f.read(c.start.size()) == c.start) << file.toStdString();
    }
  }
}

}  // namespace
}  // namespace report
