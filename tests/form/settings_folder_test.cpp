// What program_paths.h asks of the platform (form/settings_folder.h): whether a setting's file can
// be written, asked without leaving anything changed, and the user's own configuration folder.
#include "form/settings_folder.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace report {
namespace {

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(SettingsFolder, WhetherAFileCanBeWrittenIsAnsweredWithoutChangingAnything) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString existing = dir.filePath(QStringLiteral("Zolv.ini"));
  QFile file(existing);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("kept");
  file.close();
  const QDateTime longAgo(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
  file.close();

  EXPECT_TRUE(CanWrite(existing)) << "a file of the user's own folder";
  EXPECT_TRUE(CanWrite(dir.filePath(QStringLiteral("new.ini")))) << "a new file there";
  EXPECT_FALSE(CanWrite(dir.filePath(QStringLiteral("no-such-folder/Zolv.ini")))) << "a folder that is not there";
  EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("Zolv.ini")}) << "nothing made, nothing left behind";
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("kept"));
  file.close();
  EXPECT_EQ(QFileInfo(existing).lastModified().toUTC(), longAgo) << "the file is not touched";

  // A file the user may not write (a read-only file; a superuser may write it anyway): the answer
  // is what opening it for writing does.
  ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  QFile opened(existing);
  const bool opens = opened.open(QIODevice::WriteOnly | QIODevice::Append);
  opened.close();
  EXPECT_EQ(CanWrite(existing), opens);
  ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

TEST(SettingsFolder, TheUsersFolderIsTheirConfigurationFolderWithForwardSlashes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Each platform reads its own variable: XDG_CONFIG_HOME on Linux, APPDATA (the roaming
  // application data, written with the system's separators) on Windows.
  const char* const variables[] = {"XDG_CONFIG_HOME", "APPDATA"};
  QByteArray old[2];
  for (int i = 0; i < 2; ++i) {
    old[i] = qgetenv(variables[i]);
    qputenv(variables[i], QDir::toNativeSeparators(dir.path()).toLocal8Bit());
  }
  const QString folder = UserConfigFolder();
  for (int i = 0; i < 2; ++i) {
    if (old[i].isNull()) qunsetenv(variables[i]);
    else qputenv(variables[i], old[i]);
  }
  EXPECT_EQ(folder, dir.path() + QStringLiteral("/rosterpad/"));
}

}  // namespace
}  // namespace report
