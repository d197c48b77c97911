// SetMemoText and LoadTemplate with their bookkeeping.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/io/gbk.h"
#include "core/io/rosterpad_error.h"
#include "form/fill/set_memo_text.h"
#include "form/template_loading.h"
#include "report/fr3/template_reader.h"
#include "report/model/memo_view.h"
#include "report/model/report.h"

namespace report {
namespace {

// Tests SetMemoText and LoadTemplate on fixture templates under templates/data. Each fixture holds
// a MemoKey whose text is its own file name, so a test can tell which file was loaded. SetMemoText
// is shown to match a lower-case name, write text as given, ignore a missing name and throw on a
// picture. LoadTemplate stores one key in TemplateState.FTemplateKey, shared by all views, and
// sets the view's FNeedPrepare slot. A repeated key loads nothing, and a missing or unreadable
// file empties the report.
const QString kDataPath = QStringLiteral(ROSTERPAD_FIXTURES_DIR "/templates/data/");

QString MemoText(const Report& r, const char* name) {
  return ObjectCast<MemoView>(*r.FindObject(QString::fromLatin1(name))).Text;
}

// Uses LoadReportFile directly, so TemplateState is not touched.
Report LoadFixture(const char* file) {
  Report r;
  EXPECT_TRUE(report::LoadReportFile(r, kDataPath + QString::fromLatin1(file)));
  return r;
}

// The texts go in as GBK bytes and come out as Unicode QStrings, with CR LF pairs kept. The name
// "memoage" still finds MemoAGE.
TEST(SetMemoText, WritesExactlyTheGivenText) {
  struct Case { const char* what; std::string text; QString expected; };
  const Case cases[] = {
      {"lower-case name finds MemoAGE", rp::Gbk("(45岁)"), QStringLiteral("(45岁)")},
      {"empty text replaces the template text", "", QString()},
      {"CR LF pairs stay as line breaks", rp::Gbk("第一行\r\n第二行\r\n"), QStringLiteral("第一行\r\n第二行\r\n")},
  };
  for (const Case& c : cases) {
    Report r = LoadFixture("RMSPBA.fr3");
    SetMemoText(r, c.text, "memoage");
    EXPECT_EQ(MemoText(r, "MemoAGE"), c.expected) << c.what;
  }
}

// A picture found by name raises "Invalid class typecast" and leaves the report equal to its copy.
// A report with no objects does not throw.
TEST(SetMemoText, MissingNameDoesNothingAndPictureRaises) {
  Report r = LoadFixture("RMSPBA.fr3");
  const Report before = r;
  SetMemoText(r, "text", "NoSuchMemo");
  EXPECT_TRUE(r == before);
  try {
    SetMemoText(r, "text", "picture1");
    FAIL() << "no error";
  } catch (const rp::RosterpadError& e) {
    EXPECT_STREQ(e.what(), "Invalid class typecast");
  }
  EXPECT_TRUE(r == before);
  Report empty;
  EXPECT_NO_THROW(SetMemoText(empty, "text", "MemoAGE"));
}

// The key letter follows the view: A for Front, B for Back, D for Register. Front and Back add
// "_A4" on A4, while Register uses D on either paper. Edit has no key, so both calls throw.
TEST(LoadTemplate, KeysAndFileNames) {
  struct Case { ViewMode viewMode; Paper paper; const char* key; const char* loaded; };
  const Case cases[] = {
      {ViewMode::Front, Paper::B5, "A", "RMSPBA"},      {ViewMode::Back, Paper::B5, "B", "RMSPBB"},    {ViewMode::Register, Paper::B5, "D", "RMSPBD"},
      {ViewMode::Back, Paper::A4, "B_A4", "RMSPBB_A4"}, {ViewMode::Register, Paper::A4, "D", "RMSPBD"},
  };
  for (const Case& c : cases) {
    TemplateState state;
    Report r;
    LoadTemplate(state, r, c.viewMode, c.paper, kDataPath);
    EXPECT_EQ(state.FTemplateKey, c.key);
    EXPECT_TRUE(state.FNeedPrepare[std::size_t(c.viewMode)]);
    EXPECT_EQ(MemoText(r, "MemoKey"), QString::fromLatin1(c.loaded)) << c.key;
    EXPECT_EQ(TemplateFileName(c.viewMode, c.paper), std::string(c.loaded) + ".fr3");
  }
  EXPECT_THROW(TemplateKey(ViewMode::Edit, Paper::A4), rp::RosterpadError);
  EXPECT_THROW(TemplateFileName(ViewMode::Edit, Paper::A4), rp::RosterpadError);
}

// Back's flag is slot 2, as the assertions show. After the flag is cleared by hand, the same key
// loads nothing and leaves the flag cleared, so the filled text survives.
TEST(LoadTemplate, RepeatedCallLoadsOnce) {
  TemplateState state;
  state.FNeedPrepare = {{false, false, false, false}};
  Report r;
  LoadTemplate(state, r, ViewMode::Back, Paper::B5, kDataPath);
  EXPECT_TRUE(state.FNeedPrepare[2]);
  EXPECT_FALSE(state.FNeedPrepare[1]);
  SetMemoText(r, "filled", "MemoAGE");
  state.FNeedPrepare[2] = false;
  LoadTemplate(state, r, ViewMode::Back, Paper::B5, kDataPath);  // same key: nothing is loaded, no flag changes
  EXPECT_EQ(MemoText(r, "MemoAGE"), QStringLiteral("filled"));
  EXPECT_FALSE(state.FNeedPrepare[2]);
  EXPECT_EQ(state.FTemplateKey, "B");
  // The key is shared by all slots: the same key for another slot also loads nothing.
  Report other;
  LoadTemplate(state, other, ViewMode::Back, Paper::B5, kDataPath);
  EXPECT_TRUE(other.IsEmpty());
}

// reports is indexed by the enum value minus one, so Front goes to reports[0] and Register to
// reports[2]. The last load leaves its key, D.
TEST(LoadTemplate, StartUpOrderEndsWithRegistrationKey) {
  TemplateState state;
  Report reports[3];
  for (ViewMode mode : {ViewMode::Front, ViewMode::Back, ViewMode::Register}) {
    LoadTemplate(state, reports[static_cast<int>(mode) - 1], mode, Paper::B5, kDataPath);
  }
  EXPECT_EQ(state.FTemplateKey, "D");
  EXPECT_EQ(MemoText(reports[0], "MemoKey"), QStringLiteral("RMSPBA"));
  EXPECT_EQ(MemoText(reports[2], "MemoKey"), QStringLiteral("RMSPBD"));
}

// The key and flag are recorded even though RMSPBA_A4.fr3 is absent. The earlier RMSPBB content is
// cleared, so Page(1) then throws "List index out of bounds (1)".
TEST(LoadTemplate, MissingTemplateLeavesTheReportEmpty) {
  TemplateState state;
  Report r = LoadFixture("RMSPBB.fr3");
  LoadTemplate(state, r, ViewMode::Front, Paper::A4, kDataPath);  // RMSPBA_A4.fr3 is not in the fixture folder
  EXPECT_EQ(state.FTemplateKey, "A_A4");
  EXPECT_TRUE(state.FNeedPrepare[1]);
  EXPECT_TRUE(r.IsEmpty());
  EXPECT_EQ(r.FindObject(QStringLiteral("MemoKey")), nullptr);
  try {
    r.Page(1);  // the margin step of the dispatcher meets this error
    FAIL() << "no error";
  } catch (const rp::RosterpadError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (1)");
  }
}

// A directory with the template's name makes the read fail with FileError. The report is already
// emptied and the key and flag already set, so this bookkeeping happens before the read.
TEST(LoadTemplate, UnreadableTemplateRaisesWithReportEmptyAndBookkeepingDone) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("RMSPBD.fr3")));  // exists, cannot be read as a file
  TemplateState state;
  Report r = LoadFixture("RMSPBA.fr3");
  EXPECT_THROW(LoadTemplate(state, r, ViewMode::Register, Paper::A4, dir.path() + QLatin1Char('/')), rp::FileError);
  EXPECT_TRUE(r.IsEmpty());
  EXPECT_EQ(state.FTemplateKey, "D");
  EXPECT_TRUE(state.FNeedPrepare[3]);
}

}  // namespace
}  // namespace report
