#include "form/fill/fill_dispatch.h"

#include "form/fill/back_page_fillers.h"
#include "form/fill/front_page_fillers.h"
#include "form/fill/resume_filler.h"

namespace report {

namespace {

void FillFrontPage(Report& report, ViewMode viewMode, const FillInputs& in) {
  FillBasicData(report, in.Record, in.Today);
  FillPhoto(report, in.Photo);
  FillPoliticalStatus(report, in.Record);
  FillResume(report, in.Record.GZJL, viewMode, in.PaperKind, in.Settings);
  FillEducation(report, in.Record);
}

}  // namespace

void ApplyMargins(Report& report, ViewMode viewMode, Paper paper, bool mirroredMargins, const LayoutSettings& s) {
  const bool pageA4 = paper == Paper::A4;
  double left, right;
  if (mirroredMargins) {
    left = pageA4 ? s.FLeftMarginA4 : s.FLeftMarginB5;
    right = pageA4 ? s.FRightMarginA4 : s.FRightMarginB5;
    if (viewMode == ViewMode::Back) std::swap(left, right);
  } else {
    left = right = pageA4 ? s.FEqualMarginA4 : s.FEqualMarginB5;
  }
  ReportPage& page = report.Page(1);
  page.LeftMargin = left;
  page.RightMargin = right;
}

void FillCurrentReport(Report& report, ViewMode viewMode, const FillInputs& in) {
  switch (viewMode) {
    case ViewMode::Front:
      FillFrontPage(report, viewMode, in);
      ApplyMargins(report, viewMode, in.PaperKind, in.MirroredMargins, in.Settings);
      break;
    case ViewMode::Back:
      FillFamily(report, in.Record, true, in.Today);
      FillRewards(report, in.Record);
      FillEvaluations(report, in.Record);
      FillAppointmentMatters(report, in.Matters);
      ApplyMargins(report, viewMode, in.PaperKind, in.MirroredMargins, in.Settings);
      break;
    default:
      FillFrontPage(report, viewMode, in);
      FillFamily(report, in.Record, false, in.Today);
      FillAppointmentMatters(report, in.Matters);
      break;
  }
}

std::vector<std::string> FilledObjectNames(ViewMode viewMode) {
  const std::vector<std::string> front = {
      "frxDBDatasetMainA0101", "frxDBDatasetMainA0104s", "frxDBDatasetMainA0117s", "frxDBDatasetMainA0127s",
      "MemoCSNY", "MemoAGE", "frxDBDatasetMaina0134", "frxDBDatasetMainA0111s", "frxDBDatasetMaine0114s1",
      "MemoZYZG", "frxDBDatasetMaina0187", "frxDBDatasetMainE0101", "frxDBDatasetMainE0102",
      "frxDBDatasetMainE0103", "Picture1", "frxDBDatasetMaineZZMM", "Rich1", "frxDBDatasetQRZXL",
      "frxDBDatasetQRZXX", "frxDBDatasetZZXL", "frxDBDatasetZZXX"};
  std::vector<std::string> family;
  for (int row = 1; row <= 9; ++row) {
    for (int column = 1; column <= 5; ++column) {
      family.push_back("MemoCY" + std::to_string(row) + std::to_string(column));
    }
  }
  const std::vector<std::string> matters = {"MemoNrmLY", "MemoCBDWYJ", "MemoNmrName", "MemoCBDate"};

  std::vector<std::string> names;
  auto append = [&names](const std::vector<std::string>& more) { names.insert(names.end(), more.begin(), more.end()); };
  if (viewMode == ViewMode::Back) {
    append(family);
    names.push_back("MemoJC");
    names.push_back("MemoNDKH");
    append(matters);
  } else {
    append(front);
    if (viewMode != ViewMode::Front) {
      append(family);
      append(matters);
    }
  }
  return names;
}

}  // namespace report
