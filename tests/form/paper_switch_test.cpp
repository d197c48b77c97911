// The paper switch reloads the three slots in the order front, back, sheet.
#include "form/paper_switch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/io/rosterpad_error.h"

namespace report {
namespace {

// Copies every .fr3 from the source tree's templates into a temporary Data/ folder and returns
// that folder with a trailing slash, as the switch expects.
QString CopyTemplates(const QTemporaryDir& dir) {
  const QString data = dir.path() + QStringLiteral("/Data/");
  QDir().mkpath(data);
  QDir source(QStringLiteral(ROSTERPAD_SOURCE_DIR "/templates"));
  for (const QString& name : source.entryList({QStringLiteral("*.fr3")})) {
    QFile::copy(source.filePath(name), data + name);
  }
  return data;
}

TEST(PaperSwitch, LoadsEachSlotForTheNewPaper) {
  QTemporaryDir dir;
  const QString data = CopyTemplates(dir);
  TemplateState state;
  // The flags are cleared first so the test can see which slots the reload marks; flags 1 to 3
  // belong to front, back and sheet.
  state.FNeedPrepare = {false, false, false, false};
  Report front, back, sheet;
  ReloadTemplatesForPaper(state, front, back, sheet, Paper::B5, data);
  EXPECT_EQ(front.Page(1).PaperSize, 13);  // RMSPBA.fr3, B5
  EXPECT_EQ(back.Page(1).PaperSize, 13);   // RMSPBB.fr3
  EXPECT_EQ(sheet.Page(1).PaperSize, 9);   // RMSPBD.fr3 on either paper
  // The key is the last slot the switch reached; the broken-template test sees "B" when it stops
  // at the back slot.
  EXPECT_EQ(state.FTemplateKey, "D");
  EXPECT_TRUE(state.FNeedPrepare[1] && state.FNeedPrepare[2] && state.FNeedPrepare[3]);

  // Switching back to A4 reloads the sheet too, although its file name is the same.
  state.FNeedPrepare = {false, false, false, false};
  // A marker value: if the sheet were skipped because its file name did not change, the 99 would
  // survive.
  sheet.Page(1).LeftMargin = 99;
  ReloadTemplatesForPaper(state, front, back, sheet, Paper::A4, data);
  EXPECT_EQ(front.Page(1).PaperSize, 9);
  EXPECT_NE(sheet.Page(1).LeftMargin, 99);
  EXPECT_TRUE(state.FNeedPrepare[3]);
}

TEST(PaperSwitch, ABrokenTemplateStopsTheSwitchThere) {
  QTemporaryDir dir;
  const QString data = CopyTemplates(dir);
  QFile broken(data + QStringLiteral("RMSPBB.fr3"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
  broken.write("this is not a template");
  broken.close();
  TemplateState state;
  Report front, back, sheet;
  // The back template is loaded second, so the switch throws there after the front slot has
  // already been reloaded.
  EXPECT_THROW(ReloadTemplatesForPaper(state, front, back, sheet, Paper::B5, data), rp::RosterpadError);
  EXPECT_EQ(front.Page(1).PaperSize, 13);
  // Nothing was loaded into the back or sheet slots, so no half-loaded state is left behind.
  EXPECT_TRUE(back.IsEmpty());
  EXPECT_TRUE(sheet.IsEmpty());
  EXPECT_EQ(state.FTemplateKey, "B");
}

}  // namespace
}  // namespace report
