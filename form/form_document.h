#pragma once
// The form document: one person's record, the names of its .LRM file and of the photo sidecar
// beside it, whether either has changes not yet written, and the three report slots with their
// template bookkeeping. The main window shows it and asks the questions; the document does the
// work that needs no window.

#include <QByteArray>
#include <QString>

#include <vector>

#include "core/lrm_store_check.h"
#include "core/rmspb_record.h"
#include "form/template_loading.h"
#include "form/fill/view_mode.h"
#include "report/model/report.h"

namespace report {

// What writing the record would store, checked before anything is asked or written.
struct SaveCheck {
  rp::TRmspbRecord Cleaned;                    // the record with '"', '#', '@' replaced where the file needs it
  std::vector<rp::StoreProblem> Replaced;      // the replacements made in Cleaned
  std::vector<rp::StoreProblem> Unstorable;    // what the file cannot hold at all: the save must stop
};

class FormDocument {
 public:
  // ---- the record and its files
  rp::TRmspbRecord Record;  // starts with every field empty
  bool FDataChanged = false;   // the record has changes that are not in FFileName
  QString FFileName;           // the .LRM file, empty for a document never saved
  QString FPhotoFileName;      // the photo sidecar of FFileName, empty with it
  bool FPhotoChanged = false;  // the photo has changes that are not in FPhotoFileName
  // Characters the last collection from the editors could not encode; they stop the next save.
  std::vector<rp::StoreProblem> Uncollected;

  // ---- the report slots, one per view, and which template each holds
  Report FrontReport;     // view mode 1
  Report BackReport;      // view mode 2
  Report RegisterReport;  // view mode 3
  TemplateState Templates;

  // The report slot of a preview; null for the editing view.
  Report* Slot(ViewMode viewMode);

  // True when the record or the photo has changes not yet written.
  bool HasUnsavedChanges() const { return FDataChanged || FPhotoChanged; }

  // The New command's record (男, 汉族, the rest empty) without file or photo names. The changed
  // flags stay as they are: the question about them was asked before.
  void New();

  // Reads the .LRM file at `path` and makes it the document: its record, its name and the name of
  // its photo sidecar. A file that cannot be read raises its error and leaves the document as it
  // was. The changed flags are not touched.
  void Open(const QString& path);

  // The name a save under `fileName` writes to: `fileName` with ".LRM" added unless it ends so.
  static QString LrmFileNameFor(const QString& fileName);

  // Makes LrmFileNameFor(fileName) the document's file and its sidecar the photo file.
  void SetFileName(const QString& fileName);

  // What writing the record would store: Uncollected plus what the file cannot hold after the
  // replacements.
  SaveCheck CheckForSave() const;

  // Writes the record to FFileName (through the atomic writer) and clears FDataChanged. A failed
  // write raises an error naming the file and leaves FDataChanged set.
  void WriteRecord();

  // The picture file the photo control shows for this document: the sidecar when the document has
  // one on disk, otherwise `nonPhotoPath`.
  QString PhotoToShow(const QString& nonPhotoPath) const;

  // Writes `photoBytes` to the sidecar when the photo changed, then clears FPhotoChanged. Raises,
  // with FPhotoChanged still set, when the document has no name yet or the write fails.
  void WritePhoto(const QByteArray& photoBytes);
};

}  // namespace report
