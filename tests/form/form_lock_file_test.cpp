// The lock of a form as a document takes it: one lock for the real file whatever link it is opened
// through, read-only with the reason where no lock can be made, a lock of another machine named and
// taken over only when asked, and a process id given again to another program not taken for the
// holder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include "core/io/atomic_file_writer.h"
#include "core/io/file_system.h"
#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "form/form_document.h"
#include "support/planted_processes.h"
#include "support/qt_file_paths.h"

namespace report {
namespace {

using testsupport::Local;
using testsupport::ReadBytes;

class FormLockFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("锁.LRM"));
    rp::TRmspbRecord record;
    record.Name = rp::Gbk("甲");
    rp::WriteLrmRecord(Local(path), record);
  }
  void PlantLock(const QString& machine, long pid, const QString& started) const {
    QString text = QStringLiteral("user=别人\nmachine=%1\npid=%2\nsince=2026-10-01T08:00:00\ntoken=planted\n").arg(machine).arg(pid);
    if (!started.isNull()) text += QStringLiteral("started=%1\n").arg(started);
    rp::WriteFileAtomically(Local(FormLock::LockFileFor(path)), text.toUtf8().toStdString());
  }
  FormLockHolder Holder() const {
    FormDocument document;
    const std::optional<FormLockHolder> holder = document.OtherHolder(path);
    EXPECT_TRUE(holder.has_value());
    return holder.value_or(FormLockHolder());
  }

  QTemporaryDir dir;
  QString path;
};

TEST_F(FormLockFileTest, AProcessIdGivenAgainToAnotherProgramIsNotTheHolder) {
  test_support::RunningProcess other;
  const QString host = QSysInfo::machineHostName();
  const QString otherStart = QString::fromStdString(rp::NativeFileSystem().ProcessStartTime(other.Id()));
  ASSERT_FALSE(otherStart.isEmpty()) << "this system tells when a process started";
  const struct {
    const char* what;
    long pid;
    QString started;
    FormLock::HolderState state;
  } cases[] = {
      {"the id now belongs to a program started later", other.Id(), QStringLiteral("x:1"), FormLock::HolderState::Gone},
      {"the same process", other.Id(), otherStart, FormLock::HolderState::Working},
      {"a lock of an older version: the id alone", other.Id(), QString(), FormLock::HolderState::Working},
      {"no process has the id", test_support::EndedProcessId(), otherStart, FormLock::HolderState::Gone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlantLock(host, c.pid, c.started);
    EXPECT_EQ(FormLock::StateOf(Holder()), c.state);
  }
  // A document's own lock says when its process started.
  FormDocument document;
  document.Open(path, Locking::TakeOver);
  EXPECT_EQ(FormLock::StateOf(FormDocument().OtherHolder(path).value()), FormLock::HolderState::Working);
}

TEST_F(FormLockFileTest, AFormOpenedThroughALinkAndThroughItsNameHasOneLock) {
  const QString link = dir.filePath(QStringLiteral("链接.LRM"));
  ASSERT_TRUE(QFile::link(path, link));
  for (const bool linkFirst : {true, false}) {
    SCOPED_TRACE(linkFirst);
    FormDocument first, second;
    first.Open(linkFirst ? link : path, Locking::Hold);
    second.Open(linkFirst ? path : link, Locking::Hold);
    EXPECT_FALSE(first.IsReadOnly());
    EXPECT_TRUE(second.IsReadOnly());
  }
  EXPECT_FALSE(QFile::exists(FormLock::LockFileFor(path))) << "given up with the documents";
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral(".~链接.LRM#"))));
}

TEST_F(FormLockFileTest, WhereNoLockCanBeMadeTheFormOpensReadOnlyWithTheReason) {
  // A folder in the lock's place stands for a folder this user may not write (the tests run as
  // root, who may write anywhere).
  ASSERT_TRUE(QDir().mkdir(FormLock::LockFileFor(path)));
  FormDocument document;
  document.Open(path, Locking::Hold);
  ASSERT_TRUE(document.IsReadOnly());
  EXPECT_TRUE(document.ReadOnlyReason().contains(QStringLiteral("锁文件"))) << document.ReadOnlyReason().toStdString();
  const QByteArray before = ReadBytes(path);
  rp::TRmspbRecord record = document.Record();
  record.Name = rp::Gbk("乙");
  document.SetRecord(record);
  document.SetRecordModified(true);
  const SaveOutcome outcome = document.Save();
  EXPECT_EQ(outcome.Result, SaveResult::HeldByOther);
  EXPECT_TRUE(outcome.Reason.contains(QStringLiteral("锁文件"))) << outcome.Reason.toStdString();
  EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(FormLockFileTest, AnotherMachinesLockIsNamedAndTakenOverOnlyWhenAsked) {
  PlantLock(QStringLiteral("财务科电脑"), 4242, QString());
  EXPECT_EQ(FormLock::StateOf(Holder()), FormLock::HolderState::Elsewhere);
  FormDocument held;
  held.Open(path, Locking::Hold);
  ASSERT_TRUE(held.IsReadOnly());
  EXPECT_TRUE(held.ReadOnlyReason().contains(QStringLiteral("别人（财务科电脑）自 2026-10-01 08:00 起")))
      << held.ReadOnlyReason().toStdString();

  FormDocument taking;
  taking.Open(path, Locking::TakeOver);
  EXPECT_FALSE(taking.IsReadOnly());
  EXPECT_FALSE(ReadBytes(FormLock::LockFileFor(path)).contains("token=planted"));
}

}  // namespace
}  // namespace report
