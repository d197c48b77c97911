// The system's font files behind the faces Qt draws with (pdf/installed_font_files.h): a family's
// files are font files, mapped whatever their names, one holds the face Qt loaded where the system
// lists it, and a family the system does not have lists nothing.
#include "pdf/installed_font_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QRawFont>
#include <QTemporaryDir>

#include <algorithm>

#include "pdf/font_file.h"
#include "pdf/sfnt_reader.h"
#include "report/model/local_path.h"

namespace report {
namespace {

uint32_t SfntTag(const char* name) { return SfntReader(QByteArray(name, 4)).U32(0); }

// A head table: 54 bytes with the magic number at offset 12.
bool IsHeadTable(const QByteArray& table) { return table.size() == 54 && SfntReader(table).U32(12) == 0x5F0F3CF5; }

TEST(InstalledFontFiles, AFamilysFilesAreMappedUnderAnyNameAndHoldTheFaceQtLoaded) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  int listed = 0;
  // The faces the forms are drawn in (宋体 and Arial as the substitutions map them on this system).
  for (const char* family : {"宋体", "Arial"}) {
    SCOPED_TRACE(family);
    const QRawFont raw = QRawFont::fromFont(QFont(QString::fromUtf8(family)));
    const std::vector<InstalledFontFile> files = InstalledFilesOfFamily(raw.familyName());
    if (files.empty()) continue;  // a face the system does not list is read through Qt
    for (const InstalledFontFile& f : files) {
      EXPECT_TRUE(IsHeadTable(FontFile::FromFile(f.Path, f.Index).Table(SfntTag("head")))) << f.Path.constData();
    }
    // The face Qt drew with, where the system lists its file (Wine's list leaves out some).
    const FontFile installed = FontFile::Of(raw);
    if (!installed.IsEmpty()) {
      EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const InstalledFontFile& f) {
        return f.Path == installed.Path() && f.Index == installed.Index();
      })) << "found among the family's files: " << installed.Path().constData();
      for (const char* tag : {"head", "name", "cmap"}) {
        EXPECT_EQ(installed.Table(SfntTag(tag)), raw.fontTable(tag)) << tag;
      }
    }
    // A file under a name in another script, with blanks, as a user's own fonts folder may hold it.
    const FontFile original = FontFile::FromFile(files.front().Path, files.front().Index);
    const QString copy = dir.filePath(QStringLiteral("字体 副本 (%1).ttf").arg(++listed));
    ASSERT_TRUE(QFile::copy(FromLocalPath(files.front().Path.toStdString()), copy));
    const FontFile copied = FontFile::FromFile(QByteArray::fromStdString(LocalPath(copy)), files.front().Index);
    ASSERT_FALSE(copied.IsEmpty()) << "mapped under its new name";
    EXPECT_EQ(copied.Table(SfntTag("head")), original.Table(SfntTag("head")));
    EXPECT_EQ(copied.Table(SfntTag("name")), original.Table(SfntTag("name")));
  }
  EXPECT_GT(listed, 0) << "the system lists no file of the forms' fonts";

  EXPECT_TRUE(FontFile::FromFile(QByteArray::fromStdString(LocalPath(dir.filePath(QStringLiteral("缺少.ttf")))), 0)
                  .IsEmpty());
  EXPECT_TRUE(InstalledFilesOfFamily(QStringLiteral("No Such Family Rosterpad")).empty());
}

}  // namespace
}  // namespace report
