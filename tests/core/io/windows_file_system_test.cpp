// The atomic writer and the whole-file reader on the Windows file system (built on Windows only):
// names that are not ASCII, backslashes, files that Windows will not let go (read-only, held open
// by another program), and what is not a disk file. Each result is checked through the W
// functions directly, not through the code under test.
#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/io/atomic_file_writer.h"
#include "core/io/file_bytes.h"
#include "core/io/file_reason.h"
#include "core/io/file_system.h"
#include "core/io/rosterpad_error.h"
#include "core/io/windows_support.h"
#include "core/support/writer_process.h"
#include "support/scratch_dir.h"

namespace rp {
namespace {

std::wstring Wide(const std::string& utf8) {
  std::wstring wide;
  EXPECT_TRUE(WideFromUtf8(utf8, wide)) << utf8;
  return wide;
}

class WindowsFiles : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testsupport::ScratchDir("rosterpad-windows"); }

  // The names in the folder, as the system spells them.
  std::vector<std::wstring> Names() {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileW((Wide(dir_) + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring name = entry.cFileName;
      if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
  }

  // The bytes of the file, read through the system; "<missing>" when it cannot be opened.
  std::string Bytes(const std::string& path) {
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(file, buf, sizeof buf, &n, nullptr) && n > 0) bytes.append(buf, n);
    CloseHandle(file);
    return bytes;
  }

  // Writes through the system: a file the program did not make.
  void Put(const std::string& path, const std::string& bytes) {
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD n = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(file);
  }

  // The message of the FileError that `write` raises, or "" when it raises none.
  template <class F>
  static std::string ErrorOf(F write) {
    try {
      write();
    } catch (const FileError& e) {
      return e.what();
    }
    return "";
  }

  std::string dir_;
};

TEST_F(WindowsFiles, WritesAndReplacesFilesWhoseNamesAreNotAscii) {
  const struct {
    const char* name;
    const wchar_t* wide;
  } cases[] = {
      {"干部任免审批表.LRM", L"干部任免审批表.LRM"},
      {"张 三 (2024).LRM", L"张 三 (2024).LRM"},
      {"Müller résumé.pic", L"Müller résumé.pic"},
  };
  for (const auto& c : cases) {
    const std::string path = dir_ + "/" + c.name;
    WriteFileAtomically(path, "old");
    WriteFileAtomically(path, std::string("new\0\r\n", 6));
    EXPECT_EQ(Bytes(path), std::string("new\0\r\n", 6)) << c.name;
    std::string bytes;
    EXPECT_TRUE(ReadFileBytesIfPresent(path, bytes)) << c.name;
    EXPECT_EQ(bytes, std::string("new\0\r\n", 6)) << c.name;
    EXPECT_EQ(Names(), std::vector<std::wstring>{c.wide}) << c.name;
    ASSERT_TRUE(DeleteFileW((Wide(dir_) + L"\\" + c.wide).c_str()));
  }
}

TEST_F(WindowsFiles, BackslashesSeparateFoldersToo) {
  ASSERT_TRUE(CreateDirectoryW((Wide(dir_) + L"\\sub").c_str(), nullptr));
  std::string path = dir_ + "\\sub\\a.LRM";
  WriteFileAtomically(path, "one");
  WriteFileAtomically(path, "two");
  EXPECT_EQ(Bytes(dir_ + "/sub/a.LRM"), "two");
  EXPECT_EQ(Names(), std::vector<std::wstring>{L"sub"}) << "the temporary file went elsewhere";
  EXPECT_EQ(ReadFileBytes(path), "two");
}

// What Windows will not replace stays whole, and the message says why in the words Linux uses.
TEST_F(WindowsFiles, AFileThatCannotBeReplacedIsLeftWhole) {
  const std::string path = dir_ + "/张三.LRM";
  const struct {
    const char* what;
    void (*hold)(const std::wstring& path, HANDLE& open);
    const char* reason;
  } cases[] = {
      {"read-only",
       [](const std::wstring& path, HANDLE&) { ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY)); },
       "文件是只读的"},
      {"open in another program that does not share deleting",
       [](const std::wstring& path, HANDLE& open) {
         open = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
         ASSERT_NE(open, INVALID_HANDLE_VALUE);
       },
       "设备或资源正忙"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Put(path, "old form");
    HANDLE open = INVALID_HANDLE_VALUE;
    c.hold(Wide(path), open);
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(path, "new form"); }),
              "无法写入文件: " + path + ": " + c.reason);
    if (open != INVALID_HANDLE_VALUE) CloseHandle(open);
    EXPECT_EQ(Bytes(path), "old form");
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"张三.LRM"}) << "temporary file left behind";
    SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    WriteFileAtomically(path, "new form");
    EXPECT_EQ(Bytes(path), "new form") << "not replaced once let go";
  }
}

TEST_F(WindowsFiles, AFileOthersReadOrWriteCanBeRead) {
  const std::string path = dir_ + "/照片.pic";
  Put(path, "photo");
  const HANDLE open = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(open, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadFileBytes(path), "photo");
  CloseHandle(open);
}

// Only disk files are read: a folder, a device or a pipe is refused at once (none waits for input).
TEST_F(WindowsFiles, WhatIsNotADiskFileIsRefused) {
  const std::wstring pipeName = L"\\\\.\\pipe\\rosterpad-test-" + std::to_wstring(GetCurrentProcessId());
  const HANDLE pipe = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096,
                                       4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  std::string pipePath;
  ASSERT_TRUE(Utf8FromWide(pipeName, pipePath));
  ASSERT_TRUE(CreateDirectoryW((Wide(dir_) + L"\\文件夹.LRM").c_str(), nullptr));
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {dir_ + "/文件夹.LRM", "这是一个文件夹"},
      {"NUL", "不是普通文件"},
      {pipePath, "不是普通文件"},
  };
  for (const auto& c : cases) {
    std::string bytes;
    EXPECT_EQ(ErrorOf([&] { ReadFileBytesIfPresent(c.path, bytes); }), "无法打开文件: " + c.path + ": " + c.reason);
  }
  CloseHandle(pipe);
}

TEST_F(WindowsFiles, NothingThereIsAMissingFile) {
  for (const std::string& path : {dir_ + "/无.LRM", dir_ + "/无/a.LRM", dir_ + "\\无\\a.LRM"}) {
    std::string bytes;
    EXPECT_FALSE(ReadFileBytesIfPresent(path, bytes)) << path;
    EXPECT_EQ(ErrorOf([&] { ReadFileBytes(path); }), "无法打开文件: " + path + ": 文件或文件夹不存在");
  }
  EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(dir_ + "/无/a.LRM", "x"); }),
            "无法写入文件: " + dir_ + "/无/a.LRM: 文件或文件夹不存在");
  ASSERT_TRUE(CreateDirectoryW((Wide(dir_) + L"\\文件夹.LRM").c_str(), nullptr));
  EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(dir_ + "/文件夹.LRM", "x"); }),
            "无法写入文件: " + dir_ + "/文件夹.LRM: 这是一个文件夹");
  EXPECT_EQ(Names(), std::vector<std::wstring>{L"文件夹.LRM"});
}

// The leftover of a writer that is gone, found by its name in UTF-16, goes at the next write;
// one of a running process stays.
TEST_F(WindowsFiles, LeftoversOfADeadWriterOfANonAsciiNameAreRemoved) {
  const std::string path = dir_ + "/李 四.LRM";
  const long dead = testsupport::DeadPid();
  ASSERT_GT(dead, 0);
  ASSERT_FALSE(NativeFileSystem().ProcessIsAlive(dead));
  ASSERT_TRUE(NativeFileSystem().ProcessIsAlive(static_cast<long>(GetCurrentProcessId())));
  const std::string deadLeftover = AtomicTemporaryFileName(path, dead, 7);
  const std::string liveLeftover = AtomicTemporaryFileName(path, static_cast<long>(GetCurrentProcessId()), 999999);
  Put(deadLeftover, "half");
  Put(liveLeftover, "half");
  WriteFileAtomically(path, "form");
  EXPECT_EQ(Bytes(deadLeftover), "<missing>");
  EXPECT_EQ(Bytes(liveLeftover), "half");
  EXPECT_EQ(Names().size(), 2u);
}

}  // namespace
}  // namespace rp
