// The five shipped templates: the names and kinds the fillers look up, paper and margins, where
// the cells sit on the paper, frames, fonts and the stored resume formats.
#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "report/fr3/template_reader.h"
#include "report/model/band.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/report.h"
#include "report/model/rich_view.h"

namespace report {
namespace {

// The three layouts the tests tell apart. Registration is checked against the front's cells, memos
// and frames, and also carries a second page of its own.
enum class Design { Front, Back, Registration };

// One row per shipped template file. It holds the values each test compares the loaded report
// against, and the scale from design millimetres to paper millimetres.
struct TemplateCase {
  const char* file;
  Design design;
  double paperWidth, paperHeight;
  // Compared as-is with each printable page's PaperSize; paired with 210x297 paper as 9 and with
  // 182x257 as 13.
  int paperSize;
  double left, right, top, bottom;  // margins, mm
  // Pages after the data page at index 0, so a loaded report holds 1 + printablePages pages.
  int printablePages;
  // Rows of five MemoCY cells the template must carry; rows above this, up to 9, must be absent.
  int familyRows;
  // Design millimetres to paper millimetres: the design's printable area onto this paper's.
  double scaleX, scaleY;
};

// The printable areas are paper minus margins: A4 gives 210-19-17 = 174 by 297-20-15 = 262, and B5
// gives 182-19-17 = 146 by 257-22-18 = 217. A design moved to the other paper scales by the ratio
// of these areas.
constexpr double kFrontWidth = 174, kFrontHeight = 262;  // printable area of the front design (A4)
constexpr double kBackWidth = 146, kBackHeight = 217;    // printable area of the back design (B5)

const TemplateCase kTemplates[] = {
    {"RMSPBA_A4.fr3", Design::Front, 210, 297, 9, 19, 17, 20, 15, 1, 7, 1, 1},
    {"RMSPBA.fr3", Design::Front, 182, 257, 13, 19, 17, 22, 18, 1, 7, kBackWidth / kFrontWidth,
     kBackHeight / kFrontHeight},
    {"RMSPBB.fr3", Design::Back, 182, 257, 13, 19, 17, 22, 18, 1, 8, 1, 1},
    {"RMSPBB_A4.fr3", Design::Back, 210, 297, 9, 19, 17, 20, 15, 1, 8, kFrontWidth / kBackWidth,
     kFrontHeight / kBackHeight},
    {"RMSPBD.fr3", Design::Registration, 210, 297, 9, 19, 17, 20, 15, 2, 7, 1, 1},
};

// Reads the file from the source tree. Any reader warning fails the current test but still returns
// the report, printing only the first warning.
Report Load(const TemplateCase& c) {
  std::vector<std::string> warnings;
  Report r = ReadTemplateFile(QStringLiteral(ROSTERPAD_SOURCE_DIR "/templates/") + QLatin1String(c.file), &warnings);
  EXPECT_TRUE(warnings.empty()) << c.file << ": " << (warnings.empty() ? "" : warnings.front());
  return r;
}

// Every object of the printable pages with its page, in document order.
void ForEachView(const Report& r, const std::function<void(const ReportPage&, const Band&, const ReportObject&)>& f) {
  // Starts at page 1 so the data page is skipped. Each page child is cast to Band, so every child
  // of a printable page must be a band.
  for (int p = 1; p < r.PageCount(); ++p) {
    const ReportPage& page = r.Page(p);
    for (const auto& band : page.Children) {
      for (const auto& view : band->Children) f(page, ObjectCast<Band>(*band), *view);
    }
  }
}

// A null page means no view of that name was found.
struct Placed {
  const ReportPage* page = nullptr;
  double x = 0, y = 0, w = 0, h = 0;  // mm on the paper
};

// Gives the first view, in document order, whose name matches by SameNameAscii. Its paper position
// is the page margin plus the band offset plus the view's offset within the band, converted from
// pixels to millimetres.
Placed Place(const Report& r, const QString& name) {
  Placed found;
  ForEachView(r, [&](const ReportPage& page, const Band& band, const ReportObject& view) {
    // Once a match is stored, later views are ignored, so a name repeated on another page never
    // moves the result.
    if (found.page || !SameNameAscii(view.Name, name)) return;
    found = {&page, page.LeftMargin + PxToMm(band.Left + view.Left), page.TopMargin + PxToMm(band.Top + view.Top),
             PxToMm(view.Width), PxToMm(view.Height)};
  });
  return found;
}

// Lists MemoCY<row><column> for rows 1..rows and columns 1..5. For example, rows = 2 gives
// MemoCY11..MemoCY15 and MemoCY21..MemoCY25. The tests call it with at most 9 rows.
QStringList FamilyNames(int rows) {
  QStringList names;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= 5; ++c) names << QStringLiteral("MemoCY%1%2").arg(r).arg(c);
  return names;
}

// Memos the fillers look up on the front design, and so on the registration sheet too.
const QStringList kFrontMemos = {
    QStringLiteral("frxDBDatasetMainA0101"),   QStringLiteral("frxDBDatasetMainA0104s"),
    QStringLiteral("frxDBDatasetMainA0117s"),  QStringLiteral("frxDBDatasetMainA0127s"),
    QStringLiteral("MemoCSNY"),                QStringLiteral("MemoAGE"),
    QStringLiteral("frxDBDatasetMaina0134"),   QStringLiteral("frxDBDatasetMainA0111s"),
    QStringLiteral("frxDBDatasetMaine0114s1"), QStringLiteral("MemoZYZG"),
    QStringLiteral("frxDBDatasetMaina0187"),   QStringLiteral("frxDBDatasetMainE0101"),
    QStringLiteral("frxDBDatasetMaineZZMM"),   QStringLiteral("frxDBDatasetQRZXL"),
    QStringLiteral("frxDBDatasetQRZXX"),       QStringLiteral("frxDBDatasetZZXL"),
    QStringLiteral("frxDBDatasetZZXX"),        QStringLiteral("MemoNmrName"),
};
// Memos only the back design carries.
const QStringList kBackMemos = {QStringLiteral("MemoJC"), QStringLiteral("MemoNDKH"), QStringLiteral("MemoNrmLY"),
                                QStringLiteral("MemoCBDate")};
// Memos found only on the registration sheet's second page.
const QStringList kRegistrationSecondPage = {
    QStringLiteral("frxDBDatasetMainE0102"), QStringLiteral("frxDBDatasetMainE0103"), QStringLiteral("MemoNrmLY"),
    QStringLiteral("MemoCBDWYJ"), QStringLiteral("MemoCBDate")};

TEST(Templates, PaperMarginsAndBandFillingThePrintableWidth) {
  for (const TemplateCase& c : kTemplates) {
    SCOPED_TRACE(c.file);
    const Report r = Load(c);
    // One data page first, then the printable pages.
    ASSERT_EQ(r.PageCount(), 1 + c.printablePages);
    EXPECT_EQ(r.Page(0).Kind(), ObjectKind::DataPage);
    for (int p = 1; p <= c.printablePages; ++p) {
      const ReportPage& page = r.Page(p);
      EXPECT_EQ(page.PaperSize, c.paperSize);
      EXPECT_EQ(page.PageOrientation, Orientation::Portrait);
      EXPECT_DOUBLE_EQ(page.PaperWidth, c.paperWidth);
      EXPECT_DOUBLE_EQ(page.PaperHeight, c.paperHeight);
      EXPECT_DOUBLE_EQ(page.LeftMargin, c.left);
      EXPECT_DOUBLE_EQ(page.RightMargin, c.right);
      EXPECT_DOUBLE_EQ(page.TopMargin, c.top);
      EXPECT_DOUBLE_EQ(page.BottomMargin, c.bottom);
      // Each printable page has exactly one page-header band at the top-left of the printable
      // area. Its width equals the printable width, e.g. 174 mm on A4, and its height fits within
      // the printable height.
      ASSERT_EQ(page.Children.size(), 1u);
      const ReportObject& band = *page.Children.front();
      EXPECT_EQ(band.ClassName, QStringLiteral("TfrxPageHeader"));
      EXPECT_NEAR(band.Left, 0, 1e-9);
      EXPECT_NEAR(band.Top, 0, 1e-9);
      EXPECT_NEAR(PxToMm(band.Width), c.paperWidth - c.left - c.right, 0.01);
      EXPECT_LE(PxToMm(band.Height), c.paperHeight - c.top - c.bottom);
    }
  }
}

TEST(Templates, CarryTheFillersNamesWithTheirKindsAndNoOthersTwice) {
  for (const TemplateCase& c : kTemplates) {
    SCOPED_TRACE(c.file);
    const Report r = Load(c);
    QStringList memos = FamilyNames(c.familyRows);
    // The family rows the template must not have. For 7 rows this gives MemoCY81..MemoCY95, and
    // for 8 rows MemoCY91..MemoCY95.
    QStringList absent = FamilyNames(9).mid(5 * c.familyRows);
    // The back lacks the front's photo, resume and filler name. A front that is not a registration
    // sheet lacks the second-page E0102 and E0103 memos.
    if (c.design == Design::Back) {
      memos << kBackMemos;
      absent << QStringLiteral("MemoCBDWYJ") << QStringLiteral("MemoNmrName") << QStringLiteral("Picture1")
             << QStringLiteral("Rich1");
    } else {
      memos << kFrontMemos;
      if (c.design == Design::Registration) memos << kRegistrationSecondPage;
      else absent << QStringLiteral("frxDBDatasetMainE0102") << QStringLiteral("frxDBDatasetMainE0103");
    }
    for (const QString& name : memos) {
      const ReportObject* found = r.FindObject(name);
      ASSERT_NE(found, nullptr) << name.toStdString();
      EXPECT_EQ(found->Kind(), ObjectKind::Memo) << name.toStdString();
      // The stored name must match the spelling here exactly, letter case included.
      EXPECT_EQ(found->Name, name) << name.toStdString();
    }
    if (c.design != Design::Back) {
      ASSERT_NE(r.FindObject(QStringLiteral("Picture1")), nullptr);
      EXPECT_EQ(r.FindObject(QStringLiteral("Picture1"))->Kind(), ObjectKind::Picture);
      ASSERT_NE(r.FindObject(QStringLiteral("Rich1")), nullptr);
      EXPECT_EQ(r.FindObject(QStringLiteral("Rich1"))->Kind(), ObjectKind::Rich);
    }
    for (const QString& name : absent) EXPECT_EQ(r.FindObject(name), nullptr) << name.toStdString();

    // Names are compared lower-cased across all pages, bands and views. Page names are seeded
    // first, so a view may not share a name with any page, any band met so far or any earlier
    // view.
    QSet<QString> seen;
    for (int p = 0; p < r.PageCount(); ++p) seen.insert(r.Page(p).Name.toLower());
    ForEachView(r, [&](const ReportPage&, const Band& band, const ReportObject& view) {
      seen.insert(band.Name.toLower());
      EXPECT_FALSE(view.Name.isEmpty());
      EXPECT_FALSE(seen.contains(view.Name.toLower())) << "twice: " << view.Name.toStdString();
      seen.insert(view.Name.toLower());
    });
  }
}

TEST(Templates, CellsSitWhereTheDesignPutsThemScaledToThePaper) {
  // Design millimetres relative to the band; the band starts at the top-left of the printable area.
  struct Cell { const char* name; double x, y, w, h; };
  // Coordinates are on the design's own scale, relative to the band.
  const Cell front[] = {
      {"Memo22", 0, 0, 174, 9},       {"frxDBDatasetMainA0101", 17, 9, 27, 10}, {"MemoCSNY", 108, 9, 34, 5},
      {"MemoAGE", 108, 14, 34, 5},    {"Picture1", 142, 9, 32, 40},             {"frxDBDatasetZZXX", 89, 59, 85, 10},
      {"Rich1", 9, 79, 165, 100},     {"Memo8", 0, 179, 9, 72},                 {"MemoCY11", 9, 188, 11, 9},
      {"MemoCY35", 70, 206, 104, 9},  {"MemoCY75", 70, 242, 104, 9},            {"MemoNmrName", 25, 252, 25, 5},
  };
  const Cell back[] = {
      {"MemoJC", 12, 0, 134, 28},    {"MemoNDKH", 12, 28, 134, 18},   {"MemoNrmLY", 12, 46, 134, 20},
      {"MemoCY11", 12, 75, 11, 9},   {"MemoCY85", 73, 138, 73, 9},    {"MemoCBDate", 115, 170, 25, 5},
      {"Memo47", 0, 178, 12, 34},    {"MemoXZRMDate", 116, 204, 25, 5},
  };
  for (const TemplateCase& c : kTemplates) {
    SCOPED_TRACE(c.file);
    const Report r = Load(c);
    // Front and registration templates are checked against the same front cells.
    std::vector<Cell> cells = c.design == Design::Back ? std::vector<Cell>(std::begin(back), std::end(back))
                                                       : std::vector<Cell>(std::begin(front), std::end(front));
    // The second-page cells use the same band-relative design coordinates.
    if (c.design == Design::Registration) {
      cells.push_back({"frxDBDatasetMainE0102", 20, 0, 154, 20});
      cells.push_back({"MemoCBDate", 20, 180, 154, 10});
    }
    for (const Cell& cell : cells) {
      SCOPED_TRACE(cell.name);
      const Placed p = Place(r, QString::fromLatin1(cell.name));
      ASSERT_NE(p.page, nullptr);
      // Worked example, RMSPBA.fr3 with MemoCSNY: x = 19 + 108 × 0.839 ≈ 109.6 mm and y = 22 + 9 ×
      // 0.828 ≈ 29.5 mm, each within 0.1 mm.
      EXPECT_NEAR(p.x, c.left + cell.x * c.scaleX, 0.1);
      EXPECT_NEAR(p.y, c.top + cell.y * c.scaleY, 0.1);
      EXPECT_NEAR(p.w, cell.w * c.scaleX, 0.1);
      EXPECT_NEAR(p.h, cell.h * c.scaleY, 0.1);
    }
  }
  // The registration sheet carries the appointment matters on its second page.
  const Report d = Load(kTemplates[4]);
  // Page(0) is the data page, so Page(1) and Page(2) are the first and second printable pages.
  EXPECT_EQ(Place(d, QStringLiteral("MemoCBDWYJ")).page, &d.Page(2));
  EXPECT_EQ(Place(d, QStringLiteral("MemoNmrName")).page, &d.Page(1));
}

TEST(Templates, FramesHeavyOutsideThinInside) {
  // typ is a combination of Frame flags. The widths are for the left, top, right and bottom lines,
  // in that order.
  struct FrameCase { Design design; const char* name; int typ; double left, top, right, bottom; };
  const FrameCase cases[] = {
      {Design::Front, "Memo1", Frame::All, 1, 1, 0.3, 0.3},
      {Design::Front, "MemoCSNY", Frame::Left | Frame::Right | Frame::Top, 0.3, 1, 0.3, 0.3},
      {Design::Front, "MemoAGE", Frame::Left | Frame::Right | Frame::Bottom, 0.3, 0.3, 0.3, 0.3},
      {Design::Front, "frxDBDatasetMainA0117s", 0, 0, 0, 0, 0},
      {Design::Front, "Picture1", Frame::All, 1, 1, 1, 1},
      {Design::Front, "Rich1", Frame::All, 0.3, 0.3, 1, 1},
      {Design::Front, "MemoCY74", Frame::All, 0.3, 0.3, 0.3, 1},
      {Design::Front, "MemoCY75", Frame::All, 0.3, 0.3, 1, 1},
      {Design::Back, "MemoJC", Frame::All, 0.3, 1, 1, 0.3},
      {Design::Back, "MemoCY85", Frame::All, 0.3, 0.3, 1, 0.3},
      {Design::Back, "Memo47", Frame::All, 1, 0.3, 0.3, 1},
      {Design::Back, "MemoCBDate", 0, 0, 0, 0, 0},
      {Design::Registration, "frxDBDatasetMainE0102", Frame::All, 0.3, 1, 1, 0.3},
      {Design::Registration, "MemoCBDate", Frame::All, 0.3, 0.3, 1, 1},
  };
  for (const TemplateCase& t : kTemplates) {
    const Report r = Load(t);
    for (const FrameCase& c : cases) {
      // Front cases also run against the registration sheet, which carries the front design.
      const bool applies = c.design == t.design || (c.design == Design::Front && t.design == Design::Registration);
      if (!applies) continue;
      SCOPED_TRACE(std::string(t.file) + " " + c.name);
      const ReportObject* o = r.FindObject(QString::fromLatin1(c.name));
      ASSERT_NE(o, nullptr);
      // The border is read through the view's own class. Any view that is neither a memo nor a
      // picture is taken as a rich view.
      const Frame& f = o->Kind() == ObjectKind::Memo      ? ObjectCast<MemoView>(*o).Border
                       : o->Kind() == ObjectKind::Picture ? ObjectCast<PictureView>(*o).Border
                                                          : ObjectCast<RichView>(*o).Border;
      EXPECT_EQ(f.Typ, c.typ);
      // With no lines drawn, the line widths are not checked.
      if (c.typ == 0) continue;
      EXPECT_DOUBLE_EQ(f.LeftLine.Width, c.left);
      EXPECT_DOUBLE_EQ(f.TopLine.Width, c.top);
      EXPECT_DOUBLE_EQ(f.RightLine.Width, c.right);
      EXPECT_DOUBLE_EQ(f.BottomLine.Width, c.bottom);
    }
  }
}

TEST(Templates, FontsCaptionsAndSettings) {
  for (const TemplateCase& c : kTemplates) {
    SCOPED_TRACE(c.file);
    const Report r = Load(c);
    // One font scale for both axes, the smaller of the two. On RMSPBA it is 0.828, so body text is
    // 11 × 0.828 ≈ 9.1 and the title ≈ 14.9. On RMSPBB_A4 it is 1.192, giving ≈ 13.1 and ≈ 21.5.
    // No size goes below 9.
    const double scale = std::min(c.scaleX, c.scaleY);
    ForEachView(r, [&](const ReportPage&, const Band&, const ReportObject& view) {
      if (view.Kind() != ObjectKind::Memo) return;
      const MemoView& m = ObjectCast<MemoView>(view);
      SCOPED_TRACE(m.Name.toStdString());
      EXPECT_EQ(m.Font.Name, QStringLiteral("宋体"));
      const bool title = m.Name == QLatin1String("Memo22");
      EXPECT_EQ(m.Font.Bold, title);
      EXPECT_GE(m.Font.Size, 9);
      EXPECT_NEAR(m.Font.Size, std::max(9.0, (title ? 18 : 11) * scale), 0.5);
      // Only the title and MemoCBDWYJ are top-aligned; every other memo is centred vertically.
      EXPECT_EQ(m.VertAlign, title ? VAlign::Top : m.Name == QLatin1String("MemoCBDWYJ") ? VAlign::Top : VAlign::Center);
    });
    // The back's own checks, then the next template; the checks below hold for the front and
    // registration sheets.
    if (c.design == Design::Back) {
      const MemoView& date = ObjectCast<MemoView>(*r.FindObject(QStringLiteral("MemoCBDate")));
      EXPECT_TRUE(date.AutoWidth);
      EXPECT_EQ(date.HorzAlign, HAlign::Right);
      EXPECT_EQ(ObjectCast<MemoView>(*r.FindObject(QStringLiteral("Memo47"))).Text,
                QStringLiteral("审意\r\n批\u3000\r\n机\u3000\r\n关见"));
      EXPECT_EQ(ObjectCast<MemoView>(*r.FindObject(QStringLiteral("Memo21"))).Text.split(QStringLiteral("\r\n")).join(QString()),
                QStringLiteral("家庭主要成员及重要社会关系"));
      continue;
    }
    EXPECT_EQ(ObjectCast<MemoView>(*r.FindObject(QStringLiteral("Memo22"))).Text, QStringLiteral("干部任免审批表"));
    EXPECT_EQ(ObjectCast<MemoView>(*r.FindObject(QStringLiteral("Memo9"))).Text, QStringLiteral("出生年月\r\n(    岁)"));
    // The resume caption is stacked one piece per line, ten lines from 简 to 历.
    const QStringList resumeCaption = ObjectCast<MemoView>(*r.FindObject(QStringLiteral("Memo21"))).Text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(resumeCaption.size(), 10);
    EXPECT_EQ(resumeCaption.front(), QStringLiteral("简"));
    EXPECT_EQ(resumeCaption.back(), QStringLiteral("历"));
    const MemoView& filler = ObjectCast<MemoView>(*r.FindObject(QStringLiteral("MemoNmrName")));
    EXPECT_TRUE(filler.AutoWidth);
    EXPECT_EQ(filler.HorzAlign, HAlign::Left);
    EXPECT_EQ(ObjectCast<MemoView>(*r.FindObject(QStringLiteral("frxDBDatasetQRZXX"))).HorzAlign, HAlign::Left);
    EXPECT_EQ(ObjectCast<MemoView>(*r.FindObject(QStringLiteral("MemoCY14"))).HorzAlign, HAlign::Center);
    EXPECT_EQ(ObjectCast<MemoView>(*r.FindObject(QStringLiteral("MemoCY15"))).HorzAlign, HAlign::Left);
    EXPECT_EQ(ObjectCast<MemoView>(*r.FindObject(QStringLiteral("frxDBDatasetMaineZZMM"))).DisplayFormatStr,
              QStringLiteral("yyyy.mm"));
    EXPECT_TRUE(ObjectCast<PictureView>(*r.FindObject(QStringLiteral("Picture1"))).Center);
  }
}

// Rich1 exists only where the front design is. Its fonts are checked unscaled on both papers,
// unlike the memo fonts.
TEST(Templates, ResumeKeepsItsStoredFormatsOnEveryPaper) {
  for (const TemplateCase& c : kTemplates) {
    if (c.design == Design::Back) continue;
    SCOPED_TRACE(c.file);
    const Report r = Load(c);
    const RichView& rich = ObjectCast<RichView>(*r.FindObject(QStringLiteral("Rich1")));
    EXPECT_DOUBLE_EQ(rich.GapX, 2);
    EXPECT_DOUBLE_EQ(rich.GapY, 1);
    struct Para { const char* font; double size; int left, first; };
    // Three empty paragraphs. In the first two the first-line indent is the negative of the left
    // indent; the third has no indent.
    const Para expected[] = {{"宋体", 10, 1740, -1740}, {"宋体", 11, 1780, -1780}, {"Tahoma", 8, 0, 0}};
    ASSERT_EQ(rich.Paragraphs.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const RichParagraph& p = rich.Paragraphs[i];
      EXPECT_TRUE(p.Text.isEmpty());
      EXPECT_EQ(p.Char.FontName, QString::fromUtf8(expected[i].font));
      EXPECT_DOUBLE_EQ(p.Char.Size, expected[i].size);
      EXPECT_EQ(p.Para.LeftIndent, expected[i].left);
      EXPECT_EQ(p.Para.FirstIndent, expected[i].first);
    }
    EXPECT_EQ(rich.DefaultChar.FontName, QStringLiteral("宋体"));
    EXPECT_DOUBLE_EQ(rich.DefaultChar.Size, 10);
  }
}

}  // namespace
}  // namespace report
