#pragma once
// The platform's file system for tests of the atomic writer, with `beforeWrite` run before the
// bytes of a file are written (a save stopped or killed there leaves its temporary file behind).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/io/file_system.h"

namespace testsupport {

class InterruptedFileSystem : public rp::FileSystem {
 public:
  explicit InterruptedFileSystem(std::function<void()> beforeWrite) : beforeWrite_(std::move(beforeWrite)) {}
  int FindSaveTarget(const std::string& path, SaveTarget& target) override {
    return native_.FindSaveTarget(path, target);
  }
  int CreateNew(const std::string& path, const std::string& like, Handle& handle) override {
    return native_.CreateNew(path, like, handle);
  }
  int Write(Handle handle, const char* data, std::size_t size) override {
    beforeWrite_();
    return native_.Write(handle, data, size);
  }
  int Sync(Handle handle) override { return native_.Sync(handle); }
  int Close(Handle handle) override { return native_.Close(handle); }
  int Rename(const std::string& from, const std::string& to) override { return native_.Rename(from, to); }
  int RenameNoReplace(const std::string& from, const std::string& to) override {
    return native_.RenameNoReplace(from, to);
  }
  int Remove(const std::string& path) override { return native_.Remove(path); }
  void SyncFolder(const std::string& folder) override { native_.SyncFolder(folder); }
  std::vector<std::string> ListFolder(const std::string& folder) override { return native_.ListFolder(folder); }
  long ProcessId() override { return native_.ProcessId(); }
  bool ProcessIsAlive(long pid) override { return native_.ProcessIsAlive(pid); }

 private:
  rp::FileSystem& native_ = rp::NativeFileSystem();
  std::function<void()> beforeWrite_;
};

}  // namespace testsupport
