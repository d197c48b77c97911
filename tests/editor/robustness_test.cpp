// The editor under faults and bad files: a save that fails at any stage loses nothing, and no file
// brings it down.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <random>
#include <string>

#include "core/io/atomic_file_writer.h"
#include "core/io/rosterpad_error.h"
#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "core/lrm_form_check.h"
#include "editor/mainwindow/field_marks.h"
#include "editor/mainwindow/photo_box.h"
#include "form/form_lock.h"
#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

class RobustnessTest : public MainFormTest {
 protected:
  void EditName(const QString& text) {
    Focus(Find<QLineEdit>("cxTextEditName"));
    Find<QLineEdit>("cxTextEditName")->selectAll();
    TypeText(QApplication::focusWidget(), text);
    Focus(Find<QPushButton>("bsSkinButtonNew"));
  }
  void TearDown() override {
    rp::SetAtomicWriteFailureForTesting(rp::AtomicWriteStage::None);
    MainFormTest::TearDown();
  }
};

TEST_F(RobustnessTest, ASaveFailingAtAnyStageKeepsTheOldFileTheEditAndTheFlag) {
  const QString path = CopyFixture("full_sample.LRM", QStringLiteral("form.LRM"));
  const QByteArray before = ReadBytes(path);
  form->OpenDocument(path);
  EditName(QStringLiteral("失败"));
  for (auto stage : {rp::AtomicWriteStage::Open, rp::AtomicWriteStage::Write, rp::AtomicWriteStage::Flush,
                     rp::AtomicWriteStage::Rename}) {
    SCOPED_TRACE(static_cast<int>(stage));
    dialogs->errors.clear();
    rp::SetAtomicWriteFailureForTesting(stage);
    Click(Find<QPushButton>("bsSkinButtonSave"));
    rp::SetAtomicWriteFailureForTesting(rp::AtomicWriteStage::None);
    EXPECT_EQ(ReadBytes(path), before) << "the old file is intact";
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors[0].contains(path)) << U8(dialogs->errors[0]);
    EXPECT_TRUE(form->Document().IsRecordModified());
    EXPECT_EQ(Find<QLineEdit>("cxTextEditName")->text(), QStringLiteral("失败"));
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QFileInfo(report::FormLock::LockFileFor(path)).fileName());  // the window's lock
    EXPECT_EQ(left, QStringList{QStringLiteral("form.LRM")}) << "no temporary file left";
  }
  Click(Find<QPushButton>("bsSkinButtonSave"));
  EXPECT_FALSE(form->Document().IsRecordModified());
  EXPECT_EQ(ReadRecord(path).Name, rp::Gbk("失败"));
}

// What the editor does with each bad file, decided by rp::CheckLrmBytes (whose reasons are
// checked in the core's tests) before anything changes: what is not a form is refused with an
// error naming it and why; a damaged form opens only when the clerk says so, and then the
// messages (error boxes and the marks of the fields) and what the fields hold are checked.
TEST_F(RobustnessTest, BadFilesAreRefusedOrOpenOnRequestWithoutBringingTheEditorDown) {
  std::mt19937 random(7);
  std::string garbage(1 << 16, '\0');
  for (auto& b : garbage) b = static_cast<char>(random() & 0xFF);
  const QString kBirthHint = QStringLiteral("出生年月：应填写为 年.月，例如 1985.03");
  struct Case {
    const char* name;
    std::string bytes;
    rp::LrmFileKind kind;
    std::optional<QString> shownName;     // what 姓名 shows once opened
    std::optional<QString> birthProblem;  // the mark of 出生年月 once opened
  } cases[] = {
      {"empty.LRM", "", rp::LrmFileKind::NotAForm, std::nullopt, std::nullopt},
      {"garbage.LRM", garbage, rp::LrmFileKind::NotAForm, std::nullopt, std::nullopt},
      {"quotes.LRM", std::string(5000, '"'), rp::LrmFileKind::Damaged, QString(), QString()},
      {"invalid_gbk.LRM", "\"\x81\",\"\xFF\xFE\",\"1985.\x81\"\r\n", rp::LrmFileKind::Damaged, QStringLiteral("\uFFFD"),
       kBirthHint},
  };
  const QString shown = CopyFixture("full_sample.LRM", QStringLiteral("shown.LRM"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes.data(), static_cast<qint64>(c.bytes.size()));
    file.close();
    const rp::LrmFormCheck check = rp::CheckLrmBytes(c.bytes);
    ASSERT_EQ(check.kind, c.kind);
    const QString reason = QString::fromUtf8(check.reason);
    form->OpenDocument(shown);
    dialogs->errors.clear();
    dialogs->questions.clear();
    if (c.kind == rp::LrmFileKind::NotAForm) {
      form->OpenDocument(path);
      EXPECT_EQ(dialogs->errors, QStringList{QStringLiteral("“%1”不是任免审批表文件（%2）").arg(QString::fromLatin1(c.name), reason)});
      EXPECT_TRUE(dialogs->questions.isEmpty()) << U8(dialogs->questions.join(QLatin1Char('\n')));
      EXPECT_EQ(form->Document().FileName(), shown);
      EXPECT_EQ(Find<QLineEdit>("cxTextEditName")->text(), QStringLiteral("王建国"));
      continue;
    }
    const QString question = QStringLiteral("打开确认|文件不完整，可能已损坏：%1，仍要打开吗？").arg(reason);
    dialogs->yesNo = {false};
    form->OpenDocument(path);
    EXPECT_EQ(dialogs->questions, QStringList{question});
    EXPECT_EQ(form->Document().FileName(), shown) << "No: nothing changes";
    EXPECT_EQ(Find<QLineEdit>("cxTextEditName")->text(), QStringLiteral("王建国"));
    dialogs->questions.clear();
    dialogs->yesNo = {true};
    form->OpenDocument(path);
    EXPECT_EQ(dialogs->questions, QStringList{question});
    EXPECT_EQ(form->Document().FileName(), path);
    EXPECT_FALSE(form->Document().IsRecordModified());
    EXPECT_TRUE(dialogs->errors.isEmpty()) << U8(dialogs->errors.join(QLatin1Char('\n')));
    if (c.shownName) {
      EXPECT_EQ(Find<QLineEdit>("cxTextEditName")->text(), *c.shownName);
    }
    if (c.birthProblem) {
      EXPECT_EQ(ui::FieldProblem(Find<QWidget>("cxTextEditCsny")), *c.birthProblem);
    }
  }
  // A form saved in UTF-8 shows what it holds read as UTF-8 and opens converted to GBK only when
  // the clerk says so; the converted form is changed until saved, and the save writes GBK.
  {
    const QString path = dir.filePath(QStringLiteral("utf8.LRM"));
    const std::string gbk = ReadBytes(FixturePath("full_sample.LRM")).toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(rp::Utf8(gbk)));
    file.close();
    form->OpenDocument(shown);
    dialogs->errors.clear();
    dialogs->questions.clear();
    dialogs->yesNo = {false};
    form->OpenDocument(path);
    ASSERT_EQ(dialogs->questions.size(), 1);
    EXPECT_TRUE(dialogs->questions[0].startsWith(
        QStringLiteral("打开确认|“utf8.LRM”是 UTF-8 编码的，任免审批表文件是 GBK 编码的。按 UTF-8 读出的内容：\n姓名：王建国\n")))
        << U8(dialogs->questions[0]);
    EXPECT_TRUE(dialogs->questions[0].endsWith(QStringLiteral("要转换为 GBK 打开吗？保存后文件才会改为 GBK 编码。")));
    EXPECT_EQ(form->Document().FileName(), shown) << "No: nothing changes";
    dialogs->yesNo = {true};
    form->OpenDocument(path);
    EXPECT_EQ(form->Document().FileName(), path);
    EXPECT_EQ(Find<QLineEdit>("cxTextEditName")->text(), QStringLiteral("王建国"));
    EXPECT_TRUE(form->Document().IsRecordModified()) << "converted, not yet saved";
    EXPECT_TRUE(dialogs->errors.isEmpty()) << U8(dialogs->errors.join(QLatin1Char('\n')));
    Click(Find<QPushButton>("bsSkinButtonSave"));
    EXPECT_EQ(ReadRecord(path), rp::ParseLrmBytes(gbk)) << "saved in GBK";
  }
  // A folder named like a form is refused, naming it and the reason; the open form stays.
  QDir(dir.path()).mkdir(QStringLiteral("folder.LRM"));
  const QString before = form->Document().FileName();
  try {
    form->OpenDocument(dir.filePath(QStringLiteral("folder.LRM")));
    ADD_FAILURE() << "opened";
  } catch (const rp::FileError& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()),
              QStringLiteral("无法打开文件: ") + dir.filePath(QStringLiteral("folder.LRM")) + QStringLiteral(": 这是一个文件夹"));
  }
  EXPECT_EQ(form->Document().FileName(), before);
  // A photo sidecar that is not a picture, or a picture cut short (which would draw half of it),
  // is shown as no photo and reported by its name.
  const QByteArray jpeg = ReadBytes(FixturePath("photo_sample.jpg"));
  QByteArray bmp;
  {
    QBuffer buffer(&bmp);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QImage::fromData(jpeg).save(&buffer, "BMP"));
  }
  const struct {
    const char* what;
    QByteArray bytes;
  } photos[] = {
      {"random bytes", QByteArray(garbage.data(), 4096)},
      {"half a JPEG", jpeg.left(jpeg.size() / 2)},
      {"half a BMP", bmp.left(bmp.size() / 2)},
  };
  for (const auto& p : photos) {
    SCOPED_TRACE(p.what);
    const QString withPhoto = CopyFixture("full_sample.LRM", QStringLiteral("photo.LRM"));
    QFile pic(dir.filePath(QStringLiteral("photo.pic")));
    ASSERT_TRUE(pic.open(QIODevice::WriteOnly));
    pic.write(p.bytes);
    pic.close();
    dialogs->errors.clear();
    form->OpenDocument(withPhoto);
    EXPECT_EQ(form->Document().FileName(), withPhoto);
    EXPECT_TRUE(Find<ui::TPhotoBox>("AdvPicture1")->IsEmpty());
    EXPECT_TRUE(form->Document().Photo().isEmpty());
    EXPECT_EQ(dialogs->errors, QStringList{QStringLiteral("照片文件“photo.pic”已损坏或不是图片，按无照片显示。")});
  }
  // The whole pictures show.
  for (const QByteArray& whole : {jpeg, bmp}) {
    QFile pic(dir.filePath(QStringLiteral("photo.pic")));
    ASSERT_TRUE(pic.open(QIODevice::WriteOnly));
    pic.write(whole);
    pic.close();
    dialogs->errors.clear();
    form->OpenDocument(dir.filePath(QStringLiteral("photo.LRM")));
    EXPECT_FALSE(Find<ui::TPhotoBox>("AdvPicture1")->IsEmpty());
    EXPECT_TRUE(dialogs->errors.isEmpty()) << U8(dialogs->errors.join(QLatin1Char('\n')));
  }
}

// A save that would change what the form's file is shows why, names the file, and leaves the
// file and the edit as they were; through a symbolic link the file it leads to gets the form.
TEST_F(RobustnessTest, ASaveThatWouldChangeWhatTheFileIsIsRefusedAndShown) {
  const auto openDiscardingTheEdit = [&](const QString& path) {
    if (form->Document().IsRecordModified()) dialogs->saveAnswers = {ui::SaveAnswer::Discard};
    form->OpenDocument(path);
  };
  const struct {
    const char* what;
    void (*make)(const std::string& path);
    const char* reason;
  } cases[] = {
      {"read-only", [](const std::string& path) { chmod(path.c_str(), 0444); }, "文件是只读的"},
      {"a second name", [](const std::string& path) { link(path.c_str(), (path + ".also").c_str()); },
       "文件有多个硬链接，保存会使其他链接仍是旧内容"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = CopyFixture("full_sample.LRM", QString::fromUtf8(c.what) + QStringLiteral(".LRM"));
    openDiscardingTheEdit(path);
    c.make(Local(path));
    const QByteArray before = ReadBytes(path);
    EditName(QStringLiteral("失败"));
    dialogs->errors.clear();
    Click(Find<QPushButton>("bsSkinButtonSave"));
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_EQ(dialogs->errors[0], QStringLiteral("无法写入文件: ") + path + QStringLiteral(": ") + QString::fromUtf8(c.reason));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(form->Document().IsRecordModified());
    EXPECT_EQ(Find<QLineEdit>("cxTextEditName")->text(), QStringLiteral("失败"));
  }

  const QString target = CopyFixture("full_sample.LRM", QStringLiteral("target.LRM"));
  const QString link = dir.filePath(QStringLiteral("link.LRM"));
  ASSERT_EQ(symlink("target.LRM", Local(link).c_str()), 0);
  openDiscardingTheEdit(link);
  EditName(QStringLiteral("成功"));
  dialogs->errors.clear();
  Click(Find<QPushButton>("bsSkinButtonSave"));
  EXPECT_TRUE(dialogs->errors.isEmpty()) << U8(dialogs->errors.join(QStringLiteral("\n")));
  EXPECT_EQ(QFileInfo(link).symLinkTarget(), target) << "still a link";
  EXPECT_EQ(ReadRecord(target).Name, rp::Gbk("成功"));
}

// A pipe named like a form, or as its photo, is refused at once rather than waited on.
TEST_F(RobustnessTest, APipeNamedLikeAFormOrItsPhotoDoesNotHoldTheEditor) {
  const QString pipe = dir.filePath(QStringLiteral("pipe.LRM"));
  ASSERT_EQ(mkfifo(Local(pipe).c_str(), 0600), 0);
  try {
    form->OpenDocument(pipe);
    ADD_FAILURE() << "opened";
  } catch (const rp::FileError& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("无法打开文件: ") + pipe + QStringLiteral(": 不是普通文件"));
  }
  const QString withPhoto = CopyFixture("full_sample.LRM", QStringLiteral("photo.LRM"));
  ASSERT_EQ(mkfifo(Local(dir.filePath(QStringLiteral("photo.pic"))).c_str(), 0600), 0);
  form->OpenDocument(withPhoto);
  EXPECT_EQ(form->Document().FileName(), withPhoto);
  EXPECT_TRUE(Find<ui::TPhotoBox>("AdvPicture1")->IsEmpty());
}

}  // namespace
}  // namespace gui_test
