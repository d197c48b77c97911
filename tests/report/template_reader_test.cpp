// Reading templates: leniency, errors with file and line, the report kit's own files.
#include <gtest/gtest.h>

#include <QFile>

#include "core/io/rosterpad_error.h"
#include "report/fr3/template_reader.h"
#include "report/model/band.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/rich_view.h"
#include "support/shared_samples.h"
#include "support/template_test_inputs.h"

namespace report {
namespace {

QString Fixture(const char* name) { return testsupport::TemplateFixture(name); }

bool Contains(const std::vector<std::string>& warnings, const std::string& part) {
  return testsupport::AnyWarningContains(warnings, part);
}

TEST(TemplateReader, GbkValuesUnderUtf8HeaderCommaDecimalsAndUnknownParts) {
  std::vector<std::string> warnings;
  // Warnings are collected in the vector instead of stopping the read.
  Report r = ReadTemplateFile(Fixture("gbk_claims_utf8.fr3"), &warnings);
  ASSERT_EQ(r.PageCount(), 2);
  const ReportPage& page = r.Page(1);
  EXPECT_DOUBLE_EQ(page.LeftMargin, 12.5);
  EXPECT_DOUBLE_EQ(page.RightMargin, 7.25);
  // A decimal comma is accepted even inside an exponent form: "1,5E1" reads as 1.5 × 10, that is
  // 15.
  EXPECT_DOUBLE_EQ(page.BottomMargin, 15);  // "1,5E1"
  EXPECT_EQ(page.PaperSize, 13);

  const auto& memo = ObjectCast<MemoView>(*r.FindObject(QStringLiteral("MemoXM")));
  // The values are read as GBK although the header claims UTF-8.
  EXPECT_EQ(memo.Text, QStringLiteral("张三\r\n李四"));  // GBK bytes, old Memo.Text attribute
  EXPECT_EQ(memo.Font.Name, QStringLiteral("宋体"));
  EXPECT_DOUBLE_EQ(memo.Font.Size, 11.25);
  EXPECT_TRUE(memo.Font.Bold);
  EXPECT_EQ(memo.Font.Color, QColor(Qt::black));  // a system colour
  EXPECT_DOUBLE_EQ(memo.Left, 37.7953);
  // A memo without its own font takes its band's.
  const auto& plain = ObjectCast<MemoView>(*r.FindObject(QStringLiteral("MemoPlain")));
  EXPECT_EQ(plain.Font.Name, QStringLiteral("Arial"));
  EXPECT_DOUBLE_EQ(plain.Font.Size, 9.75);

  // The lookup uses "gauge1" while the warning names Gauge1, relying on ASCII case folding.
  const ReportObject* gauge = r.FindObject(QStringLiteral("gauge1"));
  ASSERT_NE(gauge, nullptr);  // kept, so that lookups find it
  EXPECT_EQ(gauge->Kind(), ObjectKind::Unknown);
  EXPECT_DOUBLE_EQ(gauge->Height, 4);
  // Warnings give the line number and the element's class and name.
  EXPECT_TRUE(Contains(warnings, "line 8: element <TfrxGaugeView> Gauge1 is not drawn")) << warnings.size();
  EXPECT_TRUE(Contains(warnings, "attribute Frobnicate is ignored"));
  // No warning mentions Datasets.
  EXPECT_FALSE(Contains(warnings, "Datasets"));
}

TEST(TemplateReader, BrokenFilesNameFileAndLine) {
  struct Case { const char* file; const char* part; };
  const Case cases[] = {
      {"not_xml.fr3", "第 3 行: not an XML file"},
      {"broken_tag.fr3", "第 5 行: end tag </TfrxMasterData> does not match <TfrxReportPage>"},
      {"inherited.fr3", "第 2 行: the template inherits from the parent template 'base.fr3'"},
  };
  for (const Case& c : cases) {
    try {
      ReadTemplateFile(Fixture(c.file));
      FAIL() << c.file;
    } catch (const rp::RosterpadError& e) {
      const std::string message = e.what();
      // Each error message contains the full path of the file as well as the expected part.
      EXPECT_NE(message.find(Fixture(c.file).toStdString()), std::string::npos) << message;
      EXPECT_NE(message.find(c.part), std::string::npos) << message;
    }
  }
}

TEST(TemplateReader, ByteLevelOddities) {
  struct Case { const char* what; QByteArray bytes; bool ok; };
  // Empty input, binary bytes, an unclosed root, an unquoted value and a root other than
  // TfrxReport all throw; a byte order mark, a comment and a doctype before the root are skipped,
  // and single-quoted values with entities are accepted.
  const Case cases[] = {
      {"empty file", "", false},
      {"binary", QByteArray("\x00\x01\x02\xff", 4), false},
      {"unclosed root", "<TfrxReport>\n<TfrxReportPage>", false},
      {"unquoted value", "<TfrxReport Version=4/>", false},
      {"other root", "<html/>", false},
      {"BOM, comment, doctype", "\xEF\xBB\xBF<!-- c --><!DOCTYPE x><TfrxReport/>", true},
      {"apostrophes and entities", "<TfrxReport><TfrxReportPage Name='P&amp;1'/></TfrxReport>", true},
  };
  for (const Case& c : cases) {
    if (c.ok) {
      EXPECT_NO_THROW(ReadTemplate(c.bytes, QStringLiteral("x.fr3"))) << c.what;
    } else {
      EXPECT_THROW(ReadTemplate(c.bytes, QStringLiteral("x.fr3")), rp::RosterpadError) << c.what;
    }
  }
  // The entity &amp; is decoded, so the page name holds a plain ampersand.
  EXPECT_EQ(ReadTemplate("<TfrxReport><TfrxReportPage Name='P&amp;1'/></TfrxReport>", QStringLiteral("x")).Page(1).Name,
            QStringLiteral("P&1"));
}

TEST(TemplateReader, MissingDataPageIsInserted) {
  // The file has no data page; one is inserted at index 0 and counted by PageCount, giving 2.
  Report r = ReadTemplateFile(Fixture("no_data_page.fr3"));
  ASSERT_EQ(r.PageCount(), 2);
  EXPECT_EQ(r.Page(0).Kind(), ObjectKind::DataPage);
  EXPECT_EQ(r.Page(1).Kind(), ObjectKind::ReportPage);
}

TEST(TemplateReader, RichTextAndPictureOfTheSampleForm) {
  Report r = ReadTemplateFile(Fixture("sample_form.fr3"));
  const auto& rich = ObjectCast<RichView>(*r.FindObject(QStringLiteral("Rich1")));
  ASSERT_EQ(rich.Paragraphs.size(), 3u);
  EXPECT_EQ(rich.Paragraphs[0].Text, QStringLiteral("1990.09--1994.07  北京大学中文系学习"));
  EXPECT_EQ(rich.Paragraphs[1].Text, QStringLiteral("1994.07--2001.03  工作 "));  // the space after \u20316? is text
  // The third paragraph is empty yet kept, with its own font and size.
  EXPECT_EQ(rich.Paragraphs[2].Text, QString());
  EXPECT_EQ(rich.Paragraphs[0].Char.FontName, QStringLiteral("宋体"));
  EXPECT_EQ(rich.Paragraphs[0].Char.Size, 10);
  EXPECT_EQ(rich.Paragraphs[0].Para.LeftIndent, 1740);
  // The first-line indent is the negated left indent, -1740 against 1740.
  EXPECT_EQ(rich.Paragraphs[0].Para.FirstIndent, -1740);
  EXPECT_EQ(rich.Paragraphs[1].Para.LeftIndent, 1780);
  EXPECT_EQ(rich.Paragraphs[1].Char.Size, 11);
  EXPECT_EQ(rich.Paragraphs[2].Char.FontName, QStringLiteral("Tahoma"));
  EXPECT_EQ(rich.Paragraphs[2].Char.Size, 8);
  // The rich view's defaults equal the first paragraph's character and paragraph formats.
  EXPECT_EQ(rich.DefaultChar, rich.Paragraphs[0].Char);
  EXPECT_EQ(rich.DefaultPara, rich.Paragraphs[0].Para);

  const auto& picture = ObjectCast<PictureView>(*r.FindObject(QStringLiteral("Picture1")));
  EXPECT_EQ(picture.Image.size(), QSize(40, 50));
  EXPECT_TRUE(picture.Center);
  EXPECT_FALSE(picture.Stretched);
  const auto& title = ObjectCast<MemoView>(*r.FindObject(QStringLiteral("Memo1")));
  EXPECT_EQ(title.Border.Typ, 15);
  EXPECT_EQ(title.Border.LeftLine.Width, 2);
  EXPECT_EQ(title.Border.RightLine.Width, 0.5);
}

TEST(TemplateReader, TheReportKitsOwnTemplateLoads) {
  ROSTERPAD_SKIP_UNLESS_PRESENT(ROSTERPAD_KIT_SAMPLE);
  std::vector<std::string> warnings;
  Report r;
  // LoadReportFile fills the given report and returns whether the file could be loaded; warnings
  // go to the vector.
  ASSERT_TRUE(report::LoadReportFile(r, QStringLiteral(ROSTERPAD_KIT_SAMPLE), &warnings));
  int printable = 0;
  for (const auto& page : r.Pages) printable += page->IsPrintable() ? 1 : 0;
  EXPECT_EQ(printable, 5);
  EXPECT_EQ(r.Page(0).Kind(), ObjectKind::DataPage);
  EXPECT_EQ(r.Page(1).PaperWidth, 210);
  EXPECT_EQ(r.Page(2).PaperHeight, 15.4);
  const auto& watermark = ObjectCast<MemoView>(*r.FindObject(QStringLiteral("memWatermark")));
  EXPECT_EQ(watermark.Rotation, 90);
  EXPECT_EQ(watermark.Text, QStringLiteral("HOMOLOGAÇÃO\r\nSEM VALOR FISCAL"));
  EXPECT_EQ(watermark.Fill, QColor(255, 255, 255));
  EXPECT_EQ(watermark.Font.Color, QColor(192, 192, 192));
  // The bar code view is not drawn and is reported in the warnings.
  EXPECT_TRUE(Contains(warnings, "TfrxBarCodeView"));
}

TEST(TemplateReader, LoadFromFileEmptiesFirst) {
  Report r;
  ASSERT_TRUE(report::LoadReportFile(r, Fixture("sample_form.fr3")));
  // A missing file returns false instead of throwing, and leaves the report empty although it held
  // the sample form before.
  EXPECT_FALSE(report::LoadReportFile(r, Fixture("no_such_file.fr3")));
  EXPECT_TRUE(r.IsEmpty());
  ASSERT_TRUE(report::LoadReportFile(r, Fixture("sample_form.fr3")));
  // A file that is not XML throws instead of returning false, yet the report is still emptied
  // first.
  EXPECT_THROW(report::LoadReportFile(r, Fixture("not_xml.fr3")), rp::RosterpadError);
  EXPECT_TRUE(r.IsEmpty());
}

}  // namespace
}  // namespace report
