#pragma once
// The form document: one person's record, the names of its .LRM file and of the photo sidecar
// beside it, whether either has changes not yet written, the photo's bytes, the appointment
// matters, the paper, margins and view, and for each of the three reports its template and the
// copy filled last. The window shows it and asks the questions; the document does the work that
// needs no window, and tells its watchers what changed through its signals.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <string>
#include <vector>

#include "core/day_number.h"
#include "core/layout_settings.h"
#include "core/lrm_store_check.h"
#include "core/rmspb_record.h"
#include "form/both_sides.h"
#include "form/fill/fill_inputs.h"
#include "form/fill/view_mode.h"
#include "form/template_loading.h"
#include "report/model/report.h"
#include "report/render/prepared_pages.h"
#include "report/render/rich_text_layout.h"

namespace report {

// What writing the record would store, checked before anything is asked or written.
struct SaveCheck {
  rp::TRmspbRecord Cleaned;                    // the record with '"', '#', '@' replaced where the file needs it
  std::vector<rp::StoreProblem> Replaced;      // the replacements made in Cleaned
  std::vector<rp::StoreProblem> Unstorable;    // what the file cannot hold at all: the save must stop
};

// Copies `templ`, runs the fillers of `viewMode` on the copy and returns it; `templ` is never
// written. A failing filler raises its error and nothing is returned. `lineBreaks`: as for
// FillCurrentReport.
Report FilledCopy(const Report& templ, ViewMode viewMode, const FillInputs& inputs,
                  LineBreakCache* lineBreaks = nullptr);

class FormDocument : public QObject {
  Q_OBJECT
 public:
  explicit FormDocument(QObject* parent = nullptr);

  // ---- the record and its files

  const rp::TRmspbRecord& Record() const { return record_; }
  // Makes `record` the document's record; recordChanged when it differs. The changed flags are
  // not touched: whoever edits decides about them.
  void SetRecord(rp::TRmspbRecord record);

  // The record has changes that are not in FileName() (FDataChanged).
  bool IsRecordModified() const { return recordModified_; }
  void SetRecordModified(bool modified);
  // The photo has changes that are not in PhotoFileName() (FPhotoChanged).
  bool IsPhotoModified() const { return photoModified_; }
  void SetPhotoModified(bool modified);
  // True when the record or the photo has changes not yet written; modifiedChanged when this turns.
  bool IsModified() const { return recordModified_ || photoModified_; }

  // The .LRM file (FFileName), empty for a document never saved, and its photo sidecar
  // (FPhotoFileName), empty with it.
  const QString& FileName() const { return fileName_; }
  const QString& PhotoFileName() const { return photoFileName_; }
  // Makes LrmFileNameFor(fileName) the document's file and its sidecar the photo file; an empty
  // `fileName` leaves the document without names. fileNameChanged when the name changes.
  void SetFileName(const QString& fileName);
  // The name a save under `fileName` writes to: `fileName` with ".LRM" added unless it ends so.
  static QString LrmFileNameFor(const QString& fileName);

  // Characters the last collection from the editors could not encode; they stop the next save.
  const std::vector<rp::StoreProblem>& Uncollected() const { return uncollected_; }
  void SetUncollected(std::vector<rp::StoreProblem> problems) { uncollected_ = std::move(problems); }

  // The New command's record (男, 汉族, the rest empty) without file or photo names. The changed
  // flags stay as they are: the question about them was asked before.
  void New();

  // Reads the .LRM file at `path` and makes it the document: its record, its name and the name of
  // its photo sidecar. A file that cannot be read raises its error and leaves the document as it
  // was. The changed flags are not touched.
  void Open(const QString& path);

  // What writing the record would store: Uncollected() plus what the file cannot hold after the
  // replacements.
  SaveCheck CheckForSave() const;

  // Writes the record to FileName() (through the atomic writer) and clears the record's changed
  // flag. A failed write raises an error naming the file and leaves the flag set.
  void WriteRecord();
  // Whether another program or window changed FileName() since this document read or wrote it:
  // its bytes are no longer those (compared by size and SHA-256). False for a document without a
  // file, for a file that is gone or cannot be read, and after SetFileName gave the document
  // another file (nothing of it was read here).
  bool FileChangedOnDisk() const;

  // ---- the photo

  // The bytes of the picture file the photo shows (empty: no picture). Setting them does not touch
  // the photo's changed flag.
  const QByteArray& Photo() const { return photo_; }
  void SetPhoto(QByteArray bytes) { photo_ = std::move(bytes); }
  // The picture file to show for this document: the sidecar when the document has one on disk,
  // otherwise `nonPhotoPath`.
  QString PhotoToShow(const QString& nonPhotoPath) const;
  // Writes Photo() to the sidecar when the photo changed, then clears the photo's flag. Raises,
  // with the flag still set, when the document has no name yet or the write fails.
  void WritePhoto();

  // ---- what the fill reads besides the record

  // The appointment matters of the back page (任免事项), GBK; they belong to no file.
  const AppointmentMatters& Matters() const { return matters_; }
  void SetMatters(AppointmentMatters matters) { matters_ = std::move(matters); }
  Paper PaperKind() const { return paper_; }
  // The paper of the templates loaded next; the loaded ones stay (SwitchPaper loads them anew).
  void SetPaperKind(Paper paper) { paper_ = paper; }
  bool MirroredMargins() const { return mirroredMargins_; }  // the "对称页边距" box
  void SetMirroredMargins(bool mirrored) { mirroredMargins_ = mirrored; }
  const LayoutSettings& Layout() const { return layout_; }
  void SetLayout(LayoutSettings layout) { layout_ = std::move(layout); }

  // Everything the fillers read, as the document holds it, with `today` for the ages. The one
  // place the fill inputs are put together: the editor, the command line and the batch use it.
  FillInputs MakeFillInputs(rp::DayNumber today) const;

  // ---- the view

  // The view shown (FViewMode): the editing tabs or one of the three previews.
  ViewMode View() const { return view_; }
  void SetView(ViewMode view) { view_ = view; }
  // The report of the preview shown last (FCurrentReport): Front, Back or Register; Edit for none.
  ViewMode ShownReport() const { return shownReport_; }
  void SetShownReport(ViewMode view) { shownReport_ = view; }

  // ---- the three reports: for each, the template as loaded (or as the designer left it) and
  // the copy of it filled last

  const TemplateState& Templates() const { return templates_; }
  // Whether `view`'s preview needs a full build the next time it is shown (its FNeedPrepare flag):
  // false once that build is made.
  void SetNeedPrepare(ViewMode view, bool need);
  // Forgets which template was loaded last and asks every view for a full build (start-up).
  void ResetTemplates();

  // The template of `view` (Front, Back or Register; others raise rp::RosterpadError).
  const Report& Template(ViewMode view) const;
  // The report the preview of `view` shows: the template's copy filled last, or the template
  // itself until a fill succeeds. Its address stays the same for the document's life.
  const Report& Filled(ViewMode view) const;
  // Makes `edited` the template of `view` and its filled report (the designer's result: it
  // shows at the next build and lasts until the template is loaded again).
  void TakeEditedTemplate(ViewMode view, Report edited);
  // Sets the zoom mode of every template and filled report.
  void SetPreviewZoomMode(ZoomMode mode);

  // Loads the template of `view` for PaperKind() as LoadTemplate does; when it loads, the filled
  // report becomes the template. A broken file raises with the view's template empty.
  void LoadTemplate(ViewMode view, const TemplateSource& source, std::vector<std::string>* warnings = nullptr);
  // The paper switch: makes `paper` the document's paper and loads the templates of the front
  // page, the back page and the registration sheet, in that order (so every FNeedPrepare flag
  // becomes true). The view and the shown report are not touched; the first error stops there
  // and is raised.
  void SwitchPaper(Paper paper, const TemplateSource& source, std::vector<std::string>* warnings = nullptr);

  // Fills a copy of the template of `report` with the fillers of `fillers` and MakeFillInputs(today),
  // and makes it the filled report of `report`. A failing filler raises its error and leaves the
  // filled report as it was: no half-written report exists.
  void Fill(ViewMode report, ViewMode fillers, rp::DayNumber today);

  // Both sides of the form for printing together (BuildBothSides with the document's templates'
  // bookkeeping and MakeFillInputs(today)). No filled report is touched.
  PreparedPages BuildBothSides(const TemplateSource& source, rp::DayNumber today, const FilledSideObserver& observe);

 signals:
  void modifiedChanged(bool modified);
  void fileNameChanged(const QString& fileName);
  void recordChanged();

 private:
  std::size_t IndexOf(ViewMode view) const;
  void SetFlags(bool record, bool photo);

  rp::TRmspbRecord record_;  // starts with every field empty
  bool recordModified_ = false;
  bool photoModified_ = false;
  QString fileName_;
  QString photoFileName_;
  // FileName()'s bytes as this document last read or wrote them: size and SHA-256; empty: none.
  qint64 fileSize_ = -1;
  QByteArray fileDigest_;
  void RememberFileBytes();
  std::vector<rp::StoreProblem> uncollected_;

  QByteArray photo_;
  AppointmentMatters matters_;
  Paper paper_ = Paper::A4;
  bool mirroredMargins_ = true;
  LayoutSettings layout_;
  ViewMode view_ = ViewMode::Edit;
  ViewMode shownReport_ = ViewMode::Edit;

  TemplateState templates_;
  std::array<Report, 3> templateReports_;  // front, back, registration sheet
  std::array<Report, 3> filled_;
};

}  // namespace report
