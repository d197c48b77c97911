#include "form/form_document.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <tuple>
#include <utility>

#include "core/io/atomic_file_writer.h"
#include "core/io/file_bytes.h"
#include "core/io/rosterpad_error.h"
#include "core/lrm_file.h"
#include "form/fill/fill_dispatch.h"
#include "report/model/local_path.h"

namespace report {

Report FilledCopy(const Report& templ, ViewMode viewMode, const FillInputs& inputs, LineBreakCache* lineBreaks) {
  Report filled = templ;
  FillCurrentReport(filled, viewMode, inputs, lineBreaks);
  return filled;
}

FormDocument::FormDocument(QObject* parent) : QObject(parent) {}

// ------------------------------------------------------------------------------ record and files

void FormDocument::SetRecord(rp::TRmspbRecord record) {
  if (record == record_) return;
  record_ = std::move(record);
  emit recordChanged();
}

void FormDocument::SetFlags(bool record, bool photo) {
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
  const QString file = fileName.isEmpty() ? QString() : LrmFileNameFor(fileName);
  photoFileName_ = file.isEmpty() ? QString() : FromLocalPath(rp::PhotoFileNameFor(LocalPath(file)));
  if (file == fileName_) return;
  fileName_ = file;
  fileSize_ = -1;
  fileDigest_.clear();
  emit fileNameChanged(fileName_);
}

void FormDocument::New() {
  SetFileName(QString());
  SetRecord(rp::NewRecordDefaults());
}

void FormDocument::Open(const QString& path) {
  // Read first: a file that cannot be read raises here and the document stays as it was.
  rp::TRmspbRecord record = rp::ReadLrmFile(LocalPath(path));
  photoFileName_ = FromLocalPath(rp::PhotoFileNameFor(LocalPath(path)));
  if (fileName_ != path) {
    fileName_ = path;
    emit fileNameChanged(fileName_);
  }
  RememberFileBytes();
  SetRecord(std::move(record));
}

SaveCheck FormDocument::CheckForSave() const {
  SaveCheck check;
  check.Cleaned = record_;
  check.Replaced = rp::CleanLrmProblems(check.Cleaned);
  check.Unstorable = uncollected_;
  for (const auto& p : rp::FindLrmProblems(check.Cleaned)) check.Unstorable.push_back(p);
  return check;
}

void FormDocument::WriteRecord() {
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
  if (fileName_.isEmpty() || fileSize_ < 0) return false;
  const auto [size, digest] = FileBytesDigest(fileName_);
  return size >= 0 && (size != fileSize_ || digest != fileDigest_);
}

// ------------------------------------------------------------------------------ photo

QString FormDocument::PhotoToShow(const QString& nonPhotoPath) const {
  if (!photoFileName_.isEmpty() && QFileInfo::exists(photoFileName_)) return photoFileName_;
  return nonPhotoPath;
}

void FormDocument::WritePhoto() {
  if (!photoModified_) return;
  if (photoFileName_.isEmpty()) {
    throw rp::RosterpadError("无法保存照片：文档还没有文件名。请先在任一栏目中输入内容后保存，为文档命名。");
  }
  rp::WriteFileAtomically(LocalPath(photoFileName_), std::string(photo_.constData(), photo_.size()));
  SetPhotoModified(false);
}

// ------------------------------------------------------------------------------ fill inputs

FillInputs FormDocument::MakeFillInputs(rp::DayNumber today) const {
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
  switch (view) {
    case ViewMode::Front: return 0;
    case ViewMode::Back: return 1;
    case ViewMode::Register: return 2;
    case ViewMode::Edit: break;
  }
  throw rp::RosterpadError("the editing view has no report");
}

void FormDocument::SetNeedPrepare(ViewMode view, bool need) {
  templates_.FNeedPrepare[IndexOf(view) + 1] = need;
}

void FormDocument::ResetTemplates() {
  templates_.FTemplateKey = "_";
  templates_.FNeedPrepare.fill(true);
}

const Report& FormDocument::Template(ViewMode view) const { return templateReports_[IndexOf(view)]; }

const Report& FormDocument::Filled(ViewMode view) const { return filled_[IndexOf(view)]; }

void FormDocument::TakeEditedTemplate(ViewMode view, Report edited) {
  const std::size_t i = IndexOf(view);
  filled_[i] = edited;
  templateReports_[i] = std::move(edited);
}

void FormDocument::SetPreviewZoomMode(ZoomMode mode) {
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
  for (ViewMode view : {ViewMode::Front, ViewMode::Back, ViewMode::Register}) LoadTemplate(view, source, warnings);
}

void FormDocument::Fill(ViewMode report, ViewMode fillers, rp::DayNumber today) {
  const std::size_t i = IndexOf(report);
  filled_[i] = FilledCopy(templateReports_[i], fillers, MakeFillInputs(today));
}

PreparedPages FormDocument::BuildBothSides(const TemplateSource& source, rp::DayNumber today,
                                           const FilledSideObserver& observe) {
  return report::BuildBothSides(templates_, MakeFillInputs(today), source, observe);
}

}  // namespace report
