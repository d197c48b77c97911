// The form document's reports: the paper switch reloads the three templates in the order front,
// back, sheet; a fill writes a copy of the template, so the template stays as loaded and a fill
// that fails leaves the filled report as the last good fill made it.
#include "form/form_document.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/io/gbk.h"
#include "core/io/rosterpad_error.h"
#include "report/model/memo_view.h"

namespace report {
namespace {

// Copies every .fr3 file from the source templates folder into a Data folder inside the scratch
// directory and returns that folder's path with its trailing slash, so the paper switch loads
// scratch copies and a test may overwrite one of them without touching the source tree.
QString CopyTemplates(const QTemporaryDir& dir) {
  const QString data = dir.path() + QStringLiteral("/Data/");
  QDir().mkpath(data);
  QDir source(QStringLiteral(ROSTERPAD_SOURCE_DIR "/templates"));
  for (const QString& name : source.entryList({QStringLiteral("*.fr3")})) {
    QFile::copy(source.filePath(name), data + name);
  }
  return data;
}

// Reads the text of the name memo, or a placeholder when the report has no such object, so a
// report without the name fails the comparison instead of dereferencing a null pointer.
QString NameText(const Report& report) {
  const ReportObject* name = report.FindObject(QStringLiteral("frxDBDatasetMainA0101"));
  return name ? ObjectCast<MemoView>(*name).Text : QStringLiteral("<no name object>");
}

class FormDocumentReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    data = CopyTemplates(dir);
  }
  // Builds a record with only the name and the birth year-month set, both as GBK, and hands it to
  // the document; each later fill reads from this record.
  void SetPerson(const char* name, const char* birth) {
    rp::TRmspbRecord record;
    record.Name = rp::Gbk(name);
    record.Csny = rp::Gbk(birth);
    document.SetRecord(record);
  }

  QTemporaryDir dir;
  QString data;
  FormDocument document;
};

TEST_F(FormDocumentReportsTest, ThePaperSwitchLoadsEachTemplateForTheNewPaper) {
  document.SwitchPaper(Paper::B5, data);
  EXPECT_EQ(document.PaperKind(), Paper::B5);
  EXPECT_EQ(document.Template(ViewMode::Front).Page(1).PaperSize, 13);  // RMSPBA.fr3, B5
  EXPECT_EQ(document.Template(ViewMode::Back).Page(1).PaperSize, 13);   // RMSPBB.fr3
  EXPECT_EQ(document.Template(ViewMode::Register).Page(1).PaperSize, 9);  // RMSPBD.fr3 on either paper
  EXPECT_TRUE(document.Filled(ViewMode::Front) == document.Template(ViewMode::Front)) << "nothing filled yet";
  // The key follows the template the switch has reached: "D" once the sheet has loaded here, and
  // "B" in the broken-template test, where the back template is the one that fails.
  EXPECT_EQ(document.Templates().FTemplateKey, "D");
  // Clears the prepare flags of all three views so that the A4 switch below can be seen setting
  // each of them again.
  for (ViewMode view : {ViewMode::Front, ViewMode::Back, ViewMode::Register}) document.SetNeedPrepare(view, false);

  // Switching back to A4 reloads the sheet too, although its file name is the same, and the
  // filled reports follow their templates.
  SetPerson("张三", "1968.05");
  document.Fill(ViewMode::Register, ViewMode::Register, 45000);
  ASSERT_EQ(NameText(document.Filled(ViewMode::Register)), QStringLiteral("张三"));
  document.SwitchPaper(Paper::A4, data);
  EXPECT_EQ(document.Template(ViewMode::Front).Page(1).PaperSize, 9);
  // After the switch the filled sheet equals the new template again, so the name written by the
  // earlier fill is gone.
  EXPECT_TRUE(document.Filled(ViewMode::Register) == document.Template(ViewMode::Register));
  const auto& prepare = document.Templates().FNeedPrepare;
  EXPECT_TRUE(prepare[1] && prepare[2] && prepare[3]);
}

// The switch loads front, back and sheet in that order and stops at the first failure: the front
// already has the new paper, while the back, its filled report and the sheet stay empty.
TEST_F(FormDocumentReportsTest, ABrokenTemplateStopsTheSwitchThere) {
  QFile broken(data + QStringLiteral("RMSPBB.fr3"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
  broken.write("this is not a template");
  broken.close();
  EXPECT_THROW(document.SwitchPaper(Paper::B5, data), rp::RosterpadError);
  EXPECT_EQ(document.Template(ViewMode::Front).Page(1).PaperSize, 13);
  EXPECT_TRUE(document.Template(ViewMode::Back).IsEmpty());
  EXPECT_TRUE(document.Filled(ViewMode::Back).IsEmpty());
  EXPECT_TRUE(document.Template(ViewMode::Register).IsEmpty());
  EXPECT_EQ(document.Templates().FTemplateKey, "B");
}

TEST_F(FormDocumentReportsTest, AFillWritesACopyAndLeavesTheTemplateAsLoaded) {
  document.SwitchPaper(Paper::A4, data);
  // A copy taken by value, so that later changes to the document's template would show against it.
  const Report loaded = document.Template(ViewMode::Front);
  SetPerson("张三", "1968.05");
  document.Fill(ViewMode::Front, ViewMode::Front, 45000);
  SetPerson("李四", "1970.01");
  // The second fill starts from the template and not from the first fill's result, which is why
  // the name reads 李四 and not 张三.
  document.Fill(ViewMode::Front, ViewMode::Front, 45000);
  EXPECT_EQ(NameText(document.Filled(ViewMode::Front)), QStringLiteral("李四"));
  EXPECT_TRUE(document.Template(ViewMode::Front) == loaded) << "the fills wrote copies";
  EXPECT_FALSE(document.Filled(ViewMode::Front) == loaded);
}

TEST_F(FormDocumentReportsTest, AFailedFillLeavesTheFilledReportAsTheLastGoodFillMadeIt) {
  document.SwitchPaper(Paper::A4, data);
  const Report loaded = document.Template(ViewMode::Front);
  SetPerson("张三", "1968.05");
  document.Fill(ViewMode::Front, ViewMode::Front, 45000);
  const Report good = document.Filled(ViewMode::Front);
  // The address is kept to check that a failed fill leaves the filled report at the same object,
  // so a preview holding a reference to it still sees a valid report.
  const Report* const address = &document.Filled(ViewMode::Front);

  // The name is written before the birth, which does not convert and stops the fill.
  SetPerson("李四", "1968年5月");
  // The birth text does not convert, and the fill throws after the name has been written; the
  // checks below show that no part of this fill reached the filled report.
  EXPECT_THROW(document.Fill(ViewMode::Front, ViewMode::Front, 45000), rp::ConversionError);
  EXPECT_TRUE(document.Filled(ViewMode::Front) == good) << "no half-written report";
  EXPECT_EQ(NameText(document.Filled(ViewMode::Front)), QStringLiteral("张三"));
  EXPECT_TRUE(document.Template(ViewMode::Front) == loaded);
  EXPECT_EQ(&document.Filled(ViewMode::Front), address) << "the preview's report stays where it is";
}

TEST_F(FormDocumentReportsTest, TheDesignersResultIsTheTemplateOfTheNextFill) {
  document.SwitchPaper(Paper::A4, data);
  // The copy is edited, not the document's template, so only TakeEditedTemplate can make the
  // change reach the next fill.
  Report edited = document.Template(ViewMode::Front);
  ObjectCast<MemoView>(*edited.FindObject(QStringLiteral("Memo1"))).Text = QStringLiteral("姓名（改）");
  document.TakeEditedTemplate(ViewMode::Front, edited);
  SetPerson("张三", "1968.05");
  document.Fill(ViewMode::Front, ViewMode::Front, 45000);
  EXPECT_EQ(ObjectCast<MemoView>(*document.Filled(ViewMode::Front).FindObject(QStringLiteral("Memo1"))).Text,
            QStringLiteral("姓名（改）"));
  EXPECT_EQ(NameText(document.Filled(ViewMode::Front)), QStringLiteral("张三"));
}

// The editing view has no report: asking for its template throws, and so does a fill whose first
// view is Edit, even when the second view is Front.
TEST_F(FormDocumentReportsTest, TheEditingViewHasNoReport) {
  EXPECT_THROW(document.Template(ViewMode::Edit), rp::RosterpadError);
  EXPECT_THROW(document.Fill(ViewMode::Edit, ViewMode::Front, 45000), rp::RosterpadError);
}

}  // namespace
}  // namespace report
