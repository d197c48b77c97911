/*
 * Copies, indexes, searches, clears and compares a report, handing each page to the object tree's
 * own Clone, FindObject and Equals.
 */
#include "report/model/report.h"

#include "core/io/rosterpad_error.h"

namespace report {

Report::Report(const Report& other)
    : PreviewZoom(other.PreviewZoom), PreviewZoomMode(other.PreviewZoomMode), RawAttributes(other.RawAttributes) {
  Pages.reserve(other.Pages.size());
  for (const auto& page : other.Pages) {
    // Clone hands back a ReportObject while the list holds ReportPage, so ownership is released
    // and the pointer cast back.
    Pages.emplace_back(static_cast<ReportPage*>(page->Clone().release()));
  }
}

Report& Report::operator=(const Report& other) {
  // The full copy is built before anything here changes and is then moved in, so a copy that
  // throws leaves this report as it was.
  if (this != &other) *this = Report(other);
  return *this;
}

ReportPage& Report::Page(int index) {
  if (index < 0 || index >= PageCount()) {
    // With two pages, index 2 raises "List index out of bounds (2)"; negative indices raise too.
    throw rp::RosterpadError("List index out of bounds (" + std::to_string(index) + ")");
  }
  return *Pages[std::size_t(index)];
}

const ReportPage& Report::Page(int index) const { return const_cast<Report*>(this)->Page(index); }

ReportObject* Report::FindObject(const QString& name) {
  for (auto& page : Pages) {
    if (ReportObject* found = page->FindObject(name)) return found;
  }
  return nullptr;
}

const ReportObject* Report::FindObject(const QString& name) const {
  return const_cast<Report*>(this)->FindObject(name);
}

void Report::Clear() { *this = Report(); }

bool operator==(const Report& a, const Report& b) {
  if (a.PreviewZoom != b.PreviewZoom || a.PreviewZoomMode != b.PreviewZoomMode || a.RawAttributes != b.RawAttributes ||
      a.Pages.size() != b.Pages.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.Pages.size(); ++i) {
    // Pages are compared in list order, so the same pages in another order make the reports
    // unequal.
    if (!a.Pages[i]->Equals(*b.Pages[i])) return false;
  }
  return true;
}

}  // namespace report
