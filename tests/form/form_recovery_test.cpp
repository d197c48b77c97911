// The recovery file of a form document, with planted files: a form restored after a crash asks
// before it writes over what another program wrote meanwhile; damaged kept forms are named and
// thrown away, and what cannot be a kept form is cleared; any file name survives; what is kept is
// what the save would write, and a failure to keep is told until it clears; a process id given
// again to another program does not hide a kept form.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <memory>

#include "core/io/atomic_file_writer.h"
#include "core/io/gbk.h"
#include "core/io/file_system.h"
#include "core/lrm_file.h"
#include "form/form_document.h"
#include "support/planted_processes.h"
#include "support/qt_file_paths.h"

namespace report {
namespace {

using testsupport::Local;
using testsupport::ReadBytes;

// Plants bytes at a path through the program's own file writer, converting the Qt path with Local
// first.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  rp::WriteFileAtomically(Local(path), bytes.toStdString());
}

// Each test gets a fresh temporary directory. SetUp only names its "recovery" subfolder and does
// not make it: either a document keeping itself makes it, or the test makes it with mkpath.
class FormRecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    folder = dir.filePath(QStringLiteral("recovery"));
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  // Writes a form whose record has only Name set, GBK-encoded, and returns the path so a test can
  // write and name it in one step.
  QString WriteForm(const QString& path, const char* person) const {
    rp::TRmspbRecord record;
    record.Name = rp::Gbk(person);
    rp::WriteLrmRecord(Local(path), record);
    return path;
  }
  // Lists the folder's plain files with hidden and system entries included; on Unix QDir::System
  // also lists FIFOs, so a planted fifo still shows here until something clears it.
  QStringList Kept(const QString& pattern = QStringLiteral("*")) const {
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::System | QDir::Hidden);
  }
  // A document that opened `path` (none: a new form), renamed its person and kept itself for
  // recovery; then its process "ends": the descriptions claim `pid` (default: an ended process).
  void KeepAndCrash(const QString& path, const std::string& name, long pid = test_support::EndedProcessId()) {
    // Held through a unique_ptr so that reset() below can end the document halfway through while
    // its recovery files stay on disk.
    auto document = std::make_unique<FormDocument>();
    document->UseRecoveryFolder(folder);
    // An empty path means a form that never had a file, so what is kept carries an empty FileName.
    if (!path.isEmpty()) document->Open(path, Locking::Hold);
    rp::TRmspbRecord record = document->Record();
    record.Name = name;
    document->SetRecord(record);
    document->SetRecordModified(true);
    document->KeepForRecovery();
    // An ASSERT in a helper only leaves the helper, so the tests also check how many kept forms
    // LeftBehind finds.
    ASSERT_TRUE(document->RecoveryProblem().isEmpty()) << document->RecoveryProblem().toStdString();
    document.reset();  // its recovery files stay, as after a crash
    ClaimPid(pid);
  }
  // Rewrites every kept description's "pid=<this process>\n" line to `pid`, and LeftBehind then
  // judges each kept form by that id. For example, with getpid() 4242 and pid 999, "pid=4242\n"
  // becomes "pid=999\n". Only the exact line ending in a newline matches.
  void ClaimPid(long pid) const {
    const QByteArray own = "pid=" + QByteArray::number(qint64(getpid())) + "\n";
    for (const QString& name : Kept(QStringLiteral("*.ini"))) {
      QByteArray text = ReadBytes(folder + QLatin1Char('/') + name);
      text.replace(own, "pid=" + QByteArray::number(qint64(pid)) + "\n");
      WriteBytes(folder + QLatin1Char('/') + name, text);
    }
  }
  // Asks the static FormRecovery scan about this fixture's folder.
  std::vector<RecoveredForm> LeftBehind() const { return FormRecovery::LeftBehind(folder); }

  QTemporaryDir dir;
  QString folder;
};

TEST_F(FormRecoveryTest, ARestoredFormAsksBeforeWritingOverWhatAnotherProgramWroteMeanwhile) {
  // Both cases share one temporary directory. The first pass's save must clear the kept files (see
  // the end of the loop), or the second pass would find two kept forms.
  for (const bool changedMeanwhile : {true, false}) {
    SCOPED_TRACE(changedMeanwhile);
    const QString path = WriteForm(Path("甲.LRM"), "甲");
    KeepAndCrash(path, rp::Gbk("未保存"));
    // The other program writes after the crash, so the file no longer matches what the crashed
    // document had read.
    if (changedMeanwhile) WriteForm(path, "别的程序");
    const std::vector<RecoveredForm> kept = LeftBehind();
    ASSERT_EQ(kept.size(), 1u);
    FormDocument document;
    document.UseRecoveryFolder(folder);
    document.Recover(kept[0], Locking::TakeOver);
    // The restored document points at the original file and counts as unsaved.
    EXPECT_EQ(document.FileName(), path);
    EXPECT_TRUE(document.IsRecordModified());
    if (changedMeanwhile) {
      // Save() without the overwrite answer writes nothing; Save(true) is the user saying to write
      // over.
      EXPECT_EQ(document.Save().Result, SaveResult::ChangedOnDisk);
      EXPECT_EQ(rp::ReadLrmFile(Local(path)).Name, rp::Gbk("别的程序"));
      EXPECT_EQ(document.Save(true).Result, SaveResult::Written);
    } else {
      EXPECT_EQ(document.Save().Result, SaveResult::Written) << "nothing to ask about";
    }
    EXPECT_EQ(rp::ReadLrmFile(Local(path)).Name, rp::Gbk("未保存"));
    // This also leaves the folder empty for the next pass.
    EXPECT_TRUE(Kept().isEmpty()) << "the save took the kept state away";
  }
}

TEST_F(FormRecoveryTest, AnOlderVersionsKeptFormIsUnderstoodAndItsSaveAsks) {
  const QString path = WriteForm(Path("甲.LRM"), "甲");
  ASSERT_TRUE(QDir().mkpath(folder));
  rp::TRmspbRecord record;
  record.Name = rp::Gbk("旧版本");
  rp::WriteLrmRecord(Local(folder + QStringLiteral("/old.LRM")), record);
  // A description planted by hand with only the older fields. It carries this machine's host name
  // and an ended process's id, so the scan counts it as left behind.
  WriteBytes(folder + QStringLiteral("/old.ini"),
             QStringLiteral("file=%1\nsaved=2026-12-01T09:00:00\nmachine=%2\npid=%3\nphoto=0\n")
                 .arg(path, QSysInfo::machineHostName())
                 .arg(test_support::EndedProcessId())
                 .toUtf8());
  const std::vector<RecoveredForm> kept = LeftBehind();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(kept[0].Problem.isEmpty());
  EXPECT_EQ(kept[0].FileName, path);
  EXPECT_EQ(kept[0].Record.Name, rp::Gbk("旧版本"));
  FormDocument document;
  document.UseRecoveryFolder(folder);
  document.Recover(kept[0], Locking::TakeOver);
  // The older description records nothing about how the file looked, so the save must ask even
  // though the file was not changed.
  EXPECT_EQ(document.Save().Result, SaveResult::ChangedOnDisk) << "what the file was then is not known";
  EXPECT_EQ(rp::ReadLrmFile(Local(path)).Name, rp::Gbk("甲"));
}

TEST_F(FormRecoveryTest, DamagedKeptFormsAreNamedAndWhatCannotBeOneIsCleared) {
  const QString sound = WriteForm(Path("甲.LRM"), "甲");
  KeepAndCrash(sound, rp::Gbk("完好"));
  // A kept form's id is its description's file name without ".ini": chopped(4) turns "abc.ini"
  // into "abc". value(0) gives an empty string if nothing was kept.
  const QString soundId = Kept(QStringLiteral("*.ini")).value(0).chopped(4);
  const QByteArray wholeForm = ReadBytes(folder + QLatin1Char('/') + soundId + QStringLiteral(".LRM"));
  // Every damaged copy below reuses this description, so each one names `sound` as its form; the
  // loop further down checks this.
  const QByteArray soundIni = ReadBytes(folder + QLatin1Char('/') + soundId + QStringLiteral(".ini"));
  const QString at = folder + QLatin1Char('/');
  // Damaged: told, with the form's file they belong to.
  const struct {
    const char* id;
    // QByteArray("") is empty but not null, so "empty" gets a zero-byte .LRM, while the
    // default-built QByteArray of "no-record" gets no .LRM at all.
    QByteArray record;  // null: no .LRM
  } damaged[] = {
      {"empty", QByteArray("")},
      {"truncated", wholeForm.left(wholeForm.size() / 3)},
      {"garbage", QByteArray("\"\xff\xfe\x80\x81\",\"\x81\x20\"") + QByteArray(40, ',')},
      {"no-record", QByteArray()},
  };
  for (const auto& d : damaged) {
    WriteBytes(at + QLatin1String(d.id) + QStringLiteral(".ini"), soundIni);
    if (!d.record.isNull()) WriteBytes(at + QLatin1String(d.id) + QStringLiteral(".LRM"), d.record);
  }
  // Not a kept form at all: cleared.
  static const char kGarbled[] = "\x00\x01 not a description";
  // The length is given explicitly because the text starts with a NUL byte, which a C-string
  // constructor would cut to an empty array. The "- 1" drops the terminator.
  WriteBytes(at + QStringLiteral("garbled.ini"), QByteArray(kGarbled, sizeof kGarbled - 1));
  WriteBytes(at + QStringLiteral("garbled.LRM"), wholeForm);
  // Opening a FIFO for reading with no writer waits under POSIX. The expected list below leaves
  // this entry out, so the scan must clear it.
  ASSERT_EQ(mkfifo(Local(at + QStringLiteral("fifo.ini")).c_str(), 0600), 0);
  // An .LRM with no description, dated two days back, is cleared.
  WriteBytes(at + QStringLiteral("orphan.LRM"), wholeForm);
  QFile orphan(at + QStringLiteral("orphan.LRM"));
  ASSERT_TRUE(orphan.open(QIODevice::ReadWrite));
  ASSERT_TRUE(orphan.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
  orphan.close();
  // The same orphan with a fresh time stays (see the expected list below), since a writer may be
  // between the form and its description.
  WriteBytes(at + QStringLiteral("being-written.LRM"), wholeForm);  // a writer's, for a moment

  const std::vector<RecoveredForm> kept = LeftBehind();
  QStringList offered, told;
  for (const RecoveredForm& form : kept) {
    // The garbled entries are never reported, so every reported entry comes from soundIni.
    EXPECT_EQ(form.FileName, sound) << form.Id.toStdString();
    (form.Problem.isEmpty() ? offered : told) << form.Id;
    if (!form.Problem.isEmpty()) {
      EXPECT_EQ(form.Record, rp::TRmspbRecord()) << "nothing of it is read";
    }
  }
  EXPECT_EQ(offered, QStringList{soundId});
  told.sort();
  EXPECT_EQ(told, (QStringList{QStringLiteral("empty"), QStringLiteral("garbage"), QStringLiteral("no-record"),
                               QStringLiteral("truncated")}));
  // Told forms keep their files until the user discards them; garbled.*, fifo.ini and orphan.LRM
  // must be gone.
  QStringList left = Kept();
  left.sort();
  QStringList expected{QStringLiteral("being-written.LRM")};
  for (const char* id : {"empty", "garbage", "truncated"}) {
    expected << QLatin1String(id) + QStringLiteral(".LRM") << QLatin1String(id) + QStringLiteral(".ini");
  }
  expected << QStringLiteral("no-record.ini") << soundId + QStringLiteral(".LRM") << soundId + QStringLiteral(".ini");
  expected.sort();
  EXPECT_EQ(left, expected) << "the told ones wait for the answer 丢弃";
}

TEST_F(FormRecoveryTest, AnyFileNameSurvivesTheKeptRecord) {
  const QString neighbour = WriteForm(Path("a.LRM"), "邻居");
  // The name holds a newline, an "=" and "%0A", all of which could break a line-based key=value
  // description.
  const QString path = WriteForm(Path("a\nb=c%0A.LRM"), "甲");
  KeepAndCrash(path, rp::Gbk("未保存"));
  const std::vector<RecoveredForm> kept = LeftBehind();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].FileName, path);
  FormDocument document;
  document.UseRecoveryFolder(folder);
  document.Recover(kept[0], Locking::TakeOver);
  EXPECT_EQ(document.Save().Result, SaveResult::Written);
  EXPECT_EQ(rp::ReadLrmFile(Local(path)).Name, rp::Gbk("未保存"));
  // a.LRM is what a name cut at the newline would point to, and it must stay untouched.
  EXPECT_EQ(rp::ReadLrmFile(Local(neighbour)).Name, rp::Gbk("邻居"));
}

TEST_F(FormRecoveryTest, WhatTheSaveWouldWriteIsKeptAndAFailureIsToldUntilItClears) {
  // The kept record must already hold the full-width quote that the save would write, not the
  // typed one.
  KeepAndCrash(QString(), "A\"B");  // a '"' typed: the save writes the full-width one
  std::vector<RecoveredForm> kept = LeftBehind();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].Record.Name, "A" + rp::Gbk("＂") + "B");
  EXPECT_TRUE(kept[0].FileName.isEmpty());

  // A file where the recovery folder should be: nothing can be kept until it goes.
  const QString blocked = Path("blocked");
  WriteBytes(blocked, "in the way");
  FormDocument document;
  document.UseRecoveryFolder(blocked);
  QStringList heard;
  QObject::connect(&document, &FormDocument::recoveryProblemChanged, [&heard](const QString& p) { heard << p; });
  rp::TRmspbRecord record;
  record.Name = rp::Gbk("乙");
  document.SetRecord(record);
  document.SetRecordModified(true);
  document.KeepForRecovery();
  EXPECT_FALSE(document.RecoveryProblem().isEmpty());
  document.KeepForRecovery();
  EXPECT_FALSE(document.RecoveryProblem().isEmpty()) << "still told at the next try";
  ASSERT_TRUE(QFile::remove(blocked));
  document.KeepForRecovery();
  EXPECT_TRUE(document.RecoveryProblem().isEmpty());
  // Exactly two signals arrive: one when the problem first appears and one, empty, when it clears.
  // The repeated failure sends no second one.
  ASSERT_EQ(heard.size(), 2);
  EXPECT_TRUE(heard[1].isEmpty());
}

TEST_F(FormRecoveryTest, AProcessIdGivenAgainDoesNotHideAKeptForm) {
  // A live process whose id is written into the description, as if an ended program's id had been
  // handed out again.
  test_support::RunningProcess other;
  KeepAndCrash(QString(), rp::Gbk("甲"), other.Id());
  EXPECT_EQ(LeftBehind().size(), 1u) << "the id is another program's now";

  // This process's own working document also keeps itself, with this process's id, and must not
  // raise the count.
  FormDocument working;  // a window of this process at work
  working.UseRecoveryFolder(folder);
  working.SetRecordModified(true);
  working.KeepForRecovery();
  EXPECT_EQ(LeftBehind().size(), 1u) << "a window still at work is not offered";
}

}  // namespace
}  // namespace report
