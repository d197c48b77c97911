// File names crossing between Qt and the core (report/model/local_path.h): a name in any script
// reaches the file the core opens, a file the core writes is the one Qt then finds, and a name
// the core hands back reads as Qt wrote it, with the separators Qt uses.
#include "report/model/local_path.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include "core/io/atomic_file_writer.h"
#include "core/io/file_bytes.h"
#include "core/io/file_system.h"
#include "core/io/rosterpad_error.h"

namespace report {
namespace {

const char* const kNames[] = {"plain.LRM", "干部 任免审批表.LRM", "Ünïcødé ✓ #1.txt"};

TEST(LocalPath, NamesInAnyScriptReachTheSameFileFromQtAndFromTheCore) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(name);
    written.close();
    EXPECT_EQ(rp::ReadFileBytes(LocalPath(path)), name) << "the core reads what Qt wrote";
    rp::WriteFileAtomically(LocalPath(path), "by the core", rp::Durability::Unsynced);
    QFile read(path);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), QByteArray("by the core")) << "Qt reads what the core wrote";
    EXPECT_EQ(FromLocalPath(LocalPath(path)), path);
  }
  // The names the core lists are those Qt wrote, and nothing else is there.
  QStringList listed;
  for (const std::string& entry : rp::NativeFileSystem().ListFolder(LocalPath(dir.path()))) listed << FromLocalPath(entry);
  listed.sort();
  QStringList expected;
  for (const char* name : kNames) expected << QString::fromUtf8(name);
  expected.sort();
  EXPECT_EQ(listed, expected);
}

TEST(LocalPath, TheSystemsSeparatorsAndTheCoresErrorsReadAsQtWritesNames) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString missing = dir.filePath(QStringLiteral("子目录/缺少的表.LRM"));
  // Where the system writes its own separator ('\' on Windows) the core gets the same name.
  EXPECT_EQ(LocalPath(QDir::toNativeSeparators(missing)), LocalPath(missing));
  EXPECT_EQ(FromLocalPath(LocalPath(QDir::toNativeSeparators(missing))), missing);
  try {
    rp::ReadFileBytes(LocalPath(missing));
    ADD_FAILURE() << "a missing file was read";
  } catch (const rp::FileError& e) {
    EXPECT_EQ(FromLocalPath(e.path()), missing) << "the error names the file as the user chose it";
  }
}

// On POSIX systems a name is bytes: one that is not UTF-8 (GBK, as Windows zip archives write
// names) survives the trip through QString unchanged, and valid UTF-8 reads as Qt reads it.
TEST(LocalPath, EveryByteNameSurvivesTheRoundTrip) {
  const std::string cases[] = {
      "plain/a.LRM",
      "干部/表.LRM",
      "\xB8\xC9\xB2\xBF.LRM",       // 干部 in GBK
      "x\xFF\xFE",                  // bytes no encoding has
      "\xC0\xAF",                    // an overlong '/'
      "\xED\xA0\x80",                // a surrogate written as UTF-8
      "cut\xE5\xB9",                 // a character cut short
      "\xF0\x9F\x98\x80 \xF4\x90\x80\x80",  // a character past the BMP, then one past U+10FFFF
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    EXPECT_EQ(LocalPath(FromLocalPath(bytes)), bytes);
  }
  EXPECT_EQ(FromLocalPath("干部/表.LRM"), QStringLiteral("干部/表.LRM"));
  EXPECT_EQ(FromLocalPath("\xF0\x9F\x98\x80"), QString::fromUtf8("\xF0\x9F\x98\x80"));

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string gbk = LocalPath(dir.path()) + "/\xB8\xC9\xB2\xBF.LRM";
  rp::WriteFileAtomically(LocalPath(FromLocalPath(gbk)), "by its bytes", rp::Durability::Unsynced);
  EXPECT_EQ(rp::ReadFileBytes(gbk), "by its bytes") << "written under the same bytes";
  // QTemporaryDir lists its files by their UTF-8 names and cannot remove this one itself.
  EXPECT_EQ(std::remove(gbk.c_str()), 0);
}

}  // namespace
}  // namespace report
