// What a form document writes when it is saved: nothing to a form another window holds (the photo
// included), nothing over a file another program changed until told so, the form and its photo
// together or neither, a failed 另存为 that leaves the document as it was, and 另存为 that refuses
// a form another window holds and names the holder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include "core/io/atomic_file_writer.h"
#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "form/form_document.h"
#include "support/planted_processes.h"
#include "support/qt_file_paths.h"

namespace report {
namespace {

using testsupport::Local;
using testsupport::ReadBytes;

// Renames and marks the record modified, the way an edit in the window would.
void Rename(FormDocument& document, const char* name) {
  rp::TRmspbRecord record = document.Record();
  record.Name = rp::Gbk(name);
  document.SetRecord(record);
  document.SetRecordModified(true);
}

void ChangePhoto(FormDocument& document, const char* bytes) {
  document.SetPhoto(QByteArray(bytes));
  document.SetPhotoModified(true);
}

class FormSavingTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  QString WriteForm(const char* name, const char* person) {
    rp::TRmspbRecord record;
    record.Name = rp::Gbk(person);
    rp::WriteLrmRecord(Local(Path(name)), record);
    return Path(name);
  }
  // Another program writing the form.
  static void Overwrite(const QString& path, const char* person) {
    rp::TRmspbRecord record;
    record.Name = rp::Gbk(person);
    rp::WriteLrmRecord(Local(path), record);
  }
  static std::string NameIn(const QString& path) { return rp::ReadLrmFile(Local(path)).Name; }

  QTemporaryDir dir;
};

// The holder opens the form first, so every later document opens it read-only, with a reason
// naming the holder's machine.
TEST_F(FormSavingTest, AFormAnotherWindowHoldsGetsNeitherItsRecordNorItsPhotoWritten) {
  const QString path = WriteForm("甲.LRM", "甲");
  FormDocument holder;
  holder.Open(path, Locking::Hold);
  ASSERT_FALSE(holder.IsReadOnly());
  const QByteArray before = ReadBytes(path);
  const struct {
    const char* what;
    bool record, photo;
  } cases[] = {{"the photo only", false, true}, {"the record only", true, false}, {"both", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FormDocument document;
    document.Open(path, Locking::Hold);
    ASSERT_TRUE(document.IsReadOnly());
    EXPECT_TRUE(document.ReadOnlyReason().contains(QSysInfo::machineHostName())) << document.ReadOnlyReason().toStdString();
    if (c.record) Rename(document, "第二个窗口");
    if (c.photo) ChangePhoto(document, "new picture");
    // Even the overwrite answer does not get past a holder, and the reason points the user to 另存为.
    for (const bool overwrite : {false, true}) {
      const SaveOutcome outcome = document.Save(overwrite);
      EXPECT_EQ(outcome.Result, SaveResult::HeldByOther);
      EXPECT_TRUE(outcome.Reason.contains(QStringLiteral("另存为"))) << outcome.Reason.toStdString();
    }
    if (c.photo) {
      EXPECT_THROW(document.WritePhoto(), std::exception);
    }
    // No 甲.pic appears either; the photo is kept in a sidecar named after the form.
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_FALSE(QFile::exists(Path("甲.pic")));
    EXPECT_TRUE(document.IsModified()) << "nothing was written";
  }
}

TEST_F(FormSavingTest, AFileChangedOnDiskIsWrittenOverOnlyWhenTheUserSaysSoThePhotoWithIt) {
  const QString path = WriteForm("甲.LRM", "甲");
  FormDocument document;
  document.Open(path, Locking::Hold);
  Rename(document, "本窗口");
  ChangePhoto(document, "new picture");
  // The other program writes after the open, so the file differs from what this document read.
  Overwrite(path, "别的程序");

  // Neither the form nor the photo is written, and both modified flags stay set.
  EXPECT_EQ(document.Save().Result, SaveResult::ChangedOnDisk);  // the answer 取消 stops here
  EXPECT_EQ(NameIn(path), rp::Gbk("别的程序"));
  EXPECT_FALSE(QFile::exists(Path("甲.pic"))) << "the photo waits for the answer too";
  EXPECT_TRUE(document.IsRecordModified() && document.IsPhotoModified());

  EXPECT_EQ(document.Save(true).Result, SaveResult::Written);  // 覆盖
  EXPECT_EQ(NameIn(path), rp::Gbk("本窗口"));
  EXPECT_EQ(ReadBytes(Path("甲.pic")), QByteArray("new picture"));
  EXPECT_FALSE(document.IsModified());

  // After its own write the check knows the file as written, so the next save does not ask.
  Rename(document, "再改");
  EXPECT_EQ(document.Save().Result, SaveResult::Written) << "the file is as this document wrote it";
}

TEST_F(FormSavingTest, AFailedSaveAsLeavesTheDocumentAsItWasItsCheckOfTheFileIncluded) {
  const QString path = WriteForm("甲.LRM", "甲");
  FormDocument document;
  document.Open(path, Locking::Hold);
  Rename(document, "本窗口");
  // The target folder does not exist, so the write fails.
  const SaveOutcome failed = document.SaveAs(Path("no-such-folder/副本"), false);
  EXPECT_EQ(failed.Result, SaveResult::Failed);
  EXPECT_FALSE(failed.Reason.isEmpty());
  EXPECT_EQ(document.FileName(), path);
  EXPECT_TRUE(document.IsRecordModified());
  FormDocument other;
  other.Open(path, Locking::Hold);
  // The failed 另存为 kept the original file's lock; a second document still opens it read-only.
  EXPECT_TRUE(other.IsReadOnly()) << "the form is still held";

  Overwrite(path, "别的程序");
  // The failed 另存为 did not reset the disk check, so a change made by another program is still
  // caught.
  EXPECT_EQ(document.Save().Result, SaveResult::ChangedOnDisk) << "the check still knows the file as it was read";
  EXPECT_EQ(NameIn(path), rp::Gbk("别的程序"));
}

TEST_F(FormSavingTest, SaveAsOntoAFormAnotherWindowHoldsNamesTheHolderAndWritesNothing) {
  const QString target = WriteForm("乙.LRM", "乙");
  const QByteArray before = ReadBytes(target);
  FormDocument holder;
  holder.Open(target, Locking::Hold);

  FormDocument opened;
  opened.Open(WriteForm("甲.LRM", "甲"), Locking::Hold);
  Rename(opened, "甲改");
  FormDocument fresh;  // a first save asks for a name and then goes the same way
  Rename(fresh, "新人");
  // A document with no file first gets NeedsName; its 另存为 then meets the same refusal as the
  // opened one.
  EXPECT_EQ(fresh.Save().Result, SaveResult::NeedsName);
  for (FormDocument* document : {&opened, &fresh}) {
    const SaveOutcome outcome = document->SaveAs(target, false);
    EXPECT_EQ(outcome.Result, SaveResult::HeldByOther);
    EXPECT_TRUE(outcome.Reason.contains(QSysInfo::machineHostName())) << outcome.Reason.toStdString();
    EXPECT_TRUE(document->IsRecordModified());
  }
  EXPECT_EQ(ReadBytes(target), before);
  Rename(holder, "乙改");
  // The refused attempts did not touch the holder's lock, so the holder can still save.
  EXPECT_EQ(holder.Save().Result, SaveResult::Written) << "the holder keeps its lock";

  // A lock whose process has ended is no holder.
  const QString crashed = WriteForm("丙.LRM", "丙");
  // Plants a lock left by an ended process. Its token line lets the test see afterwards whether
  // the lock was replaced.
  rp::WriteFileAtomically(Local(FormLock::LockFileFor(crashed)),
                          QStringLiteral("user=别人\nmachine=%1\npid=%2\nsince=2026-12-01T09:00:00\ntoken=left\n")
                              .arg(QSysInfo::machineHostName())
                              .arg(test_support::EndedProcessId())
                              .toUtf8()
                              .toStdString());
  EXPECT_EQ(fresh.SaveAs(crashed, false).Result, SaveResult::Written);
  EXPECT_EQ(NameIn(crashed), rp::Gbk("新人"));
  EXPECT_FALSE(ReadBytes(FormLock::LockFileFor(crashed)).contains("token=left")) << "the lock is this document's";
  // The document now holds the lock it wrote, so it is not read-only.
  EXPECT_FALSE(fresh.IsReadOnly());
}

TEST_F(FormSavingTest, TheFormAndItsPhotoAreWrittenTogetherOrNeither) {
  // The sidecar cannot be written: the form is not either.
  const QString path = WriteForm("甲.LRM", "甲");
  // A directory named like the photo sidecar means the sidecar cannot be written.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("甲.pic")));
  FormDocument document;
  document.Open(path, Locking::Hold);
  Rename(document, "本窗口");
  ChangePhoto(document, "new picture");
  const QByteArray before = ReadBytes(path);
  EXPECT_EQ(document.Save().Result, SaveResult::Failed);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_TRUE(document.IsRecordModified() && document.IsPhotoModified());

  // The form cannot be written: the sidecar written first is put back as it was, or taken away.
  for (const bool sidecarThere : {false, true}) {
    SCOPED_TRACE(sidecarThere);
    const char* blocked = sidecarThere ? "丁.LRM" : "戊.LRM";
    const QString photo = Path(sidecarThere ? "丁.pic" : "戊.pic");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromUtf8(blocked)));
    if (sidecarThere) rp::WriteFileAtomically(Local(photo), "old picture");
    const SaveOutcome outcome = document.SaveAs(Path(blocked), true);
    EXPECT_EQ(outcome.Result, SaveResult::Failed);
    EXPECT_EQ(ReadBytes(photo), sidecarThere ? QByteArray("old picture") : QByteArray());
    EXPECT_EQ(QFile::exists(photo), sidecarThere);
    EXPECT_EQ(document.FileName(), path);
  }

  // Both can: both are written, and the characters the file cannot hold are replaced.
  QDir(Path("甲.pic")).removeRecursively();
  rp::TRmspbRecord record = document.Record();
  // A typed '"' is one replacement, written to the file as the GBK full-width quote.
  record.Name = "A\"B";
  document.SetRecord(record);
  const SaveOutcome saved = document.Save();
  EXPECT_EQ(saved.Result, SaveResult::Written);
  ASSERT_EQ(saved.Replaced.size(), 1u);
  EXPECT_EQ(NameIn(path), "A" + rp::Gbk("＂") + "B");
  EXPECT_EQ(document.Record().Name, NameIn(path)) << "the document holds what was written";
  EXPECT_EQ(ReadBytes(Path("甲.pic")), QByteArray("new picture"));
  EXPECT_FALSE(document.IsModified());
}

}  // namespace
}  // namespace report
