/*
 * Ties the document's three filled reports to three preview controls and one overflow bar. Fill
 * fills the report shown last; on success ShowTextOverflows marks that preview's overflowing cells
 * and lists their captions and the print notes in the bar. Targets are kept index-aligned with the
 * bar's entries, so a clicked entry maps back to an OverflowTarget through overflowChosen. The
 * free functions gather the same warnings for any filled side and its first page index.
 */
#include "editor/mainwindow/preview_pane.h"

#include <QWidget>

#include <string>

#include "core/clock.h"
#include "core/io/rosterpad_error.h"
#include "editor/mainwindow/overflow_bar.h"
#include "editor/preview/preview_control.h"
#include "form/fill/filled_object_source.h"
#include "form/fill/print_warnings.h"
#include "form/fill/text_overflow.h"
#include "form/fill/year_month_field.h"

namespace ui {

// Year-month misreadings, judged against today, come first. Then each back or registration side
// adds the family members its filled report prints no row for. Front sides and sides without a
// report add nothing.
QStringList PrintNotes(const rp::TRmspbRecord& record, const std::vector<FilledSide>& sides) {
  QStringList notes;
  for (const report::FieldWarning& w : report::YearMonthMisreadings(record, rp::Today())) {
    notes << QString::fromUtf8(w.Text);
  }
  for (const FilledSide& side : sides) {
    const char* page = side.viewMode == report::ViewMode::Back       ? "背面"
                       : side.viewMode == report::ViewMode::Register ? "登记表"
                                                                      : nullptr;
    if (!page || !side.report) continue;
    const std::string left = report::FamilyRowsLeftOut(record, report::FamilyRowsPrinted(*side.report), page);
    if (!left.empty()) notes << QString::fromUtf8(left);
  }
  return notes;
}

OverflowList ListTextOverflows(const report::Report& filled, report::ViewMode viewMode,
                               const rp::TRmspbRecord& record, int firstPageIndex) {
  OverflowList list;
  for (const report::TextOverflow& overflow : report::FindTextOverflows(filled, viewMode)) {
    const std::string name = overflow.Object->Name.toStdString();
    const report::FilledObjectSource source = report::SourceOfFilledObject(name, record);
    // Overflow page numbers count from 1 within the report, so with firstPageIndex 2 a cell on the
    // report's page 1 is marked on page index 2 of the pages shown.
    list.marks.push_back({firstPageIndex + overflow.PageNumber - 1, overflow.Rect});
    // Caption and target are pushed alongside the mark, so marks, captions and targets stay
    // index-aligned.
    list.captions << QString::fromUtf8(source.Caption);
    list.targets.push_back({name, source.Field});
  }
  return list;
}

PreviewPane::PreviewPane(report::FormDocument& document, QWidget* widgetParent)
    : QObject(widgetParent), document_(document) {
  const struct {
    report::ViewMode view;
    const char* name;
  } previews[] = {
      {report::ViewMode::Front, "frxPreviewZM"},
      {report::ViewMode::Back, "frxPreviewBM"},
      {report::ViewMode::Register, "frxPreviewDJB"},
  };
  for (const auto& p : previews) {
    auto* preview = new TPreviewControl(widgetParent);
    preview->setObjectName(QString::fromLatin1(p.name));
    preview->SetHandlesWheel(false);  // the window's wheel handler scrolls the previews
    // Each preview shows the filled report of its view, whose address stays for the document's life.
    preview->SetReport(&document_.Filled(p.view));
    // The slot is the view's value minus 1, the same rule Preview uses to find it again.
    previews_[static_cast<int>(p.view) - 1] = preview;
  }
  overflowBar_ = new TOverflowBar(widgetParent);
  connect(overflowBar_, &TOverflowBar::EntryClicked, this, [this](int index) {
    // An index beyond the stored targets, for example after they were cleared, emits nothing.
    if (index < 0 || index >= static_cast<int>(overflowTargets_.size())) return;
    emit overflowChosen(overflowTargets_[static_cast<std::size_t>(index)]);
  });
}

TPreviewControl* PreviewPane::Preview(report::ViewMode view) const {
  switch (view) {
    case report::ViewMode::Front:
    case report::ViewMode::Back:
    case report::ViewMode::Register:
      return previews_[static_cast<int>(view) - 1];
    case report::ViewMode::Edit:
      break;
  }
  return nullptr;
}

void PreviewPane::Fill(rp::DayNumber today) {
  const report::ViewMode shown = document_.ShownReport();
  if (shown == report::ViewMode::Edit) return;
  // A failed fill leaves the filled report as it was, but its preview shows the error instead of
  // pages built before (perhaps another person's), and cannot be printed until a fill succeeds.
  TPreviewControl* preview = Preview(shown);
  // Marks and the status line are cleared before filling, so a failed fill leaves none from the
  // pages built before.
  ClearTextOverflows();
  try {
    document_.Fill(shown, document_.View(), today);
  } catch (const report::YearMonthFieldError& e) {
    // The clerk's own words: the field, the text typed and the form it should take.
    const std::string message = e.FieldMessage();
    preview->ShowFailure(QString::fromUtf8(message));
    emit printableChanged();
    // The year-month error is re-raised as a ConversionError carrying the field message, after the
    // preview shows it and printableChanged is said.
    throw rp::ConversionError(message);
  } catch (const std::exception& e) {
    preview->ShowFailure(QString::fromUtf8(e.what()));
    emit printableChanged();
    throw;
  }
  // Reached only when the fill succeeded.
  ShowTextOverflows();
}

void PreviewPane::Show(report::ViewMode view) {
  if (TPreviewControl* preview = Preview(view)) preview->ShowReport();
  emit printableChanged();
}

void PreviewPane::Refresh() {
  if (TPreviewControl* preview = ShownPreview()) preview->RefreshPreview();
  emit printableChanged();
}

bool PreviewPane::CanPrint() const {
  const TPreviewControl* preview = ShownPreview();
  // Null when no report was shown; otherwise printable only while the preview has at least one
  // page.
  return preview && preview->PageCount() > 0;
}

void PreviewPane::SetZoomMode(report::ZoomMode mode) {
  for (TPreviewControl* preview : previews_) preview->SetZoomMode(mode);
}

void PreviewPane::ScrollByWheel(int wheelDelta) {
  if (TPreviewControl* preview = Preview(document_.View())) preview->ScrollByWheel(wheelDelta);
}

void PreviewPane::ClearTextOverflows() {
  overflowTargets_.clear();
  overflowBar_->ShowNotes({});
  // With both lists empty, the bar ends up hidden.
  overflowBar_->ShowEntries({});
  if (TPreviewControl* preview = ShownPreview()) preview->SetOverflowMarks({});
}

void PreviewPane::ShowTextOverflows() {
  const report::ViewMode shown = document_.ShownReport();
  if (shown == report::ViewMode::Edit) return ClearTextOverflows();
  const report::Report& filled = document_.Filled(shown);
  // The pane's previews each show one report alone, so its pages start at index 0.
  OverflowList list = ListTextOverflows(filled, document_.View(), document_.Record(), 0);
  overflowTargets_ = std::move(list.targets);
  Preview(shown)->SetOverflowMarks(std::move(list.marks));
  // Notes are set before entries because ShowEntries re-shows the stored notes with the "；" that
  // the new entries call for. list.captions is still intact, since only targets and marks were
  // moved out.
  overflowBar_->ShowNotes(PrintNotes(document_.Record(), {{&filled, document_.View()}}));
  overflowBar_->ShowEntries(list.captions);
}

}  // namespace ui
