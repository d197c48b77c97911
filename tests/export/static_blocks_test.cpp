// What the fill leaves as the template has it is drawn once per render context into blocks that later PDF
// files place again: the pages look and read exactly as when every view is drawn, and each file
// still holds its own form's text.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <set>
#include <sstream>
#include <string>

#include "core/day_number.h"
#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "export/page_export.h"
#include "form/fill/fill_dispatch.h"
#include "form/template_loading.h"
#include "report/render/render_context.h"
#include "report/render/prepared_pages.h"
#include "support/pdf_checks.h"

namespace {

report::FillInputs SampleInputs() {
  report::FillInputs inputs;
  inputs.Record = rp::ReadLrmFile(ROSTERPAD_FIXTURES_DIR "/render_sample.LRM");
  QFile photo(QStringLiteral(ROSTERPAD_FIXTURES_DIR "/render_sample.pic"));
  if (photo.open(QIODevice::ReadOnly)) inputs.Photo = photo.readAll();
  inputs.Today = rp::EncodeDate(2013, 6, 15);
  return inputs;
}

// Both sides of `inputs` on A4; the views the fill left alone are marked when `markStatic`.
report::PreparedPages BothSides(const report::FillInputs& inputs, bool markStatic) {
  report::TemplateState state;
  report::Report report;
  report::PreparedPages pages;
  for (report::ViewMode view : {report::ViewMode::Front, report::ViewMode::Back}) {
    report::LoadTemplate(state, report, view, report::Paper::A4, QStringLiteral(ROSTERPAD_SOURCE_DIR "/templates/"));
    const report::Report original = report;
    report::FillCurrentReport(report, view, inputs);
    if (markStatic) report::AppendPages(pages, report, original);
    else report::AppendPages(pages, report);
  }
  return pages;
}

const report::PreparedView* ViewNamed(const report::PreparedPages& pages, const char* name) {
  for (const auto& page : pages.Pages)
    for (const auto& view : page.Views)
      if (view.Object->Name == QLatin1String(name)) return &view;
  return nullptr;
}

struct Written {
  std::string Path;
  std::string Text;    // pdftotext, laid out as on the page
  std::string Fonts;   // pdffonts
  QImage Pages[2];     // as poppler draws them at 60 dpi
  std::string GhostscriptPages;  // as Ghostscript draws them, 150 dpi without smoothing (empty without gs)
};

Written Write(const QTemporaryDir& dir, const QString& name, const QByteArray& pdf) {
  Written w;
  w.Path = dir.filePath(name).toStdString();
  QFile out(QString::fromStdString(w.Path));
  EXPECT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(pdf);
  out.close();
  EXPECT_EQ(testsupport::QpdfProblems(w.Path), "") << w.Path;
  EXPECT_EQ(testsupport::FontsNotEmbeddedAsSubsets(w.Path), "") << w.Path;
  w.Text = testsupport::PdfToText(w.Path, testsupport::PdfTextOrder::Layout);
  w.Fonts = testsupport::RunProgram("pdffonts", {w.Path}).out;
  const std::string stem = dir.filePath(name + QStringLiteral("-page")).toStdString();
  testsupport::RunProgram("pdftoppm", {"-r", "60", "-png", w.Path, stem});
  for (int p = 0; p < 2; ++p) w.Pages[p] = QImage(QString::fromStdString(stem + "-" + std::to_string(p + 1) + ".png"));
  // Ghostscript places each glyph on whole pixels, so it also sees a glyph that moved a fraction.
  w.GhostscriptPages = testsupport::RunProgram("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pgmraw", "-r150",
                                                      "-sOutputFile=-", w.Path}).out;
  return w;
}

// The font names pdffonts lists ("ABCDEF+UMingCN").
std::set<std::string> FontNames(const std::string& pdffonts) {
  std::set<std::string> names;
  std::istringstream lines(pdffonts);
  std::string line;
  for (bool table = false; std::getline(lines, line);) {
    if (table) names.insert(line.substr(0, line.find(' ')));
    table = table || line.rfind("---", 0) == 0;
  }
  return names;
}

TEST(StaticBlocks, OnlyViewsTheFillLeftAloneAreStatic) {
  const report::PreparedPages pages = BothSides(SampleInputs(), true);
  const struct {
    const char* name;
    bool isStatic;
  } kCases[] = {
      {"Memo1", true},                    // a caption
      {"frxDBDatasetMainA0101", false},   // the name the fill writes
      {"MemoCSNY", false},                // the birth date
      {"Picture1", false},                // the photo: pictures are never static
      {"Rich1", false},                   // the resume
  };
  for (const auto& c : kCases) {
    const report::PreparedView* view = ViewNamed(pages, c.name);
    ASSERT_TRUE(view) << c.name;
    EXPECT_EQ(view->Static, c.isStatic) << c.name;
  }
  for (const auto& page : BothSides(SampleInputs(), false).Pages)
    for (const auto& view : page.Views) EXPECT_FALSE(view.Static) << "without the template nothing is static";
}

TEST(StaticBlocks, FilesWithBlocksLookAndReadAsFilesDrawnViewByView) {
  QTemporaryDir dir;
  const report::FillInputs first = SampleInputs();
  report::FillInputs second = first;
  second.Record.Name = rp::Gbk("欧阳春晓");
  const Written plain = Write(dir, QStringLiteral("plain.pdf"), report::RenderPdf(BothSides(first, false)));
  const Written plainSecond = Write(dir, QStringLiteral("plain2.pdf"), report::RenderPdf(BothSides(second, false)));
  report::RenderContext context;
  const Written recorded = Write(dir, QStringLiteral("recorded.pdf"), report::RenderPdf(BothSides(first, true), context));
  const Written placed = Write(dir, QStringLiteral("placed.pdf"), report::RenderPdf(BothSides(second, true), context));
  EXPECT_NE(recorded.Fonts, plain.Fonts) << "the captions are drawn in a font set of their own";
  for (int p = 0; p < 2; ++p) {
    ASSERT_FALSE(plain.Pages[p].isNull()) << "pdftoppm drew nothing";
    EXPECT_EQ(recorded.Pages[p], plain.Pages[p]) << "page " << p + 1;
    EXPECT_EQ(placed.Pages[p], plainSecond.Pages[p]) << "page " << p + 1;
  }
  if (plain.GhostscriptPages.empty()) {
    std::printf("skipped: Ghostscript (gs) is not installed\n");
  } else {
    EXPECT_TRUE(recorded.GhostscriptPages == plain.GhostscriptPages) << "Ghostscript draws the first file otherwise";
    EXPECT_TRUE(placed.GhostscriptPages == plainSecond.GhostscriptPages) << "Ghostscript draws the second otherwise";
  }
  EXPECT_EQ(recorded.Text, plain.Text);
  EXPECT_EQ(placed.Text, plainSecond.Text);
  EXPECT_NE(placed.Text.find("欧阳春晓"), std::string::npos);
  EXPECT_EQ(placed.Text.find(rp::Utf8(first.Record.Name)), std::string::npos)
      << "the first form's name stays in its file";
  // The second file placed the blocks the first recorded: it holds the same captions' subset, and a
  // subset of its own for its values.
  std::set<std::string> shared;
  for (const std::string& name : FontNames(recorded.Fonts))
    if (FontNames(placed.Fonts).count(name)) shared.insert(name);
  EXPECT_EQ(shared.size(), 1u) << recorded.Fonts << placed.Fonts;
  EXPECT_EQ(FontNames(placed.Fonts).size(), 2u) << placed.Fonts;
}

}  // namespace
