// The form document: opening keeps the old document when the file cannot be read, the file and
// photo names that go together, the check before saving, and the changed flags around writes
// that fail.
#include "form/form_document.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "core/io/rosterpad_error.h"

namespace report {
namespace {

std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FormDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  QString WriteDocument(const char* name, const char* personName) {
    rp::TRmspbRecord record;
    record.Name = rp::Gbk(personName);
    rp::WriteLrmRecord(Local(Path(name)), record);
    return Path(name);
  }

  QTemporaryDir dir;
  FormDocument document;
};

TEST_F(FormDocumentTest, OpenTakesTheRecordAndBothNamesButNotTheFlags) {
  const QString path = WriteDocument("张三.LRM", "张三");
  document.FDataChanged = true;
  document.FPhotoChanged = true;
  document.Open(path);
  EXPECT_EQ(document.Record.Name, rp::Gbk("张三"));
  EXPECT_EQ(document.FFileName, path);
  EXPECT_EQ(document.FPhotoFileName, Path("张三.pic"));
  EXPECT_TRUE(document.FDataChanged && document.FPhotoChanged) << "the window decides about the flags";
}

TEST_F(FormDocumentTest, AFileThatCannotBeReadLeavesTheDocumentAsItWas) {
  document.Open(WriteDocument("first.LRM", "甲"));
  const QString missing = Path("missing.LRM");
  EXPECT_THROW(document.Open(missing), rp::RosterpadError);
  EXPECT_EQ(document.Record.Name, rp::Gbk("甲"));
  EXPECT_EQ(document.FFileName, Path("first.LRM"));
  EXPECT_EQ(document.FPhotoFileName, Path("first.pic"));
}

TEST_F(FormDocumentTest, NewClearsTheNamesAndKeepsTheFlags) {
  document.Open(WriteDocument("first.LRM", "甲"));
  document.FDataChanged = true;
  document.New();
  EXPECT_EQ(document.Record, rp::NewRecordDefaults());
  EXPECT_TRUE(document.FFileName.isEmpty());
  EXPECT_TRUE(document.FPhotoFileName.isEmpty());
  EXPECT_TRUE(document.FDataChanged);
}

TEST_F(FormDocumentTest, TheFileNameGetsItsExtensionAndThePhotoNameFollowsIt) {
  const struct {
    const char* given;
    const char* file;
    const char* photo;
  } cases[] = {
      {"张三", "张三.LRM", "张三.pic"},
      {"张三.lrm", "张三.lrm", "张三.pic"},
      {"a.b", "a.b.LRM", "a.b.pic"},
  };
  for (const auto& c : cases) {
    document.SetFileName(Path(c.given));
    EXPECT_EQ(document.FFileName, Path(c.file)) << c.given;
    EXPECT_EQ(document.FPhotoFileName, Path(c.photo)) << c.given;
  }
}

TEST_F(FormDocumentTest, TheSaveCheckCleansACopyAndKeepsWhatTheEditorsCouldNotEncode) {
  document.Record.Name = "A\"B";
  document.Uncollected.push_back({"JG", "\xF0\x9F\x98\x80", false, ""});
  const SaveCheck check = document.CheckForSave();
  EXPECT_EQ(document.Record.Name, "A\"B") << "the document's record is not changed by the check";
  EXPECT_EQ(check.Cleaned.Name, "A" + rp::Gbk("＂") + "B");
  ASSERT_EQ(check.Replaced.size(), 1u);
  EXPECT_EQ(check.Replaced[0].field, "Name");
  ASSERT_EQ(check.Unstorable.size(), 1u);
  EXPECT_EQ(check.Unstorable[0].field, "JG");

  document.Uncollected.clear();
  EXPECT_TRUE(document.CheckForSave().Unstorable.empty());
}

TEST_F(FormDocumentTest, WritingTheRecordClearsTheFlagOnlyWhenTheFileIsWritten) {
  document.Record.Name = rp::Gbk("乙");
  document.FDataChanged = true;
  document.SetFileName(Path("no-such-folder/乙"));
  EXPECT_THROW(document.WriteRecord(), rp::RosterpadError);
  EXPECT_TRUE(document.FDataChanged);

  document.SetFileName(Path("乙"));
  document.WriteRecord();
  EXPECT_FALSE(document.FDataChanged);
  EXPECT_EQ(rp::ReadLrmFile(Local(Path("乙.LRM"))).Name, rp::Gbk("乙"));
}

TEST_F(FormDocumentTest, ThePhotoIsWrittenOnlyWhenChangedAndOnlyUnderAName) {
  const QByteArray bytes("picture bytes");
  const struct {
    const char* what;
    bool changed;
    const char* fileName;  // null: a document never saved
    bool raises;
    bool written;
  } cases[] = {
      {"unchanged", false, "p", false, false},
      {"changed, never saved", true, nullptr, true, false},
      {"changed, folder missing", true, "no-such-folder/p", true, false},
      {"changed and named", true, "p", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FormDocument doc;
    if (c.fileName) doc.SetFileName(Path(c.fileName));
    doc.FPhotoChanged = c.changed;
    QFile::remove(Path("p.pic"));
    if (c.raises) {
      EXPECT_THROW(doc.WritePhoto(bytes), rp::RosterpadError);
    } else {
      doc.WritePhoto(bytes);
    }
    EXPECT_EQ(doc.FPhotoChanged, c.changed && !c.written);
    EXPECT_EQ(ReadBytes(Path("p.pic")), c.written ? bytes : QByteArray());
  }
}

TEST_F(FormDocumentTest, ThePhotoShownIsTheSidecarOnlyWhenItExists) {
  const QString nonPhoto = QStringLiteral("/program/NonPhoto.Jpg");
  EXPECT_EQ(document.PhotoToShow(nonPhoto), nonPhoto) << "no name";
  document.Open(WriteDocument("丙.LRM", "丙"));
  EXPECT_EQ(document.PhotoToShow(nonPhoto), nonPhoto) << "no sidecar on disk";
  QFile sidecar(Path("丙.pic"));
  ASSERT_TRUE(sidecar.open(QIODevice::WriteOnly));
  sidecar.close();
  EXPECT_EQ(document.PhotoToShow(nonPhoto), Path("丙.pic"));
}

}  // namespace
}  // namespace report
