/*
 * Fills a report by walking BindingTable: FillCurrentReport runs each filler whose objects the
 * view fills, at that filler's first entry, and then sets the margins on the front and back pages.
 * RunFiller maps each Filler to its function and passes the inputs that function reads.
 * FilledObjectNames lists the names of the same entries for a view.
 */
#include "form/fill/fill_dispatch.h"

#include "form/fill/back_page_fillers.h"
#include "form/fill/binding_table.h"
#include "form/fill/front_page_fillers.h"
#include "form/fill/resume_filler.h"

namespace report {

namespace {

void RunFiller(Filler filler, Report& report, ViewMode viewMode, const FillInputs& in, LineBreakCache* lineBreaks) {
  switch (filler) {
    case Filler::BasicData: FillBasicData(report, in.Record, in.Today); break;
    case Filler::Photo: FillPhoto(report, in.Photo); break;
    case Filler::PoliticalStatus: FillPoliticalStatus(report, in.Record); break;
    case Filler::Resume: FillResume(report, in.Record.GZJL, viewMode, in.PaperKind, in.Settings, lineBreaks); break;
    case Filler::Education: FillEducation(report, in.Record); break;
    // Ages are printed only on the back page. The registration sheet and the editing view print
    // birth year-months.
    case Filler::Family: FillFamily(report, in.Record, viewMode == ViewMode::Back, in.Today); break;
    case Filler::Rewards: FillRewards(report, in.Record); break;
    case Filler::Evaluations: FillEvaluations(report, in.Record); break;
    case Filler::AppointmentMatters: FillAppointmentMatters(report, in.Matters); break;
  }
}

}  // namespace

void ApplyMargins(Report& report, ViewMode viewMode, Paper paper, bool mirroredMargins, const LayoutSettings& s) {
  const bool pageA4 = paper == Paper::A4;
  double left, right;
  if (mirroredMargins) {
    left = pageA4 ? s.FLeftMarginA4 : s.FLeftMarginB5;
    right = pageA4 ? s.FRightMarginA4 : s.FRightMarginB5;
    // The back page's margins trade sides; for example, a left margin of 25 and a right margin of
    // 15 become 15 and 25.
    if (viewMode == ViewMode::Back) std::swap(left, right);
  } else {
    left = right = pageA4 ? s.FEqualMarginA4 : s.FEqualMarginB5;
  }
  // Page list entry 1 is used. A report without that entry raises an index error here.
  ReportPage& page = report.Page(1);
  page.LeftMargin = left;
  page.RightMargin = right;
}

void FillCurrentReport(Report& report, ViewMode viewMode, const FillInputs& in, LineBreakCache* lineBreaks) {
  // Each filler of the view's objects once, in the order of the table.
  const unsigned view = ViewBit(viewMode);
  // One flag per Filler value, indexed by the enum's order. AppointmentMatters is the last value,
  // so the array covers every filler.
  bool ran[int(Filler::AppointmentMatters) + 1] = {};
  for (const ObjectBinding& b : BindingTable()) {
    // Skips entries this view does not fill. It also skips fillers that already ran, since one
    // filler writes all its objects at once.
    if (!(b.FilledIn & view) || ran[int(b.WrittenBy)]) continue;
    ran[int(b.WrittenBy)] = true;
    RunFiller(b.WrittenBy, report, viewMode, in, lineBreaks);
  }
  if (viewMode == ViewMode::Front || viewMode == ViewMode::Back) {
    ApplyMargins(report, viewMode, in.PaperKind, in.MirroredMargins, in.Settings);
  }
}

std::vector<std::string> FilledObjectNames(ViewMode viewMode) {
  std::vector<std::string> names;
  for (const ObjectBinding& b : BindingTable()) {
    if (b.FilledIn & ViewBit(viewMode)) names.push_back(b.Object);
  }
  return names;
}

}  // namespace report
