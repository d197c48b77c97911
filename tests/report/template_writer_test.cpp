// Writing templates: the clean form, and read -> write -> read giving the same report.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "report/fr3/template_reader.h"
#include "report/fr3/template_writer.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/rich_view.h"
#include "support/shared_samples.h"

namespace report {
namespace {

// Reads the template, writes it, and reads the written bytes back. It then checks that the two
// reports are equal and that writing the second report gives exactly the same bytes, so the
// written form is stable after one pass.
void ExpectRoundTrip(const QString& path) {
  SCOPED_TRACE(path.toStdString());
  const Report first = ReadTemplateFile(path);
  const QByteArray written = WriteTemplate(first);
  const Report second = ReadTemplate(written, path);
  EXPECT_TRUE(first == second);
  EXPECT_EQ(WriteTemplate(second), written);
}

TEST(TemplateWriter, RoundTripOfFixtures) {
  for (const char* name : {"sample_form.fr3", "gbk_claims_utf8.fr3", "no_data_page.fr3"}) {
    ExpectRoundTrip(QStringLiteral(ROSTERPAD_FIXTURES_DIR "/templates/") + QString::fromLatin1(name));
  }
}

TEST(TemplateWriter, RoundTripOfTheKitsTemplate) {
  ROSTERPAD_SKIP_UNLESS_PRESENT(ROSTERPAD_KIT_SAMPLE);
  ExpectRoundTrip(QStringLiteral(ROSTERPAD_KIT_SAMPLE));
}

TEST(TemplateWriter, RoundTripOfTheProgramsTemplates) {
  const QDir templates(QStringLiteral(ROSTERPAD_SOURCE_DIR "/templates"));
  const QStringList names = templates.entryList({QStringLiteral("RMSPB*.fr3")}, QDir::Files);
  // ASSERT rather than EXPECT: when the pattern finds more or fewer than five files, the test
  // stops instead of round-tripping whatever it did find.
  ASSERT_EQ(names.size(), 5) << "the program's five templates";
  for (const QString& name : names) ExpectRoundTrip(templates.filePath(name));
}

TEST(TemplateWriter, CleanFormAndAwkwardTexts) {
  Report r = ReadTemplateFile(QStringLiteral(ROSTERPAD_FIXTURES_DIR "/templates/sample_form.fr3"));
  auto& memo = ObjectCast<MemoView>(*r.FindObject(QStringLiteral("Memo1")));
  // A quote, ampersand and angle brackets, a CRLF, a tab and a character outside the Basic
  // Multilingual Plane, all of which must survive the writer's escaping.
  memo.Text = QStringLiteral("a\"b&c<d>e\r\nf\tg 𠀀");
  auto& rich = ObjectCast<RichView>(*r.FindObject(QStringLiteral("Rich1")));
  rich.Clear();
  // Braces and backslashes, plus CJK text and a line break, in the rich text.
  rich.AddText(QStringLiteral("{brace} \\back\\ 中文\r\n"));
  rich.DefaultChar.Size = 9;  // defaults differ from the first paragraph now
  const QByteArray bytes = WriteTemplate(r);
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n"));
  // Every line feed in the output is part of a CRLF pair; no bare LF is written.
  EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
  EXPECT_FALSE(bytes.contains("12,5"));
  const Report back = ReadTemplate(bytes, QStringLiteral("x"));
  // The edited report, including the changed rich text defaults, reads back equal.
  EXPECT_TRUE(back == r);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.fr3"));
  // The same report also goes through a real file and is loaded back with LoadReportFile.
  WriteTemplateFile(r, path);
  Report loaded;
  ASSERT_TRUE(report::LoadReportFile(loaded, path));
  EXPECT_TRUE(loaded == r);
}

TEST(TemplateWriter, PicturesKeepTheirFileBytes) {
  Report r = ReadTemplateFile(QStringLiteral(ROSTERPAD_FIXTURES_DIR "/templates/sample_form.fr3"));
  auto& picture = ObjectCast<PictureView>(*r.FindObject(QStringLiteral("Picture1")));
  QImage image(30, 20, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  // Each format is encoded in turn, set on the same picture, written and read back.
  for (const char* format : {"JPEG", "BMP", "PNG"}) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, format));
    ASSERT_TRUE(picture.SetImageData(bytes));
    const Report back = ReadTemplate(WriteTemplate(r), QStringLiteral("x"));
    const auto& read = ObjectCast<PictureView>(*back.FindObject(QStringLiteral("Picture1")));
    // The picture keeps the encoded file bytes unchanged, and they still decode to the 30 by 20
    // image.
    EXPECT_EQ(read.ImageData, bytes) << format;
    EXPECT_EQ(read.Image.size(), QSize(30, 20)) << format;
  }
  // Bytes that are not an image are refused, and the picture is left with no image.
  EXPECT_FALSE(picture.SetImageData("not an image"));
  EXPECT_TRUE(picture.Image.isNull());
}

}  // namespace
}  // namespace report
