// Printing both sides of the form: the front and back pages built from the document and the fill
// inputs, shown in the modal preview window, from which they are printed or exported. The window
// warns as the previews do: overflowing cells marked on the pages, the status line naming them and
// the misread year-months and family members the back page has no row for, and a year-month the
// fill refuses reported with the field's hint. A click on a name there closes the window and goes
// to that field's editor.

#include <optional>

#include "core/clock.h"
#include "core/io/rosterpad_error.h"
#include "editor/mainwindow/main_form.h"
#include "editor/mainwindow/overflow_bar.h"
#include "editor/mainwindow/paper_warnings.h"
#include "editor/mainwindow/record_editors.h"
#include "editor/preview/preview_control.h"
#include "editor/preview/preview_window.h"
#include "form/both_sides.h"
#include "form/fill/year_month_field.h"
#include "form/print_job_name.h"

namespace ui {

void TMainForm::PrintBothSides() {
  recordEditors_->TakePendingEdit();
  report::PreparedPages pages;
  OverflowList overflows;
  QStringList notes;
  try {
    recordEditors_->CollectMatters();
    pages = document_.BuildBothSides(
        paths_, rp::Today(),
        [&](const report::Report& filled, report::ViewMode viewMode, int firstPageIndex) {
          OverflowList side = ListTextOverflows(filled, viewMode, document_.Record(), firstPageIndex);
          overflows.marks.insert(overflows.marks.end(), side.marks.begin(), side.marks.end());
          overflows.captions << side.captions;
          overflows.targets.insert(overflows.targets.end(), side.targets.begin(), side.targets.end());
          if (viewMode == report::ViewMode::Back) {
            // The misread year-months once, then the back page's family rows.
            notes = PrintNotes(document_.Record(), {{&filled, viewMode}});
          }
        });
  } catch (const report::YearMonthFieldError& e) {
    throw rp::ConversionError(e.FieldMessage());
  }
  TPreviewWindow window(std::move(pages), report::ZoomMode::WholePage, dialogs(), this);
  window.SetDocumentName(report::PrintJobName(document_.Record().Name, report::ViewMode::Edit));
  window.Preview()->SetOverflowMarks(std::move(overflows.marks));
  auto* bar = new TOverflowBar;
  bar->setObjectName(QStringLiteral("PrintBothWarnings"));
  window.SetWarningBar(bar);
  bar->ShowNotes(notes);
  bar->ShowEntries(overflows.captions);
  std::optional<int> chosen;
  connect(bar, &TOverflowBar::EntryClicked, &window, [&window, &chosen](int index) {
    chosen = index;
    window.reject();
  });
  window.RunModal();
  if (chosen && *chosen < static_cast<int>(overflows.targets.size())) {
    GoToOverflowTarget(overflows.targets[static_cast<std::size_t>(*chosen)]);
  }
}

}  // namespace ui
