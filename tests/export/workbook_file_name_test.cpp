// The name the spreadsheet library opens a workbook file by (export/workbook_file_name.h): the C
// library's own 8-bit file calls, which libxlsxwriter uses, reach the file under it, whatever
// script the folders' names are in (a Windows user's temporary folder holds the user's name).
#include "export/workbook_file_name.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace report {
namespace {

TEST(WorkbookFileName, TheCLibrarysFileCallsReachTheFileUnderItsName) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* folder : {"plain", "临时 文件夹", "Ünïcødé"}) {
    SCOPED_TRACE(folder);
    const QString path = dir.filePath(QString::fromUtf8(folder) + QStringLiteral("/rosterpad-1a2B3c.xlsx"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PK-made by Qt");
    file.close();
    const std::string name = WorkbookFileName(path);
    ASSERT_FALSE(name.empty());
    FILE* opened = std::fopen(name.c_str(), "rb");
    ASSERT_NE(opened, nullptr) << name;
    char bytes[32] = {};
    const size_t read = std::fread(bytes, 1, sizeof bytes, opened);
    std::fclose(opened);
    EXPECT_EQ(std::string(bytes, read), "PK-made by Qt");
    // Written by the library under that name, found by Qt.
    opened = std::fopen(name.c_str(), "wb");
    ASSERT_NE(opened, nullptr) << name;
    std::fputs("PK-by the library", opened);
    std::fclose(opened);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("PK-by the library"));
    file.close();
  }
}

}  // namespace
}  // namespace report
