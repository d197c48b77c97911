#pragma once
// What built pages show: the text of one memo, for tests that check what a preview holds.

#include <QString>

#include "report/model/memo_view.h"
#include "report/model/report.h"
#include "report/render/prepared_pages.h"

namespace report_test {

// The text that built pages show for the memo `name`, or a null string.
inline QString ShownText(const report::PreparedPages& pages, const QString& name) {
  for (const report::PreparedPage& page : pages.Pages) {
    for (const report::PreparedView& view : page.Views) {
      if (view.Object->Name == name && view.Object->Kind() == report::ObjectKind::Memo) {
        return static_cast<const report::MemoView&>(*view.Object).Text;
      }
    }
  }
  return QString();
}

}  // namespace report_test
