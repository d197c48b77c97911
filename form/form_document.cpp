#include "form/form_document.h"

#include <QFileInfo>

#include "core/io/atomic_file_writer.h"
#include "core/lrm_file.h"
#include "core/io/rosterpad_error.h"
#include "report/model/local_path.h"

namespace report {

Report* FormDocument::Slot(ViewMode viewMode) {
  switch (viewMode) {
    case ViewMode::Front: return &FrontReport;
    case ViewMode::Back: return &BackReport;
    case ViewMode::Register: return &RegisterReport;
    case ViewMode::Edit: break;
  }
  return nullptr;
}

void FormDocument::New() {
  Record = rp::NewRecordDefaults();
  FFileName.clear();
  FPhotoFileName.clear();
}

void FormDocument::Open(const QString& path) {
  // Read first: a file that cannot be read raises here and the document stays as it was.
  rp::TRmspbRecord record = rp::ReadLrmFile(LocalPath(path));
  FFileName = path;
  FPhotoFileName = FromLocalPath(rp::PhotoFileNameFor(LocalPath(path)));
  Record = std::move(record);
}

QString FormDocument::LrmFileNameFor(const QString& fileName) {
  return FromLocalPath(rp::WithLrmExtension(LocalPath(fileName)));
}

void FormDocument::SetFileName(const QString& fileName) {
  FFileName = LrmFileNameFor(fileName);
  FPhotoFileName = FromLocalPath(rp::PhotoFileNameFor(LocalPath(FFileName)));
}

SaveCheck FormDocument::CheckForSave() const {
  SaveCheck check;
  check.Cleaned = Record;
  check.Replaced = rp::CleanLrmProblems(check.Cleaned);
  check.Unstorable = Uncollected;
  for (const auto& p : rp::FindLrmProblems(check.Cleaned)) check.Unstorable.push_back(p);
  return check;
}

void FormDocument::WriteRecord() {
  rp::WriteLrmRecord(LocalPath(FFileName), Record);
  FDataChanged = false;
}

QString FormDocument::PhotoToShow(const QString& nonPhotoPath) const {
  if (!FPhotoFileName.isEmpty() && QFileInfo::exists(FPhotoFileName)) return FPhotoFileName;
  return nonPhotoPath;
}

void FormDocument::WritePhoto(const QByteArray& photoBytes) {
  if (!FPhotoChanged) return;
  if (FPhotoFileName.isEmpty()) {
    throw rp::RosterpadError("无法保存照片：文档还没有文件名。请先在任一栏目中输入内容后保存，为文档命名。");
  }
  rp::WriteFileAtomically(LocalPath(FPhotoFileName), std::string(photoBytes.constData(), photoBytes.size()));
  FPhotoChanged = false;
}

}  // namespace report
