/*
 * Holds one open form: the record and photo with their modified flags, the file name and its lock,
 * the size and digest remembered at the last read or write, and the three templates with their
 * filled copies. Open reads the file before changing any state. Save and SaveAs check the record
 * for unstorable characters and write the photo before the record; Written then clears the flags,
 * remembers the file's bytes and removes the recovery copy. Recover restores a kept form together
 * with the remembered bytes, so a later save can still detect changes on disk. Fill and
 * BuildBothSides read the state through MakeFillInputs.
 */
#include "form/form_document.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <tuple>
#include <utility>

#include "core/io/atomic_file_writer.h"
#include "core/io/file_bytes.h"
#include "core/io/file_system_entries.h"
#include "core/io/rosterpad_error.h"
#include "core/lrm_file.h"
#include "form/fill/fill_dispatch.h"
#include "report/model/local_path.h"

namespace report {

// The copy is filled so the template stays untouched and can be filled again for another view or
// day.
Report FilledCopy(const Report& templ, ViewMode viewMode, const FillInputs& inputs, LineBreakCache* lineBreaks) {
  Report filled = templ;
  FillCurrentReport(filled, viewMode, inputs, lineBreaks);
  return filled;
}

FormDocument::FormDocument(QObject* parent) : QObject(parent) {}

// ------------------------------------------------------------------------------ record and files

void FormDocument::SetRecord(rp::TRmspbRecord record) {
  // An equal record emits nothing, so listeners react only to real changes.
  if (record == record_) return;
  record_ = std::move(record);
  emit recordChanged();
}

void FormDocument::SetFlags(bool record, bool photo) {
  // modifiedChanged fires only when IsModified() differs before and after, not on every flag
  // change.
  const bool was = IsModified();
  recordModified_ = record;
  photoModified_ = photo;
  if (IsModified() != was) emit modifiedChanged(IsModified());
}

void FormDocument::SetRecordModified(bool modified) { SetFlags(modified, photoModified_); }

void FormDocument::SetPhotoModified(bool modified) { SetFlags(recordModified_, modified); }

QString FormDocument::LrmFileNameFor(const QString& fileName) {
  return FromLocalPath(rp::WithLrmExtension(LocalPath(fileName)));
}

void FormDocument::SetFileName(const QString& fileName) {
  // An empty name clears both the file name and the photo name; any other name gets the LRM
  // extension and its sidecar photo name. The photo name is recomputed even when the file name
  // stays the same.
  const QString file = fileName.isEmpty() ? QString() : LrmFileNameFor(fileName);
  photoFileName_ = file.isEmpty() ? QString() : FromLocalPath(rp::PhotoFileNameFor(LocalPath(file)));
  if (file == fileName_) return;
  fileName_ = file;
  // A new file name forgets the remembered bytes: with size -1, FileChangedOnDisk reports no
  // change until the bytes are remembered again.
  fileSize_ = -1;
  fileDigest_.clear();
  emit fileNameChanged(fileName_);
}

void FormDocument::New() {
  // The lock is released and the read-only reason cleared first, so a new document is writable and
  // has no file.
  lock_.Release();
  SetReadOnlyReason(QString());
  SetFileName(QString());
  SetRecord(rp::NewRecordDefaults());
}

void FormDocument::Open(const QString& path, Locking locking) {
  // Read first: a file that cannot be read raises here and the document stays as it was.
  rp::TRmspbRecord record = rp::ReadLrmFile(LocalPath(path));
  // The lock is taken only after a successful read. With Hold and another holder, the document
  // opens read-only instead of failing.
  photoFileName_ = FromLocalPath(rp::PhotoFileNameFor(LocalPath(path)));
  Lock(path, locking);
  if (fileName_ != path) {
    fileName_ = path;
    emit fileNameChanged(fileName_);
  }
  // The file is read again for its size and digest, which later FileChangedOnDisk calls compare
  // against.
  RememberFileBytes();
  SetRecord(std::move(record));
}

SaveCheck FormDocument::CheckForSave() const {
  SaveCheck check;
  check.Cleaned = record_;
  // Cleaning runs on a copy and Replaced lists what it substituted. Whatever still cannot be
  // stored after cleaning is appended to the problems already in uncollected_.
  check.Replaced = rp::CleanLrmProblems(check.Cleaned);
  check.Unstorable = uncollected_;
  for (const auto& p : rp::FindLrmProblems(check.Cleaned)) check.Unstorable.push_back(p);
  return check;
}

void FormDocument::SetReadOnlyReason(const QString& reason) {
  if (reason == readOnlyReason_) return;
  const bool was = IsReadOnly();
  readOnlyReason_ = reason;
  // The reason text may change without a signal; readOnlyChanged fires only when IsReadOnly()
  // changes.
  if (IsReadOnly() != was) emit readOnlyChanged(IsReadOnly());
}

void FormDocument::Lock(const QString& path, Locking locking) {
  if (locking == Locking::None) {
    lock_.Release();
    SetReadOnlyReason(QString());
    return;
  }
  if (locking == Locking::Hold) {
    // Hold yields to another holder: no lock is kept and the document turns read-only, naming that
    // holder. TakeOver skips this check and goes straight to Take.
    if (const std::optional<FormLockHolder> holder = lock_.OtherHolder(path)) {
      lock_.Release();
      SetReadOnlyReason(QStringLiteral("%1打开了它").arg(DescribeHolder(*holder)));
      return;
    }
  }
  QString why;
  if (lock_.Take(path, &why)) {
    SetReadOnlyReason(QString());
  } else {
    // A lock file that cannot be created also makes the document read-only, with the reason Take
    // gave.
    SetReadOnlyReason(QStringLiteral("无法在它所在的文件夹中建立锁文件：%1").arg(why));
  }
}

namespace {

const char kPhotoNeedsAName[] = "无法保存照片：文档还没有文件名。请先在任一栏目中输入内容后保存，为文档命名。";

QString FieldCaption(const std::string& field) { return QString::fromUtf8(rp::FieldCaption(field)); }

QString DescribeUnstorable(const std::vector<rp::StoreProblem>& problems) {
  QString text = QStringLiteral("无法保存：下列字符不能存入 LRM 文件，文件没有写入。请修改后再保存。");
  for (const auto& p : problems) {
    text += QStringLiteral("\n%1：字符“%2”").arg(FieldCaption(p.field), QString::fromUtf8(p.character));
  }
  return text;
}

QString NameOf(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

void FormDocument::WriteBoth(const QString& file, const rp::TRmspbRecord* record, const QString& photoFile,
                             bool photo) {
  // The photo goes first: when it cannot be written, nothing is. When the record then cannot be,
  // the sidecar is put back as it was.
  std::optional<std::string> photoBefore;
  // photoExisted tells the rollback whether to restore the old sidecar or to remove the new one.
  bool photoExisted = false;
  if (photo) {
    photoExisted = QFileInfo::exists(photoFile);
    // The old photo bytes are read only when a record write follows; an old photo that cannot be
    // read leaves nothing to restore.
    if (record && photoExisted) {
      try {
        photoBefore = rp::ReadFileBytes(LocalPath(photoFile));
      } catch (const std::exception&) {
      }
    }
    rp::WriteFileAtomically(LocalPath(photoFile), std::string(photo_.constData(), static_cast<std::size_t>(photo_.size())));
  }
  if (!record) return;
  try {
    rp::WriteLrmRecord(LocalPath(file), *record);
  } catch (...) {
    try {
      if (photo && photoBefore) rp::WriteFileAtomically(LocalPath(photoFile), *photoBefore);
      if (photo && !photoExisted) rp::RemoveFile(LocalPath(photoFile));
    } catch (const std::exception&) {
      // the record's failure is the one to tell
    }
    throw;
  }
}

void FormDocument::Written(const SaveCheck& check) {
  // The cleaned record replaces the edited one only when cleaning substituted characters.
  if (!check.Replaced.empty()) SetRecord(check.Cleaned);
  RememberFileBytes();
  SetFlags(false, false);
  recovery_.Remove();
  SetRecoveryProblem(QString());
}

SaveOutcome FormDocument::Save(bool overwriteChanged) {
  // With nothing modified, a default outcome is returned and no file is touched.
  if (!IsModified()) return {};
  // A read-only document with a file name is refused here; an unnamed one goes on to NeedsName
  // even when it is read-only.
  if (!fileName_.isEmpty() && IsReadOnly()) {
    return {SaveResult::HeldByOther,
            QStringLiteral("“%1”以只读方式打开（%2），不能保存到这个文件。请用“另存为”保存到其他文件。")
                .arg(NameOf(fileName_), readOnlyReason_),
            {}};
  }
  SaveCheck check;
  // Only a modified record is checked. A photo-only save leaves check empty, and WriteBoth then
  // writes no record.
  if (recordModified_) {
    check = CheckForSave();
    if (!check.Unstorable.empty()) return {SaveResult::Failed, DescribeUnstorable(check.Unstorable), {}};
  }
  if (fileName_.isEmpty()) {
    // A form is named by saving its record: a photo alone does not name one.
    if (!recordModified_) return {SaveResult::Failed, QString::fromUtf8(kPhotoNeedsAName), {}};
    return {SaveResult::NeedsName, QString(), {}};
  }
  // overwriteChanged lets a caller that has confirmed the overwrite bypass the on-disk check.
  if (!overwriteChanged && FileChangedOnDisk()) return {SaveResult::ChangedOnDisk, QString(), {}};
  try {
    // A null record pointer tells WriteBoth to write only the photo.
    WriteBoth(fileName_, recordModified_ ? &check.Cleaned : nullptr, photoFileName_, photoModified_);
  } catch (const std::exception& e) {
    return {SaveResult::Failed, QString::fromUtf8(e.what()), {}};
  }
  // Written runs only after both writes have succeeded, and Replaced is passed back in the
  // outcome.
  Written(check);
  return {SaveResult::Written, QString(), check.Replaced};
}

SaveOutcome FormDocument::SaveAs(const QString& fileName, bool withPhoto) {
  // SaveAs always checks and writes the record, whatever the modified flags say, and writes the
  // photo only when withPhoto is set.
  const QString file = LrmFileNameFor(fileName);
  const QString photoFile = FromLocalPath(rp::PhotoFileNameFor(LocalPath(file)));
  SaveCheck check = CheckForSave();
  if (!check.Unstorable.empty()) return {SaveResult::Failed, DescribeUnstorable(check.Unstorable), {}};
  // Another window's or user's form is not written over, as it is not opened for writing; a lock
  // whose process is gone is taken over.
  if (const std::optional<FormLockHolder> holder = lock_.OtherHolder(file);
      holder && FormLock::StateOf(*holder) != FormLock::HolderState::Gone) {
    return {SaveResult::HeldByOther,
            QStringLiteral("“%1”正由 %2打开，不能保存到这个文件。请另选文件名。").arg(NameOf(file), DescribeHolder(*holder)),
            {}};
  }
  try {
    WriteBoth(file, &check.Cleaned, photoFile, withPhoto);
  } catch (const std::exception& e) {
    return {SaveResult::Failed, QString::fromUtf8(e.what()), {}};
  }
  // The lock is taken over on the new file when it is held elsewhere or the document was
  // read-only.
  if (lock_.Held() != file || IsReadOnly()) Lock(file, Locking::TakeOver);
  photoFileName_ = photoFile;
  if (fileName_ != file) {
    fileName_ = file;
    emit fileNameChanged(fileName_);
  }
  Written(check);
  return {SaveResult::Written, QString(), check.Replaced};
}

void FormDocument::WriteRecord() {
  // Unlike Save, there is no cleaning and no unstorable check here: record_ is written as it is,
  // and only the record flag is cleared.
  if (IsReadOnly()) throw rp::RosterpadError("“" + LocalPath(NameOf(fileName_)) + "”以只读方式打开，不能保存。");
  rp::WriteLrmRecord(LocalPath(fileName_), record_);
  RememberFileBytes();
  SetRecordModified(false);
}

namespace {

// The size and SHA-256 of the file at `path`; size -1 when it cannot be read.
std::pair<qint64, QByteArray> FileBytesDigest(const QString& path) {
  try {
    const std::string bytes = rp::ReadFileBytes(LocalPath(path));
    return {static_cast<qint64>(bytes.size()),
            QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                     QCryptographicHash::Sha256)};
  } catch (const std::exception&) {
    return {-1, QByteArray()};
  }
}

}  // namespace

void FormDocument::RememberFileBytes() {
  std::tie(fileSize_, fileDigest_) = FileBytesDigest(fileName_);
}

bool FormDocument::FileChangedOnDisk() const {
  // With no file, or no remembered bytes (-1), the file counts as unchanged. A file that can no
  // longer be read is also reported unchanged.
  if (fileName_.isEmpty() || fileSize_ == -1) return false;
  const auto [size, digest] = FileBytesDigest(fileName_);
  if (size < 0) return false;
  // kUnknownSize, set by Recover when the opened bytes were not kept, counts as changed whenever
  // the file can be read.
  return fileSize_ == kUnknownSize || size != fileSize_ || digest != fileDigest_;
}

// ------------------------------------------------------------------------------ recovery

void FormDocument::UseRecoveryFolder(const QString& folder) {
  // The copy in the old folder is removed before switching folders, so it does not remain there.
  recovery_.Remove();
  recovery_ = FormRecovery(folder);
}

void FormDocument::SetRecoveryProblem(const QString& problem) {
  if (problem == recoveryProblem_) return;
  recoveryProblem_ = problem;
  emit recoveryProblemChanged(recoveryProblem_);
}

void FormDocument::KeepForRecovery() {
  try {
    if (IsModified()) {
      // An unmodified document removes its copy. A failure in either branch is stored as the
      // recovery problem instead of being thrown.
      recovery_.Write(*this, CheckForSave().Cleaned);  // what a save would write
    } else {
      recovery_.Remove();
    }
    SetRecoveryProblem(QString());
  } catch (const std::exception& e) {
    SetRecoveryProblem(QString::fromUtf8(e.what()));
  }
}

void FormDocument::Recover(const RecoveredForm& kept, Locking locking) {
  // An unnamed form takes no lock.
  if (kept.FileName.isEmpty()) {
    Lock(QString(), Locking::None);
  } else {
    Lock(kept.FileName, locking);
  }
  SetFileName(kept.FileName);
  // The remembered size and digest come from the kept form, so FileChangedOnDisk compares against
  // the file as it was when first opened.
  fileSize_ = kept.OpenedBytesKnown ? kept.OpenedSize : kUnknownSize;
  fileDigest_ = kept.OpenedSha256;
  SetRecord(kept.Record);
  if (kept.PhotoChanged) photo_ = kept.Photo;
  // A recovered form always counts as having a modified record; the photo counts as modified only
  // when its change was kept.
  SetFlags(true, kept.PhotoChanged);
  // The kept copy is discarded by its id in the current recovery folder.
  FormRecovery::Discard(kept.Id, recovery_.Folder());
  KeepForRecovery();  // kept again, now as this document's
}

// ------------------------------------------------------------------------------ photo

QString FormDocument::PhotoToShow(const QString& nonPhotoPath) const {
  // The sidecar photo is shown when it exists on disk; otherwise the caller's fallback path is
  // returned.
  if (!photoFileName_.isEmpty() && QFileInfo::exists(photoFileName_)) return photoFileName_;
  return nonPhotoPath;
}

void FormDocument::WritePhoto() {
  // An unchanged photo writes nothing; a read-only or unnamed document raises instead of writing.
  if (!photoModified_) return;
  if (IsReadOnly()) throw rp::RosterpadError("“" + LocalPath(NameOf(fileName_)) + "”以只读方式打开，照片不能保存。");
  if (photoFileName_.isEmpty()) {
    throw rp::RosterpadError(kPhotoNeedsAName);
  }
  rp::WriteFileAtomically(LocalPath(photoFileName_), std::string(photo_.constData(), photo_.size()));
  SetPhotoModified(false);
}

// ------------------------------------------------------------------------------ fill inputs

FillInputs FormDocument::MakeFillInputs(rp::DayNumber today) const {
  // Collects everything a fill reads from this document, plus the caller's `today`.
  FillInputs inputs;
  inputs.Record = record_;
  inputs.Photo = photo_;
  inputs.Matters = matters_;
  inputs.Settings = layout_;
  inputs.PaperKind = paper_;
  inputs.MirroredMargins = mirroredMargins_;
  inputs.Today = today;
  return inputs;
}

// ------------------------------------------------------------------------------ reports

std::size_t FormDocument::IndexOf(ViewMode view) const {
  // Front, Back and Register map to slots 0 to 2; the editing view has no report and raises.
  switch (view) {
    case ViewMode::Front: return 0;
    case ViewMode::Back: return 1;
    case ViewMode::Register: return 2;
    case ViewMode::Edit: break;
  }
  throw rp::RosterpadError("the editing view has no report");
}

void FormDocument::SetNeedPrepare(ViewMode view, bool need) {
  // FNeedPrepare is indexed by the view mode's number (1 to 3), hence the +1.
  templates_.FNeedPrepare[IndexOf(view) + 1] = need;
}

void FormDocument::ResetTemplates() {
  // The stored key becomes "_", so the next LoadTemplate loads unless TemplateKey returns that
  // same key; every slot is also marked as needing preparation.
  templates_.FTemplateKey = "_";
  templates_.FNeedPrepare.fill(true);
}

const Report& FormDocument::Template(ViewMode view) const { return templateReports_[IndexOf(view)]; }

const Report& FormDocument::Filled(ViewMode view) const { return filled_[IndexOf(view)]; }

void FormDocument::TakeEditedTemplate(ViewMode view, Report edited) {
  const std::size_t i = IndexOf(view);
  // The edited template also becomes the filled report until the next Fill.
  filled_[i] = edited;
  templateReports_[i] = std::move(edited);
}

void FormDocument::SetPreviewZoomMode(ZoomMode mode) {
  // The zoom mode is set on templates and filled copies alike, so a later fill from a template
  // keeps it.
  for (Report& r : templateReports_) r.PreviewZoomMode = mode;
  for (Report& r : filled_) r.PreviewZoomMode = mode;
}

void FormDocument::LoadTemplate(ViewMode view, const TemplateSource& source, std::vector<std::string>* warnings) {
  const std::size_t i = IndexOf(view);
  // A key equal to the one loaded last loads nothing, and the filled report stays.
  const bool loads = templates_.FTemplateKey != TemplateKey(view, paper_);
  try {
    report::LoadTemplate(templates_, templateReports_[i], view, paper_, source, warnings);
  } catch (...) {
    filled_[i] = templateReports_[i];  // empty, as the broken template left it
    throw;
  }
  if (loads) filled_[i] = templateReports_[i];
}

void FormDocument::SwitchPaper(Paper paper, const TemplateSource& source, std::vector<std::string>* warnings) {
  paper_ = paper;
  // The views are loaded in turn with the new paper; a template that fails to load throws and
  // stops the views after it.
  for (ViewMode view : {ViewMode::Front, ViewMode::Back, ViewMode::Register}) LoadTemplate(view, source, warnings);
}

void FormDocument::Fill(ViewMode report, ViewMode fillers, rp::DayNumber today) {
  const std::size_t i = IndexOf(report);
  // `report` picks the template and its slot, while `fillers` picks the view whose objects the
  // fill writes; the template itself is never changed.
  filled_[i] = FilledCopy(templateReports_[i], fillers, MakeFillInputs(today));
}

PreparedPages FormDocument::BuildBothSides(const TemplateSource& source, rp::DayNumber today,
                                           const FilledSideObserver& observe) {
  // Both sides are built from templates_ with freshly made inputs, and the observer is passed
  // through.
  return report::BuildBothSides(templates_, MakeFillInputs(today), source, observe);
}

}  // namespace report
