#pragma once
// The form document: one person's record, the names of its .LRM file and of the photo sidecar
// beside it, whether either has changes not yet written, the photo's bytes, the appointment
// matters, the paper, margins and view, and for each of the three reports its template and the
// copy filled last. The document decides what may be written: it holds the lock of its file (or
// knows why it may only read it), the bytes of the file as it read them, the recovery file of its
// unsaved changes, and writes the form and its photo together or not at all. The window shows it
// and asks the questions; the document does the work that needs no window, and tells its watchers
// what changed through its signals.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/day_number.h"
#include "core/layout_settings.h"
#include "core/lrm_store_check.h"
#include "core/rmspb_record.h"
#include "form/both_sides.h"
#include "form/form_lock.h"
#include "form/form_recovery.h"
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

// What came of a save.
enum class SaveResult {
  Written,        // everything changed is in the files (nothing changed: nothing written)
  NeedsName,      // a document never saved: SaveAs with a name chosen
  HeldByOther,    // the file is another's (or may not be locked here): Reason says whose, nothing written
  ChangedOnDisk,  // another program changed the file since it was read here: Save(true) overwrites
  Failed,         // Reason says why; nothing was written
};

struct SaveOutcome {
  SaveResult Result = SaveResult::Written;
  QString Reason;                            // for HeldByOther and Failed, a message for the user
  std::vector<rp::StoreProblem> Replaced;    // Written: the characters replaced in the record
};

// How Open treats the lock of the file.
enum class Locking {
  None,      // reads the file only (a check, the command line): no lock taken, none held
  Hold,      // takes the lock unless another holds it; then, or when the lock cannot be made, read-only
  TakeOver,  // takes the lock over from whoever holds it (the user said so)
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
  // its photo sidecar; the lock as `locking` says. A file that cannot be read raises its error and
  // leaves the document as it was. The changed flags are not touched.
  void Open(const QString& path, Locking locking = Locking::None);

  // ---- the lock

  // Who holds `path` besides this document (another window or user), as its lock file says.
  std::optional<FormLockHolder> OtherHolder(const QString& path) const { return lock_.OtherHolder(path); }
  // Why this document may not write its file (it is another's, or no lock could be made for it),
  // for messages; empty when it may. readOnlyChanged when it turns.
  const QString& ReadOnlyReason() const { return readOnlyReason_; }
  bool IsReadOnly() const { return !readOnlyReason_.isEmpty(); }

  // ---- saving

  // Writes what changed (the record, the photo or both) to FileName() and its sidecar, both or
  // neither, and then holds no changes and keeps no recovery file. Nothing is written when the
  // document is read-only, when the record holds what the file cannot, when it has no name yet
  // (NeedsName; a changed photo alone fails: a form is named by saving its record), or, unless
  // `overwriteChanged`, when another program changed the file since it was read here.
  SaveOutcome Save(bool overwriteChanged = false);
  // Writes the record, and the photo when `withPhoto` (the form has a picture of its own), to
  // `fileName` (".LRM" added as SetFileName adds it), both or neither; then that file is the
  // document's, held by its lock. A file another window or user holds is not written. A failed
  // write leaves the document as it was: its name, the bytes it read, its flags, its lock.
  SaveOutcome SaveAs(const QString& fileName, bool withPhoto);

  // ---- recovery

  // Where the recovery file is kept (FormRecovery::DefaultFolder() unless set).
  void UseRecoveryFolder(const QString& folder);
  const QString& RecoveryFolder() const { return recovery_.Folder(); }
  // Keeps the unsaved changes in the recovery file, as the save would write them, or takes the
  // file away when there are none. A failure is not raised: RecoveryProblem() says it until a
  // later keeping succeeds (recoveryProblemChanged when it turns).
  void KeepForRecovery();
  // Takes the recovery file away: the changes are given up or written.
  void DropRecovery() { recovery_.Remove(); }
  const QString& RecoveryProblem() const { return recoveryProblem_; }
  // Makes the kept form `kept` the document: its record, name and photo change, with its changes
  // still to be saved and the bytes of the file as they were when the changes began (a save then
  // asks when another program has changed the file since). The lock as `locking` says; the kept
  // files become this document's recovery file.
  void Recover(const RecoveredForm& kept, Locking locking);
  // The form's file as this document read or wrote it last: size (-1: none) and SHA-256; false
  // from OpenedBytesKnown when the document came from a kept form that did not record them.
  qint64 OpenedFileSize() const { return fileSize_; }
  const QByteArray& OpenedFileSha256() const { return fileDigest_; }
  bool OpenedBytesKnown() const { return fileSize_ != kUnknownSize; }

  // What writing the record would store: Uncollected() plus what the file cannot hold after the
  // replacements.
  SaveCheck CheckForSave() const;

  // Writes the record to FileName() (through the atomic writer) and clears the record's changed
  // flag. A failed write raises an error naming the file and leaves the flag set.
  void WriteRecord();
  // Whether another program or window changed FileName() since this document read or wrote it:
  // its bytes are no longer those (compared by size and SHA-256). False for a document without a
  // file, for a file that is gone or cannot be read, and after SetFileName gave the document
  // another file (nothing of it was read here). True for any readable file when the bytes read
  // are not known (a kept form of an older version).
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
  // with the flag still set, when the document has no name yet, is read-only, or the write fails.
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
  void readOnlyChanged(bool readOnly);
  void recoveryProblemChanged(const QString& problem);

 private:
  std::size_t IndexOf(ViewMode view) const;
  void SetFlags(bool record, bool photo);

  rp::TRmspbRecord record_;  // starts with every field empty
  bool recordModified_ = false;
  bool photoModified_ = false;
  QString fileName_;
  QString photoFileName_;
  // FileName()'s bytes as this document last read or wrote them: size and SHA-256; -1: none;
  // kUnknownSize: there were some, but which is not known.
  static constexpr qint64 kUnknownSize = -2;
  qint64 fileSize_ = -1;
  QByteArray fileDigest_;
  void RememberFileBytes();
  // Takes or leaves the lock of `path` as `locking` says and sets the read-only reason.
  void Lock(const QString& path, Locking locking);
  void SetReadOnlyReason(const QString& reason);
  // Writes the record to `file` (when `record` is given) and the photo to `photoFile` (when
  // `photo`): both or, restoring what the first write replaced, neither. Raises the failure.
  void WriteBoth(const QString& file, const rp::TRmspbRecord* record, const QString& photoFile, bool photo);
  // The document's file is written: the record as written, the bytes remembered, nothing modified.
  void Written(const SaveCheck& check);
  void SetRecoveryProblem(const QString& problem);

  FormLock lock_;
  QString readOnlyReason_;
  FormRecovery recovery_;
  QString recoveryProblem_;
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
