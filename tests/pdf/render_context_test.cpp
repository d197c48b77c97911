// A render context keeps what its owner drew for the drawings after it, but what a file or an image
// holds depends only on what is drawn into it: the same pages give the same bytes whether the
// context drew other forms, sides or papers before or is fresh.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <vector>

#include "core/day_number.h"
#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "export/page_export.h"
#include "form/fill/fill_dispatch.h"
#include "form/template_loading.h"
#include "report/render/prepared_pages.h"
#include "report/render/render_context.h"

namespace {

using report::Paper;
using report::ViewMode;

report::FillInputs Inputs(const char* lrm, const char* pic) {
  report::FillInputs inputs;
  inputs.Record = rp::ReadLrmFile(std::string(ROSTERPAD_FIXTURES_DIR "/") + lrm);
  QFile photo(QString::fromUtf8(QByteArray(ROSTERPAD_FIXTURES_DIR "/") + pic));
  if (photo.open(QIODevice::ReadOnly)) inputs.Photo = photo.readAll();
  inputs.Today = rp::EncodeDate(2013, 6, 15);
  return inputs;
}

// A form to draw: whose record, which views, which paper.
struct Form {
  const char* Lrm;
  const char* Pic;
  std::vector<ViewMode> Views;
  Paper PaperSize;
  const char* Resume = nullptr;  // in place of the file's (UTF-8)
};

// The pages of `form`, the views the fill left alone marked static as a batch marks them (drawn
// into blocks that later files with the same context place again).
report::PreparedPages Pages(const Form& form) {
  report::FillInputs inputs = Inputs(form.Lrm, form.Pic);
  if (form.Resume) inputs.Record.GZJL = rp::Gbk(form.Resume);
  report::TemplateState state;
  report::Report report;
  report::PreparedPages pages;
  for (ViewMode view : form.Views) {
    report::LoadTemplate(state, report, view, form.PaperSize, QStringLiteral(ROSTERPAD_SOURCE_DIR "/templates/"));
    const report::Report original = report;
    report::FillCurrentReport(report, view, inputs);
    report::AppendPages(pages, report, original);
  }
  return pages;
}

// The file with its creation time (to the second) blanked: everything else is compared.
QByteArray Bytes(const QByteArray& pdf) {
  QByteArray out = pdf;
  const qsizetype at = out.indexOf("/CreationDate (D:");
  if (at >= 0) out.replace(at + 17, 14, QByteArray(14, '0'));
  return out;
}

const Form kSampleBoth{"render_sample.LRM", "render_sample.pic", {ViewMode::Front, ViewMode::Back}, Paper::A4};
const Form kFullBoth{"full_sample.LRM", "full_sample.pic", {ViewMode::Front, ViewMode::Back}, Paper::A4};
const Form kFullFront{"full_sample.LRM", "full_sample.pic", {ViewMode::Front}, Paper::A4};
const Form kShortResume{"full_sample.LRM", "full_sample.pic", {ViewMode::Front}, Paper::A4,
                        "1985.09--1989.07  北京大学经济系学习\r\n1989.07--  国家计委干部"};
const Form kOtherResume{"full_sample.LRM", "full_sample.pic", {ViewMode::Front}, Paper::A4,
                        "1985.09--1989.07  北京大学经济系学习\r\n1989.07--  国家计委副司长"};
const Form kFullBack{"full_sample.LRM", "full_sample.pic", {ViewMode::Back}, Paper::A4};
const Form kFullBackB5{"full_sample.LRM", "full_sample.pic", {ViewMode::Back}, Paper::B5};
const Form kSampleRegister{"render_sample.LRM", "render_sample.pic", {ViewMode::Register}, Paper::A4};

const struct {
  const char* name;
  std::vector<Form> before;  // drawn first with the context
  Form form;                 // then this, compared with the same drawn with a fresh context
} kCases[] = {
    {"the same form again", {kFullBoth}, kFullBoth},
    {"another person on the same templates", {kSampleBoth}, kFullBoth},
    {"another resume before", {kShortResume}, kOtherResume},
    {"several people before", {kFullBoth, kSampleBoth, kFullBoth}, kSampleBoth},
    {"one side, then both", {kFullFront}, kFullBoth},
    {"the second side alone, then both", {kFullBack}, kFullBoth},
    {"another paper before", {kFullBackB5}, kFullBoth},
    {"another view before", {kSampleRegister}, kFullBoth},
    {"both sides, then one on another paper", {kFullBoth}, kFullBackB5},
};

TEST(RenderContext, PdfBytesDoNotDependOnWhatTheContextDrewBefore) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const QByteArray alone = Bytes(report::RenderPdf(Pages(c.form)));  // a fresh context of its own
    ASSERT_TRUE(alone.contains("/CreationDate (D:00000000000000Z)"));
    report::RenderContext context;
    for (const Form& earlier : c.before) report::RenderPdf(Pages(earlier), context);
    const QByteArray after = Bytes(report::RenderPdf(Pages(c.form), context));
    EXPECT_TRUE(after == alone) << "differs after " << c.before.size() << " files drawn with the context ("
                                << after.size() << " bytes against " << alone.size() << ")";
    EXPECT_TRUE(Bytes(report::RenderPdf(Pages(c.form), context)) == alone) << "differs drawn a second time";
  }
}

TEST(RenderContext, ImagesDoNotDependOnWhatTheContextDrewBefore) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const report::PreparedPages pages = Pages(c.form);
    report::RenderContext context;
    for (const Form& earlier : c.before) {
      for (const report::PreparedPage& page : Pages(earlier).Pages) report::RenderPageImage(page, 40, context);
    }
    for (std::size_t p = 0; p < pages.Pages.size(); ++p) {
      EXPECT_TRUE(report::RenderPageImage(pages.Pages[p], 40, context) == report::RenderPageImage(pages.Pages[p], 40))
          << "page " << p + 1;
    }
  }
}

}  // namespace
