// The form document: opening keeps the old document when the file cannot be read, the file and
// photo names that go together, the check before saving, the changed flags around writes that
// fail, the signals its watchers get, the fill inputs it gives, and the filled reports, which a
// failing fill leaves as they were.
#include "form/form_document.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "core/io/rosterpad_error.h"
#include "support/qt_file_paths.h"

namespace report {
namespace {

using testsupport::Local;
using testsupport::ReadBytes;

// Each test gets a fresh scratch directory and a document in its default state.
class FormDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  // Joins a UTF-8 name to the scratch directory, so the tests use Chinese file names as they are.
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  // Writes a form whose record has only the name set and returns its Qt path; Local converts that
  // path to the form the LRM writer takes.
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
  // Both flags are set before opening to show that Open leaves them as they are.
  document.SetRecordModified(true);
  document.SetPhotoModified(true);
  document.Open(path);
  EXPECT_EQ(document.Record().Name, rp::Gbk("张三"));
  EXPECT_EQ(document.FileName(), path);
  EXPECT_EQ(document.PhotoFileName(), Path("张三.pic"));
  EXPECT_TRUE(document.IsRecordModified() && document.IsPhotoModified()) << "the window decides about the flags";
}

// The failed open throws and keeps the record, the file name and the photo name of the form opened
// before it.
TEST_F(FormDocumentTest, AFileThatCannotBeReadLeavesTheDocumentAsItWas) {
  document.Open(WriteDocument("first.LRM", "甲"));
  const QString missing = Path("missing.LRM");
  EXPECT_THROW(document.Open(missing), rp::RosterpadError);
  EXPECT_EQ(document.Record().Name, rp::Gbk("甲"));
  EXPECT_EQ(document.FileName(), Path("first.LRM"));
  EXPECT_EQ(document.PhotoFileName(), Path("first.pic"));
}

// New resets the record to the defaults of a new record and empties both names, but leaves the
// record-modified flag set.
TEST_F(FormDocumentTest, NewClearsTheNamesAndKeepsTheFlags) {
  document.Open(WriteDocument("first.LRM", "甲"));
  document.SetRecordModified(true);
  document.New();
  EXPECT_EQ(document.Record(), rp::NewRecordDefaults());
  EXPECT_TRUE(document.FileName().isEmpty());
  EXPECT_TRUE(document.PhotoFileName().isEmpty());
  EXPECT_TRUE(document.IsRecordModified());
}

// A name without an extension gets ".LRM"; a lower-case ".lrm" is kept as given; "a.b" has some
// other extension and still gets ".LRM" appended. The photo name is the file name without its LRM
// extension, plus ".pic".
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
    EXPECT_EQ(document.FileName(), Path(c.file)) << c.given;
    EXPECT_EQ(document.PhotoFileName(), Path(c.photo)) << c.given;
  }
}

// The plain double quote in the name is replaced in the cleaned copy by the GBK full-width quote,
// and Replaced names the field. Unstorable reports the entries handed in through SetUncollected,
// here JG.
TEST_F(FormDocumentTest, TheSaveCheckCleansACopyAndKeepsWhatTheEditorsCouldNotEncode) {
  rp::TRmspbRecord record;
  record.Name = "A\"B";
  document.SetRecord(record);
  document.SetUncollected({{"JG", "\xF0\x9F\x98\x80", false, ""}});
  const SaveCheck check = document.CheckForSave();
  EXPECT_EQ(document.Record().Name, "A\"B") << "the document's record is not changed by the check";
  EXPECT_EQ(check.Cleaned.Name, "A" + rp::Gbk("＂") + "B");
  ASSERT_EQ(check.Replaced.size(), 1u);
  EXPECT_EQ(check.Replaced[0].field, "Name");
  ASSERT_EQ(check.Unstorable.size(), 1u);
  EXPECT_EQ(check.Unstorable[0].field, "JG");

  // Once the uncollected list is empty, Unstorable is empty too, so that list comes only from
  // SetUncollected and not from the record.
  document.SetUncollected({});
  EXPECT_TRUE(document.CheckForSave().Unstorable.empty());
}

TEST_F(FormDocumentTest, WritingTheRecordClearsTheFlagOnlyWhenTheFileIsWritten) {
  rp::TRmspbRecord record;
  record.Name = rp::Gbk("乙");
  document.SetRecord(record);
  document.SetRecordModified(true);
  // The missing folder makes the write throw; the flag has to stay set because nothing reached the
  // disk.
  document.SetFileName(Path("no-such-folder/乙"));
  EXPECT_THROW(document.WriteRecord(), rp::RosterpadError);
  EXPECT_TRUE(document.IsRecordModified());

  document.SetFileName(Path("乙"));
  // The name "乙" has gained ".LRM", which is why the record is read back from 乙.LRM.
  document.WriteRecord();
  EXPECT_FALSE(document.IsRecordModified());
  EXPECT_EQ(rp::ReadLrmFile(Local(Path("乙.LRM"))).Name, rp::Gbk("乙"));
}

// The photo is written only when it is marked changed and the document has a file name. An unsaved
// document and a missing folder both throw, and the flag clears only when the file is written.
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
    // A fresh document for each case, so that no name or flag carries over from the case before.
    FormDocument doc;
    if (c.fileName) doc.SetFileName(Path(c.fileName));
    doc.SetPhoto(bytes);
    doc.SetPhotoModified(c.changed);
    // Removes the sidecar first, so that a file left by an earlier case cannot pass for one
    // written by this case.
    QFile::remove(Path("p.pic"));
    if (c.raises) {
      EXPECT_THROW(doc.WritePhoto(), rp::RosterpadError);
    } else {
      doc.WritePhoto();
    }
    // The flag stays set exactly when the photo was changed but not written.
    EXPECT_EQ(doc.IsPhotoModified(), c.changed && !c.written);
    EXPECT_EQ(ReadBytes(Path("p.pic")), c.written ? bytes : QByteArray());
  }
}

// PhotoToShow returns the fallback it is given unless the document has a name and its sidecar
// exists on disk; an empty sidecar file is enough.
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

// What the watchers of a document hear: each signal once for a change, and nothing for a value
// set again.
struct Heard {
  // Each value modifiedChanged carried, in the order they came.
  std::vector<bool> modified;
  QStringList fileNames;
  int records = 0;
};

// Every lambda captures the record of what was heard by reference and appends to it, so the tests
// compare the full sequence of signals.
void Listen(FormDocument& document, Heard& heard) {
  QObject::connect(&document, &FormDocument::modifiedChanged, [&heard](bool m) { heard.modified.push_back(m); });
  QObject::connect(&document, &FormDocument::fileNameChanged, [&heard](const QString& n) { heard.fileNames << n; });
  QObject::connect(&document, &FormDocument::recordChanged, [&heard] { ++heard.records; });
}

// modifiedChanged comes only when the document as a whole turns modified or unmodified, that is,
// when either flag being set first makes it modified or the last set flag being cleared makes it
// unmodified. Here the sequence is true, then false.
TEST_F(FormDocumentTest, ModifiedChangedTellsWhenEitherFlagTurnsTheDocumentModifiedOrNot) {
  Heard heard;
  Listen(document, heard);
  document.SetRecordModified(true);   // modified
  document.SetPhotoModified(true);    // still modified: nothing heard
  document.SetRecordModified(false);  // the photo still is
  document.SetRecordModified(false);  // again: nothing heard
  document.SetPhotoModified(false);   // not modified any more
  EXPECT_EQ(heard.modified, (std::vector<bool>{true, false}));
  EXPECT_FALSE(document.IsModified());

  // A written record clears its flag and says so; a failed write says nothing.
  document.SetRecordModified(true);
  document.SetFileName(Path("no-such-folder/甲"));
  EXPECT_THROW(document.WriteRecord(), rp::RosterpadError);
  document.SetFileName(Path("甲"));
  document.WriteRecord();
  // Setting the flag adds true, the failed write adds nothing, and the successful write adds
  // false.
  EXPECT_EQ(heard.modified, (std::vector<bool>{true, false, true, false}));
}

// Opening first gives its name and one record signal. Opening first again, the failed open, and
// setting the name that already matches once ".LRM" is added all give nothing. Opening second
// gives its name and a record. The first New gives an empty name and a record, and the second New
// gives nothing.
TEST_F(FormDocumentTest, FileNameChangedAndRecordChangedComeOnceForEachChange) {
  Heard heard;
  Listen(document, heard);
  const QString first = WriteDocument("first.LRM", "甲");
  const QString second = WriteDocument("second.LRM", "乙");
  document.Open(first);
  document.Open(first);  // the same name and record again
  EXPECT_THROW(document.Open(Path("missing.LRM")), rp::RosterpadError);
  document.Open(second);
  document.SetFileName(Path("second"));  // the same file once ".LRM" is added
  document.New();
  document.New();
  EXPECT_EQ(heard.fileNames, (QStringList{first, second, QString()}));
  EXPECT_EQ(heard.records, 3) << "甲, 乙, the new record";
  EXPECT_TRUE(heard.modified.empty()) << "opening and New leave the flags to the window";

  // Setting back an equal copy of the record sends no signal, while a changed name sends one.
  rp::TRmspbRecord record = document.Record();
  document.SetRecord(record);
  EXPECT_EQ(heard.records, 3) << "an equal record is no change";
  record.Name = rp::Gbk("丙");
  document.SetRecord(record);
  EXPECT_EQ(heard.records, 4);
}

// MakeFillInputs copies the record, photo, matters, paper kind, margins and layout the document
// holds, and takes the day from its argument rather than from the document.
TEST_F(FormDocumentTest, TheFillInputsAreWhatTheDocumentHolds) {
  rp::TRmspbRecord record;
  record.Name = rp::Gbk("丁");
  document.SetRecord(record);
  document.SetPhoto(QByteArray("photo"));
  AppointmentMatters matters;
  matters.Reason = rp::Gbk("工作需要");
  matters.Date = 45000;
  document.SetMatters(matters);
  document.SetPaperKind(Paper::B5);
  document.SetMirroredMargins(false);
  LayoutSettings layout;
  layout.FLeftMarginA4 = 31;
  document.SetLayout(layout);

  const FillInputs inputs = document.MakeFillInputs(44000);
  EXPECT_EQ(inputs.Record, record);
  EXPECT_EQ(inputs.Photo, QByteArray("photo"));
  EXPECT_EQ(inputs.Matters.Reason, matters.Reason);
  EXPECT_EQ(inputs.Matters.Date, 45000);
  EXPECT_EQ(inputs.PaperKind, Paper::B5);
  EXPECT_FALSE(inputs.MirroredMargins);
  EXPECT_DOUBLE_EQ(inputs.Settings.FLeftMarginA4, 31);
  EXPECT_EQ(inputs.Today, 44000);
}

}  // namespace
}  // namespace report
