#include "form/form_recovery.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>

#include <algorithm>

#include "core/io/atomic_file_writer.h"
#include "core/io/file_system.h"
#include "core/io/file_system_entries.h"
#include "core/io/rosterpad_error.h"
#include "core/lrm_file.h"
#include "form/form_document.h"
#include "report/model/local_path.h"

namespace report {

namespace {

QString PathOf(const QString& folder, const QString& id, const char* extension) {
  return folder + QLatin1Char('/') + id + QLatin1String(extension);
}

// The "key=value" lines of the description at `path`; empty when it cannot be read.
QHash<QString, QString> ReadDescription(const QString& path) {
  QHash<QString, QString> values;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return values;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq > 0) values.insert(line.left(eq), line.mid(eq + 1));
  }
  return values;
}

}  // namespace

FormRecovery::FormRecovery(QString folder)
    : folder_(std::move(folder)), id_(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

QString FormRecovery::DefaultFolder() {
  const QString given = qEnvironmentVariable("ROSTERPAD_RECOVERY_DIR");
  if (!given.isEmpty()) return given;
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/rosterpad/recovery");
}

void FormRecovery::Write(const FormDocument& document) {
  if (!QDir().mkpath(folder_)) {
    throw rp::RosterpadError("无法建立恢复文件夹：" + LocalPath(folder_));
  }
  rp::WriteLrmRecord(LocalPath(PathOf(folder_, id_, ".LRM")), document.Record());
  const bool photoChanged = document.IsPhotoModified();
  if (photoChanged) {
    rp::WriteFileAtomically(LocalPath(PathOf(folder_, id_, ".pic")),
                            std::string(document.Photo().constData(), static_cast<std::size_t>(document.Photo().size())));
  }
  // The description goes last: a kept form is one whose description is there.
  const QString text = QStringLiteral("file=%1\nsaved=%2\nmachine=%3\npid=%4\nphoto=%5\n")
                           .arg(document.FileName(), QDateTime::currentDateTime().toString(Qt::ISODate),
                                QSysInfo::machineHostName())
                           .arg(rp::NativeFileSystem().ProcessId())
                           .arg(photoChanged ? 1 : 0);
  rp::WriteFileAtomically(LocalPath(PathOf(folder_, id_, ".ini")), text.toUtf8().toStdString());
  written_ = true;
}

void FormRecovery::Remove() {
  if (!written_) return;
  Discard(id_, folder_);
  written_ = false;
}

std::vector<RecoveredForm> FormRecovery::LeftBehind(const QString& folder) {
  std::vector<RecoveredForm> forms;
  const QStringList descriptions = QDir(folder).entryList({QStringLiteral("*.ini")}, QDir::Files);
  for (const QString& description : descriptions) {
    const QString id = description.chopped(4);
    const QHash<QString, QString> ini = ReadDescription(PathOf(folder, id, ".ini"));
    bool pidRead = false;
    const long pid = ini.value(QStringLiteral("pid")).toLong(&pidRead);
    if (!pidRead || ini.value(QStringLiteral("machine")) != QSysInfo::machineHostName() ||
        rp::NativeFileSystem().ProcessIsAlive(pid)) {
      continue;  // a window still at work, or one of another machine
    }
    RecoveredForm form;
    form.Id = id;
    form.FileName = ini.value(QStringLiteral("file"));
    form.SavedAt = QDateTime::fromString(ini.value(QStringLiteral("saved")), Qt::ISODate);
    form.PhotoChanged = ini.value(QStringLiteral("photo")) == QLatin1String("1");
    try {
      form.Record = rp::ReadLrmFile(LocalPath(PathOf(folder, id, ".LRM")));
      if (form.PhotoChanged) {
        QFile photo(PathOf(folder, id, ".pic"));
        if (photo.open(QIODevice::ReadOnly)) form.Photo = photo.readAll();
      }
    } catch (const std::exception&) {
      continue;
    }
    forms.push_back(std::move(form));
  }
  std::sort(forms.begin(), forms.end(),
            [](const RecoveredForm& a, const RecoveredForm& b) { return a.SavedAt < b.SavedAt; });
  return forms;
}

void FormRecovery::Discard(const QString& id, const QString& folder) {
  for (const char* extension : {".ini", ".LRM", ".pic"}) rp::RemoveFile(LocalPath(PathOf(folder, id, extension)));
}

}  // namespace report
