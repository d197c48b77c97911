// The system's font files behind the faces Qt draws with (pdf/installed_font_files.h): a family's
// files hold the face Qt loaded, a file is mapped whatever its name, and a family the system does
// not have lists nothing.
#include "pdf/installed_font_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QRawFont>
#include <QTemporaryDir>

#include <algorithm>

#include "pdf/font_file.h"
#include "pdf/sfnt_reader.h"
#include "report/model/local_path.h"

namespace report {
namespace {

uint32_t SfntTag(const char* name) { return SfntReader(QByteArray(name, 4)).U32(0); }

TEST(InstalledFontFiles, AFamilysFilesHoldTheFaceQtLoadedAndAreReadUnderAnyName) {
  const QRawFont raw = QRawFont::fromFont(QGuiApplication::font());
  const QByteArray head = raw.fontTable("head");
  if (head.isEmpty()) GTEST_SKIP() << "the default face has no sfnt tables";
  const std::vector<InstalledFontFile> files = InstalledFilesOfFamily(raw.familyName());
  ASSERT_FALSE(files.empty()) << raw.familyName().toStdString();
  const FontFile found = FontFile::Of(raw);
  ASSERT_FALSE(found.IsEmpty()) << raw.familyName().toStdString();
  EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const InstalledFontFile& f) {
    return f.Path == found.Path() && f.Index == found.Index();
  })) << "found among the family's files: " << found.Path().constData();
  EXPECT_EQ(found.Table(SfntTag("head")), head);

  // The file under a name in another script, with blanks, as a user's own fonts folder may hold it.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString copy = dir.filePath(QStringLiteral("字体 副本 (1).ttf"));
  ASSERT_TRUE(QFile::copy(FromLocalPath(found.Path().toStdString()), copy));
  const FontFile copied = FontFile::FromFile(QByteArray::fromStdString(LocalPath(copy)), found.Index());
  ASSERT_FALSE(copied.IsEmpty()) << "mapped under its new name";
  EXPECT_EQ(copied.Table(SfntTag("head")), head);
  EXPECT_EQ(copied.Table(SfntTag("name")), raw.fontTable("name"));

  EXPECT_TRUE(FontFile::FromFile(QByteArray::fromStdString(LocalPath(dir.filePath(QStringLiteral("缺少.ttf")))), 0)
                  .IsEmpty());
  EXPECT_TRUE(InstalledFilesOfFamily(QStringLiteral("No Such Family Rosterpad")).empty());
}

}  // namespace
}  // namespace report
