// The template schema and the attributes it does not name: every schema attribute survives
// write -> read and takes part in equality; every other attribute is kept on its object, known kind
// or not, and written back with its value.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>

#include <functional>

#include "report/fr3/element_attributes.h"
#include "report/fr3/template_reader.h"
#include "report/fr3/template_writer.h"
#include "report/fr3/xml_scanner.h"
#include "report/model/band.h"
#include "report/model/line_view.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/rich_view.h"
#include "report/model/shape_view.h"
#include "report/model/template_schema.h"
#include "report/model/unknown_view.h"
#include "support/shared_samples.h"
#include "support/template_test_inputs.h"

namespace report {
namespace {

QString Fixture(const char* name) { return testsupport::TemplateFixture(name); }

bool Contains(const std::vector<std::string>& warnings, const std::string& part) {
  return testsupport::AnyWarningContains(warnings, part);
}

// A red PNG of 6 by 4 pixels, used as picture data that decodes.
QByteArray PngBytes() { return testsupport::RedPngBytes(6, 4); }

// Attributes of every element of `xml` that has a Name, by that name, values decoded.
QHash<QString, QHash<QString, QString>> AttributesByName(const QByteArray& xml) {
  // Elements are keyed by their Name value; a later element with the same name replaces an earlier
  // one.
  QHash<QString, QHash<QString, QString>> out;
  // The lambda calls itself, so it is held in a std::function it can capture by reference.
  std::function<void(const XmlElement&)> walk = [&](const XmlElement& e) {
    QHash<QString, QString> attrs;
    // DecodeValue undoes the entity escaping, so values compare with RawAttribute::Value as read.
    for (const auto& [name, value] : e.Attributes) attrs.insert(QString::fromUtf8(name), DecodeValue(value));
    // Elements without a Name are left out, but their children are still walked.
    if (attrs.contains(QStringLiteral("Name"))) out.insert(attrs.value(QStringLiteral("Name")), attrs);
    for (const auto& child : e.Children) walk(*child);
  };
  walk(*ParseXml(xml));
  return out;
}

// Every raw attribute of `o` and what it holds is in the written element of the same name.
void ExpectKeptWritten(const ReportObject& o, const QHash<QString, QHash<QString, QString>>& written) {
  if (!o.Name.isEmpty()) {
    // An unnamed object is skipped, but its children are checked; a name missing from the written
    // file gives an empty hash, so each kept attribute is then reported as lost.
    const QHash<QString, QString> attrs = written.value(o.Name);
    for (const RawAttribute& a : o.RawAttributes) {
      EXPECT_TRUE(attrs.contains(a.Name)) << o.Name.toStdString() << " lost " << a.Name.toStdString();
      EXPECT_EQ(attrs.value(a.Name), a.Value) << o.Name.toStdString() << ' ' << a.Name.toStdString();
    }
  }
  for (const auto& child : o.Children) ExpectKeptWritten(*child, written);
}

using Pairs = std::vector<std::pair<const char*, QString>>;

std::vector<RawAttribute> Raw(const Pairs& pairs) {
  std::vector<RawAttribute> out;
  // Order is preserved, and the comparison of kept attributes depends on it.
  for (const auto& [name, value] : pairs) out.push_back(RawAttribute{QString::fromLatin1(name), value});
  return out;
}

TEST(TemplateSchema, AttributesNobodyInterpretsAreKeptOnEveryObjectAndWrittenBack) {
  std::vector<std::string> warnings;
  const Report first = ReadTemplateFile(Fixture("kept_attributes.fr3"), &warnings);
  struct Case { const char* object; Pairs kept; };
  const Case cases[] = {
      {"Data", {{"DataSetName", QStringLiteral("Main")}}},
      {"Page1",
       {{"Font.Name", QStringLiteral("宋体")}, {"Font.Height", QStringLiteral("-16")},
        {"ParentFont", QStringLiteral("False")}, {"MirrorMargins", QStringLiteral("True")},
        {"Frame.Typ", QStringLiteral("15")}, {"HGuides.Text", QStringLiteral("12\r\n40")}}},
      {"ReportTitle1",
       {{"Stretched", QStringLiteral("True")}, {"OnBeforePrint", QStringLiteral("ReportTitle1OnBeforePrint")},
        {"Fill.BackColor", QStringLiteral("16777215")}}},
      {"Memo1",
       {{"DataSet", QStringLiteral("frxDBDataset1")}, {"DataField", QStringLiteral("XM")},
        {"Highlight.Font.Color", QStringLiteral("255")},
        {"Highlight.Condition", QStringLiteral("<Value> > 0 && \"x\"")}, {"Fill.ForeColor", QStringLiteral("0")},
        {"Tag", QStringLiteral("7")}}},
      {"BarCode1",
       {{"BarType", QStringLiteral("bcCode128")}, {"Expression", QStringLiteral("<Main.\"SFZ\">")},
        {"Rotation", QStringLiteral("0")}, {"Text", QStringLiteral("12345678")}, {"Zoom", QStringLiteral("1,5")}}},
  };
  for (const Case& c : cases) {
    const ReportObject* o = first.FindObject(QString::fromLatin1(c.object));
    ASSERT_NE(o, nullptr) << c.object;
    // The vectors must match in names, values and order.
    EXPECT_EQ(o->RawAttributes, Raw(c.kept)) << c.object;
  }
  // BarCode1 is of unknown kind, yet it keeps its attributes like every known object.
  EXPECT_EQ(first.FindObject(QStringLiteral("BarCode1"))->Kind(), ObjectKind::Unknown);
  EXPECT_EQ(first.RawAttributes,
            Raw({{"Version", QStringLiteral("6.9.3")}, {"DotMatrixReport", QStringLiteral("False")},
                 {"PrintOptions.Printer", QStringLiteral("默认打印机")}, {"ReportOptions.Author", QStringLiteral("人事科")},
                 {"ScriptText.Text", QStringLiteral("begin\r\n  Memo1.Text := 'a';\r\nend.")}}));
  // Kept is not the same as expected: only attributes of no known use are reported.
  EXPECT_TRUE(Contains(warnings, "attribute MirrorMargins is ignored"));
  // Font.Name and DataField are kept without a warning because they have a known use.
  EXPECT_FALSE(Contains(warnings, "attribute Font.Name"));
  EXPECT_FALSE(Contains(warnings, "attribute DataField"));

  const QByteArray written = WriteTemplate(first);
  // Written values escape CR and LF as &#13;&#10; and the characters <, >, & and " as numeric
  // references, and a decimal comma is written back as it was.
  for (const char* part : {" MirrorMargins=\"True\"", " HGuides.Text=\"12&#13;&#10;40\"", " Zoom=\"1,5\"",
                           " Highlight.Condition=\"&#60;Value&#62; &#62; 0 &#38;&#38; &#34;x&#34;\"",
                           " Version=\"6.9.3\"", " Fill.BackColor=\"16777215\""}) {
    EXPECT_TRUE(written.contains(part)) << part;
  }
  // The kept Version is written once, not repeated by the writer.
  EXPECT_EQ(written.count(" Version="), 1);
  // ScriptLanguage is not among the root's kept attributes, yet the written file holds it once.
  EXPECT_EQ(written.count(" ScriptLanguage=\"PascalScript\""), 1);
  const Report second = ReadTemplate(written, QStringLiteral("written.fr3"));
  // Reading the written file gives an equal report, and writing that report again gives the same
  // bytes.
  EXPECT_TRUE(second == first);
  EXPECT_EQ(WriteTemplate(second), written);
  for (const auto& page : first.Pages) ExpectKeptWritten(*page, AttributesByName(written));
}

TEST(TemplateSchema, KeptAttributesTakePartInEquality) {
  const Report first = ReadTemplateFile(Fixture("kept_attributes.fr3"));
  struct Case { const char* what; std::function<void(Report&)> change; };
  const Case cases[] = {
      {"value on a view", [](Report& r) { r.FindObject(QStringLiteral("Memo1"))->RawAttributes[1].Value = QStringLiteral("XB"); }},
      {"order on a band",
       [](Report& r) {
         auto& kept = r.FindObject(QStringLiteral("ReportTitle1"))->RawAttributes;
         std::swap(kept[0], kept[1]);
       }},
      {"one less on an unknown object", [](Report& r) { r.FindObject(QStringLiteral("BarCode1"))->RawAttributes.pop_back(); }},
      {"one more on the root", [](Report& r) { r.RawAttributes.push_back({QStringLiteral("X"), QStringLiteral("1")}); }},
  };
  for (const Case& c : cases) {
    // Each change starts from a fresh copy, which must equal the original before the change.
    Report changed = first;
    EXPECT_TRUE(changed == first) << c.what;
    c.change(changed);
    EXPECT_FALSE(changed == first) << c.what;
  }
}

// Sets the member of `attr` in `o` to a value other than its default.
void ChangeMember(const AttributeSpec& attr, ReportObject& o) {
  // attr.In returns the address of the member in o, and the switch on attr.Type decides what type
  // it is cast to.
  void* m = attr.In(o);
  switch (attr.Type) {
    case AttributeType::Text: *static_cast<QString*>(m) = QStringLiteral("值 \"1\"\r\n&2"); break;
    // Adding to the default makes the value differ from it whatever the default is.
    case AttributeType::Number: *static_cast<double*>(m) = attr.Default + 1.25; break;
    case AttributeType::Integer: *static_cast<int*>(m) = int(attr.Default) + 3; break;
    // Sets true when the default is 0 and false otherwise, so the value always differs from it.
    case AttributeType::Bool: *static_cast<bool*>(m) = attr.Default == 0; break;
    // Picks the value of the last entry in the enumeration's name table.
    case AttributeType::Enum: attr.SetEnum(m, attr.Names->Entries[attr.Names->Count - 1].Value); break;
    case AttributeType::Fill: *static_cast<QColor*>(m) = QColor(10, 20, 30); break;
    case AttributeType::Font: static_cast<FontSpec*>(m)->Bold = true; static_cast<FontSpec*>(m)->Size = 12; break;
    case AttributeType::Frame: static_cast<Frame*>(m)->Typ = 5; static_cast<Frame*>(m)->TopLine.Width = 2.5; break;
    // ASSERT_TRUE in a void function only returns from this function, so the test goes on
    // afterwards.
    case AttributeType::PictureData: ASSERT_TRUE(static_cast<PictureView&>(o).SetImageData(PngBytes())); break;
    case AttributeType::RichData: static_cast<RichView&>(o).AddText(QStringLiteral("第一段\r\n2")); break;
  }
}

// A report with one object of each kind: the data page, a page, a band, and each view on it.
Report OneOfEachKind() {
  Report r;
  r.Pages.push_back(std::make_unique<ReportPage>(ObjectKind::DataPage));
  // emplace_back returns a reference to the new element, whose pointer is kept after the cast.
  auto* page = static_cast<ReportPage*>(r.Pages.emplace_back(std::make_unique<ReportPage>()).get());
  page->Name = QStringLiteral("Page1");
  Band* band = page->Add(std::make_unique<Band>());
  band->Name = QStringLiteral("Band1");
  band->Add(std::make_unique<MemoView>())->Name = QStringLiteral("Memo1");
  band->Add(std::make_unique<PictureView>())->Name = QStringLiteral("Picture1");
  band->Add(std::make_unique<RichView>())->Name = QStringLiteral("Rich1");
  band->Add(std::make_unique<LineView>())->Name = QStringLiteral("Line1");
  band->Add(std::make_unique<ShapeView>())->Name = QStringLiteral("Shape1");
  // The unknown view keeps its class name, which the writer needs to write its element.
  band->Add(std::make_unique<UnknownView>(QStringLiteral("TfrxGaugeView")))->Name = QStringLiteral("Gauge1");
  return r;
}

TEST(TemplateSchema, EverySchemaAttributeSurvivesWriteAndReadAndTakesPartInEquality) {
  const Report base = OneOfEachKind();
  // The unchanged report must already survive writing and reading, or every failure below would be
  // noise.
  ASSERT_TRUE(ReadTemplate(WriteTemplate(base), QStringLiteral("x")) == base);
  const char* const objects[] = {"Data", "Page1", "Band1", "Memo1", "Picture1", "Rich1", "Line1", "Shape1", "Gauge1"};
  for (const char* name : objects) {
    const ObjectKind kind = base.FindObject(QString::fromLatin1(name))->Kind();
    for (const AttributeSpec& attr : SchemaFor(kind)) {
      SCOPED_TRACE(std::string(name) + " " + attr.Name);
      // Name is skipped because the object is found by its name, which a change would break.
      if (attr.Type == AttributeType::Text && std::string(attr.Name) == "Name") continue;  // found by name below
      Report changed = base;
      ReportObject& o = *changed.FindObject(QString::fromLatin1(name));
      ChangeMember(attr, o);
      // One changed member must count as not default, differ from the base, make the reports
      // unequal, be written under its name and survive a read.
      EXPECT_FALSE(HoldsDefault(attr, o));
      EXPECT_FALSE(SameAttribute(attr, o, *base.FindObject(QString::fromLatin1(name))));
      EXPECT_FALSE(changed == base);
      const QByteArray written = WriteTemplate(changed);
      EXPECT_TRUE(written.contains(' ' + QByteArray(attr.Name)));
      EXPECT_TRUE(ReadTemplate(written, QStringLiteral("x")) == changed);
    }
  }
}

TEST(TemplateSchema, EnumerationsAreReadByEveryNameAndWrittenByTheFirst) {
  // Find returns the value of any matching name, else the fallback; fsAltDot reads as Dot, while
  // NameOf returns the first name, fsDot.
  EXPECT_EQ(kLineStyleNames.Find("fsAltDot", -1), int(LineStyle::Dot));
  EXPECT_STREQ(kLineStyleNames.NameOf(int(LineStyle::Dot)), "fsDot");
  // An unknown name returns the fallback -1.
  EXPECT_EQ(kHAlignNames.Find("haSideways", -1), -1);
  const Report r = ReadTemplate(
      "<TfrxReport><TfrxReportPage Name='P'><TfrxLineView Name='L' Frame.Style='fsAltDot' Frame.Typ='4'/>"
      "<TfrxMemoView Name='M' HAlign='haSideways' VAlign='vaBottom'/></TfrxReportPage></TfrxReport>",
      QStringLiteral("x"));
  EXPECT_EQ(ObjectCast<LineView>(*r.FindObject(QStringLiteral("L"))).Border.TopLine.Style, LineStyle::Dot);
  const auto& memo = ObjectCast<MemoView>(*r.FindObject(QStringLiteral("M")));
  // The unknown HAlign value leaves the default Left, while the valid VAlign is read.
  EXPECT_EQ(memo.HorzAlign, HAlign::Left);
  EXPECT_EQ(memo.VertAlign, VAlign::Bottom);
  // The line style is written under its first name, not the alias it was read by.
  EXPECT_TRUE(WriteTemplate(r).contains("Frame.Style=\"fsDot\""));
}

// A picture whose data cannot be decoded is shown empty, but the template keeps the data.
TEST(TemplateSchema, APictureThatCannotBeDecodedKeepsItsData) {
  const QByteArray blob = QByteArray("\x04") + "Data" + '\x0A' + QByteArray("\x0F\0\0\0", 4) + '\x0A' + "TPNGObject" +
                          "junk";
  // The blob is written as uppercase hex into Picture.PropData; its bytes after the header do not
  // form a picture.
  const QByteArray hex = blob.toHex().toUpper();
  std::vector<std::string> warnings;
  Report r = ReadTemplate("<TfrxReport><TfrxReportPage Name='P'><TfrxPictureView Name='Pic' Picture.PropData='" + hex +
                              "'/></TfrxReportPage></TfrxReport>",
                          QStringLiteral("x"), &warnings);
  auto& picture = ObjectCast<PictureView>(*r.FindObject(QStringLiteral("Pic")));
  // The view shows no image, yet the hex data is written back unchanged and reads back equal.
  EXPECT_TRUE(picture.ImageData.isEmpty());
  EXPECT_TRUE(Contains(warnings, "the picture of Pic cannot be decoded"));
  // Picture.PropData is a known attribute, so it gets no warning that it is ignored.
  EXPECT_FALSE(Contains(warnings, "attribute Picture.PropData"));
  const QByteArray written = WriteTemplate(r);
  EXPECT_TRUE(written.contains("Picture.PropData=\"" + hex + '"'));
  EXPECT_TRUE(ReadTemplate(written, QStringLiteral("x")) == r);

  // A new picture replaces the data kept.
  ASSERT_TRUE(picture.SetImageData(PngBytes()));
  const QByteArray replaced = WriteTemplate(r);
  EXPECT_EQ(replaced.count("Picture.PropData="), 1);
  EXPECT_EQ(ObjectCast<PictureView>(*ReadTemplate(replaced, QStringLiteral("x")).FindObject(QStringLiteral("Pic"))).ImageData,
            PngBytes());
}

TEST(TemplateSchema, TheReportKitsOwnTemplateKeepsItsAttributes) {
  ROSTERPAD_SKIP_UNLESS_PRESENT(ROSTERPAD_KIT_SAMPLE);
  const QString path = QStringLiteral(ROSTERPAD_KIT_SAMPLE);
  const Report first = ReadTemplateFile(path);
  const QByteArray written = WriteTemplate(first);
  const Report second = ReadTemplate(written, path);
  EXPECT_TRUE(second == first);
  for (const auto& page : first.Pages) ExpectKeptWritten(*page, AttributesByName(written));
  // The script, the data fields of the memos and the bar codes' settings are among them.
  EXPECT_TRUE(written.contains(" ScriptText.Text=\"var&#13;&#10;"));
  const ReportObject* barcode = nullptr;
  // Recursion over all children finds the first object of class TfrxBarCodeView, at any depth.
  std::function<void(const ReportObject&)> find = [&](const ReportObject& o) {
    if (!barcode && o.ClassName == QLatin1String("TfrxBarCodeView")) barcode = &o;
    for (const auto& c : o.Children) find(*c);
  };
  for (const auto& page : first.Pages) find(*page);
  ASSERT_NE(barcode, nullptr);
  // The bar code keeps more than three attributes that the reader does not interpret.
  EXPECT_GT(barcode->RawAttributes.size(), 3u);
}

}  // namespace
}  // namespace report
