#include "form/form_recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <optional>

#include "core/io/atomic_file_writer.h"
#include "core/io/file_system.h"
#include "core/io/file_system_entries.h"
#include "core/io/rosterpad_error.h"
#include "core/lrm_file.h"
#include "core/lrm_form_check.h"
#include "form/form_document.h"
#include "report/model/local_path.h"

namespace report {

namespace {

constexpr qint64 kLargestDescription = 64 * 1024;
constexpr qint64 kLargestRecord = 4 * 1024 * 1024;
// Parts of a kept form whose description is missing are a writer's work in progress for a moment
// (the description goes last); older than this, they are what a crash left mid-write.
constexpr qint64 kOrphanSeconds = 10 * 60;

QString PathOf(const QString& folder, const QString& id, const char* extension) {
  return folder + QLatin1Char('/') + id + QLatin1String(extension);
}

// The bytes of the regular file at `path` when it holds at most `largest`; nullopt otherwise (a
// FIFO or a folder is never opened: reading it could wait for ever).
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 largest) {
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile() || info.isSymLink() || info.size() > largest) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.read(largest + 1);
}

// The "key=value" lines of a description.
QHash<QString, QString> ParseDescription(const QByteArray& bytes) {
  QHash<QString, QString> values;
  for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq > 0) values.insert(line.left(eq), line.mid(eq + 1));
  }
  return values;
}

// Whether the process `pid` of this machine, started at `started` (empty: not recorded), runs.
bool StillRunning(long pid, const QString& started) {
  rp::FileSystem& fs = rp::NativeFileSystem();
  if (!fs.ProcessIsAlive(pid)) return false;
  return started.isEmpty() || QString::fromStdString(fs.ProcessStartTime(pid)) == started;
}

void RemoveParts(const QString& folder, const QString& id) {
  for (const char* extension : {".ini", ".LRM", ".pic"}) QFile::remove(PathOf(folder, id, extension));
}

// Checks and reads the record kept at `path` as a form is checked on opening; the problem is set
// when it is not a whole form of GBK text.
void ReadKeptRecord(const QString& path, RecoveredForm& form) {
  const std::optional<QByteArray> bytes = ReadRegularFile(path, kLargestRecord);
  if (!bytes) {
    form.Problem = QFileInfo::exists(path) ? QStringLiteral("表格数据无法读取") : QStringLiteral("表格数据缺失");
    return;
  }
  const std::string_view view(bytes->constData(), static_cast<std::size_t>(bytes->size()));
  const rp::LrmFormCheck check = rp::CheckLrmBytes(view);
  if (!check.IsForm()) {
    form.Problem = QString::fromStdString(check.reason);
    return;
  }
  if (!check.nonGbkFields.empty()) {
    form.Problem = QString::fromStdString(check.NonGbkWarning(std::string()));
    return;
  }
  form.Record = rp::ParseLrmBytes(view);
}

}  // namespace

FormRecovery::FormRecovery(QString folder)
    : folder_(std::move(folder)), id_(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

QString FormRecovery::DefaultFolder() {
  const QString given = qEnvironmentVariable("ROSTERPAD_RECOVERY_DIR");
  if (!given.isEmpty()) return given;
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/rosterpad/recovery");
}

void FormRecovery::Write(const FormDocument& document, const rp::TRmspbRecord& record) {
  if (!QDir().mkpath(folder_)) {
    throw rp::RosterpadError("无法建立恢复文件夹：" + LocalPath(folder_));
  }
  rp::WriteLrmRecord(LocalPath(PathOf(folder_, id_, ".LRM")), record);
  const bool photoChanged = document.IsPhotoModified();
  if (photoChanged) {
    rp::WriteFileAtomically(LocalPath(PathOf(folder_, id_, ".pic")),
                            std::string(document.Photo().constData(), static_cast<std::size_t>(document.Photo().size())));
  }
  rp::FileSystem& fs = rp::NativeFileSystem();
  // Put together piece by piece: a name may hold anything, "%1" included.
  QString text = QStringLiteral("path=") + QString::fromLatin1(QUrl::toPercentEncoding(document.FileName())) +
                 QStringLiteral("\nsaved=") + QDateTime::currentDateTime().toString(Qt::ISODate) +
                 QStringLiteral("\nmachine=") + QSysInfo::machineHostName() +
                 QStringLiteral("\npid=") + QString::number(fs.ProcessId()) +
                 QStringLiteral("\nstarted=") + QString::fromStdString(fs.ProcessStartTime(fs.ProcessId())) +
                 QStringLiteral("\nphoto=") + QLatin1Char(photoChanged ? '1' : '0') + QLatin1Char('\n');
  if (!document.OpenedBytesKnown()) {
    text += QStringLiteral("size=unknown\n");
  } else if (document.OpenedFileSize() >= 0) {
    text += QStringLiteral("size=") + QString::number(document.OpenedFileSize()) + QStringLiteral("\nsha256=") +
            QString::fromLatin1(document.OpenedFileSha256().toHex()) + QLatin1Char('\n');
  }
  // The description goes last: a kept form is one whose description is there.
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
  const QDir dir(folder);
  const QFileInfoList entries =
      dir.entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  QSet<QString> described;
  for (const QFileInfo& entry : entries) {
    if (entry.suffix() == QLatin1String("ini")) described.insert(entry.completeBaseName());
  }
  const QDateTime now = QDateTime::currentDateTime();
  for (const QFileInfo& entry : entries) {
    const QString suffix = entry.suffix();
    const QString id = entry.completeBaseName();
    if (suffix != QLatin1String("ini")) {
      // A part without its description: what a crash left between the two writes.
      if ((suffix == QLatin1String("LRM") || suffix == QLatin1String("pic")) && !described.contains(id) &&
          entry.lastModified().secsTo(now) > kOrphanSeconds) {
        QFile::remove(entry.filePath());
      }
      continue;
    }
    const std::optional<QByteArray> bytes = ReadRegularFile(entry.filePath(), kLargestDescription);
    const QHash<QString, QString> ini = bytes ? ParseDescription(*bytes) : QHash<QString, QString>();
    bool pidRead = false;
    const long pid = ini.value(QStringLiteral("pid")).toLong(&pidRead);
    const QString machine = ini.value(QStringLiteral("machine"));
    if (!pidRead || machine.isEmpty()) {
      RemoveParts(folder, id);  // no description at all: nothing can be offered or told of it
      continue;
    }
    if (machine != QSysInfo::machineHostName() || StillRunning(pid, ini.value(QStringLiteral("started")))) {
      continue;  // a window still at work, or one of another machine
    }
    RecoveredForm form;
    form.Id = id;
    if (ini.contains(QStringLiteral("path"))) {
      form.FileName = QUrl::fromPercentEncoding(ini.value(QStringLiteral("path")).toLatin1());
    } else {
      form.FileName = ini.value(QStringLiteral("file"));  // an older version's description
    }
    form.SavedAt = QDateTime::fromString(ini.value(QStringLiteral("saved")), Qt::ISODate);
    const bool olderVersion = !ini.contains(QStringLiteral("path"));
    if (ini.value(QStringLiteral("size")) == QLatin1String("unknown") || (olderVersion && !form.FileName.isEmpty())) {
      form.OpenedBytesKnown = false;  // the file may have changed since: the save asks
    } else if (ini.contains(QStringLiteral("sha256"))) {
      bool sizeRead = false;
      form.OpenedSize = ini.value(QStringLiteral("size")).toLongLong(&sizeRead);
      form.OpenedSha256 = QByteArray::fromHex(ini.value(QStringLiteral("sha256")).toLatin1());
      form.OpenedBytesKnown = sizeRead && form.OpenedSize >= 0;
      if (!form.OpenedBytesKnown) form.OpenedSize = -1;
    }
    ReadKeptRecord(PathOf(folder, id, ".LRM"), form);
    if (form.Problem.isEmpty() && ini.value(QStringLiteral("photo")) == QLatin1String("1")) {
      const std::optional<QByteArray> photo = ReadRegularFile(PathOf(folder, id, ".pic"), kLargestRecord * 16);
      // A photo change whose bytes are gone is not restored: the form's own photo stays.
      form.PhotoChanged = photo.has_value();
      if (photo) form.Photo = *photo;
    }
    forms.push_back(std::move(form));
  }
  std::sort(forms.begin(), forms.end(),
            [](const RecoveredForm& a, const RecoveredForm& b) { return a.SavedAt < b.SavedAt; });
  return forms;
}

void FormRecovery::Discard(const QString& id, const QString& folder) { RemoveParts(folder, id); }

}  // namespace report
