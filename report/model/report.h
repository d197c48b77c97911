#pragma once
// A report: its page list (index 0 the data page, index 1 the first printable page) and the options
// the preview takes. A plain value: copying a report copies every object.

#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "report/model/report_page.h"

namespace report {

enum class ZoomMode { Default, WholePage, PageWidth };

class Report {
 public:
  Report() = default;
  Report(const Report& other);
  Report& operator=(const Report& other);
  Report(Report&&) = default;
  Report& operator=(Report&&) = default;

  // Entry `index` of the page list. Raises rp::RosterpadError "List index out of bounds (<index>)"
  // when there is no such entry.
  ReportPage& Page(int index);
  const ReportPage& Page(int index) const;
  int PageCount() const { return static_cast<int>(Pages.size()); }

  // Depth first over the pages and everything they hold, each object before its children, names
  // compared without regard to ASCII case; the first match or nullptr.
  ReportObject* FindObject(const QString& name);
  const ReportObject* FindObject(const QString& name) const;

  // Removes every page and resets the options.
  void Clear();
  bool IsEmpty() const { return Pages.empty(); }

  std::vector<std::unique_ptr<ReportPage>> Pages;
  double PreviewZoom = 1;
  report::ZoomMode PreviewZoomMode = ZoomMode::Default;
  // The root attributes the engine does not interpret (version, script, print options, ...), kept
  // as read.
  std::vector<RawAttribute> RawAttributes;

  friend bool operator==(const Report& a, const Report& b);
  friend bool operator!=(const Report& a, const Report& b) { return !(a == b); }
};

}  // namespace report
