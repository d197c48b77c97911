#include "core/io/atomic_file_writer.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "core/io/file_reason.h"
#include "core/io/file_system.h"
#include "core/io/rosterpad_error.h"

namespace rp {

namespace {

std::atomic<AtomicWriteStage> g_failAt{AtomicWriteStage::None};
std::atomic<unsigned long> g_serial{0};

// 0, or EIO when the tests make `stage` fail.
int InjectedFailure(AtomicWriteStage stage) { return g_failAt.load() == stage ? EIO : 0; }

// Where the last separator of `path` is, or npos.
std::size_t LastSeparator(const std::string& path) {
  for (std::size_t i = path.size(); i > 0; --i)
    if (IsPathSeparator(path[i - 1])) return i - 1;
  return std::string::npos;
}

std::string FolderOf(const std::string& path) {
  auto slash = LastSeparator(path);
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  auto slash = LastSeparator(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Takes the decimal number at the start of `rest`, followed by `end`; false when there is none.
bool TakeNumber(std::string& rest, const std::string& end, unsigned long long& number) {
  std::size_t digits = 0;
  while (digits < rest.size() && digits < 19 && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  if (digits == 0 || rest.compare(digits, end.size(), end) != 0) return false;
  number = std::strtoull(rest.substr(0, digits).c_str(), nullptr, 10);
  rest.erase(0, digits + end.size());
  return true;
}

// The longest file name the file systems take, in bytes (UTF-8 on Windows, where the limit is
// 255 UTF-16 units: never fewer than as many bytes).
constexpr std::size_t kLongestFileName = 255;

// The part of `base` a temporary file name of the writer `pid` and `serial` keeps: all of it when
// the name fits in kLongestFileName, else as much of it as fits, never ending inside a UTF-8
// character.
std::string KeptBaseName(const std::string& base, const std::string& tail) {
  const std::size_t room = kLongestFileName - 1 - tail.size();  // the leading dot
  if (base.size() <= room) return base;
  std::size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
  return base.substr(0, cut);
}

// The writer's process id when `name` is a temporary file of the file named `base`, otherwise 0.
long WriterOfTemporaryFile(const std::string& name, const std::string& base) {
  if (name.size() < 2 || name[0] != '.') return 0;
  // The base first, then "." pid "." serial ".tmp"; the base cut short when it had to be.
  for (std::size_t dot = name.size(); (dot = name.rfind('.', dot - 1)) != std::string::npos && dot > 0;) {
    std::string rest = name.substr(dot + 1);
    unsigned long long pid = 0, serial = 0;
    if (!TakeNumber(rest, ".", pid) || !TakeNumber(rest, ".tmp", serial) || !rest.empty()) continue;
    const std::string tail = name.substr(dot);
    if (name.substr(1, dot - 1) != KeptBaseName(base, tail)) return 0;
    return static_cast<long>(pid);
  }
  return 0;
}

bool EndsWith(const std::string& name, const std::string& end) {
  return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// Removes what writers of `path` that were killed half-way left behind (as the thread's sweep last
// listed them, if it has one). Best effort: a leftover that cannot be removed stays and does no harm.
void RemoveLeftovers(FileSystem& fs, const std::string& path) {
  const std::string folder = FolderOf(path), base = BaseNameOf(path);
  std::vector<std::string>* swept = AtomicWriteSweep::TemporaryFilesIn(fs, folder);
  std::vector<std::string> listed;
  if (!swept) listed = fs.ListFolder(folder);
  std::vector<std::string>& names = swept ? *swept : listed;
  for (auto it = names.begin(); it != names.end();) {
    const long pid = WriterOfTemporaryFile(*it, base);
    if (pid > 0 && !fs.ProcessIsAlive(pid)) {
      fs.Remove(folder + "/" + *it);
      it = names.erase(it);
    } else {
      ++it;
    }
  }
}

// Raises FileError for `path` after closing the handle (when `open`) and removing the temporary file.
[[noreturn]] void Fail(FileSystem& fs, const std::string& path, int err, const FileSystem::Handle* open,
                       const std::string& temp) {
  if (open) fs.Close(*open);
  if (!temp.empty()) fs.Remove(temp);
  throw FileError(path, FileErrorMessage("无法写入文件", path, err), err);
}

// Creates a temporary file for `file` that no other writer uses; returns its name. A failure is
// reported for `path`, the name the save was given.
std::string CreateTemporaryFile(FileSystem& fs, const std::string& file, const std::string& path,
                                FileSystem::Handle& handle) {
  for (;;) {
    const std::string temp = AtomicTemporaryFileName(file, fs.ProcessId(), g_serial.fetch_add(1));
    int err = InjectedFailure(AtomicWriteStage::Open);
    if (err == 0) err = fs.CreateNew(temp, file, handle);
    if (err == 0) return temp;
    if (err != EEXIST) Fail(fs, path, err, nullptr, "");
  }
}

// The file a save of `path` replaces (where its symbolic links lead); raises FileError naming
// `path` when the save would change what that file is rather than its content.
std::string FileToReplace(FileSystem& fs, const std::string& path, const WriteRule& rule) {
  FileSystem::SaveTarget target;
  int err = fs.FindSaveTarget(path, target);
  if (err == 0 && target.link && !rule.followLinks) err = kSymbolicLink;
  else if (err == 0 && target.exists && !rule.replace) err = kAlreadyThere;
  else if (err == 0 && target.exists) {
    if (target.folder) err = EISDIR;
    else if (!target.regular) err = kNotRegularFile;
    else if (target.readOnly) err = kReadOnlyFile;
    // The rename would give this name a new file and leave the other names the old one.
    else if (target.links > 1) err = kHardLinkedFile;
  }
  if (err != 0) Fail(fs, path, err, nullptr, "");
  return target.path;
}

}  // namespace

std::vector<std::string>* AtomicWriteSweep::TemporaryFilesIn(FileSystem& fs, const std::string& folder) {
  AtomicWriteSweep* sweep = Current();
  if (!sweep) return nullptr;
  auto known = sweep->temporaryFiles_.find(folder);
  if (known != sweep->temporaryFiles_.end()) return &known->second;
  std::vector<std::string> temporary;
  for (std::string& name : fs.ListFolder(folder))
    if (name.size() > 1 && name[0] == '.' && EndsWith(name, ".tmp")) temporary.push_back(std::move(name));
  return &sweep->temporaryFiles_.emplace(folder, std::move(temporary)).first->second;
}

std::string AtomicTemporaryFileName(const std::string& path, long pid, unsigned long serial) {
  const std::string tail = "." + std::to_string(pid) + "." + std::to_string(serial) + ".tmp";
  return FolderOf(path) + "/." + KeptBaseName(BaseNameOf(path), tail) + tail;
}

void SetAtomicWriteFailureForTesting(AtomicWriteStage stage) { g_failAt.store(stage); }

void WriteFileAtomically(const std::string& path, const std::string& bytes, Durability durability,
                         const WriteRule& rule) {
  WriteFileAtomically(NativeFileSystem(), path, bytes, durability, rule);
}

void WriteFileAtomically(FileSystem& fs, const std::string& path, const std::string& bytes,
                         Durability durability, const WriteRule& rule) {
  AtomicFileStream stream(fs, path, durability, rule);
  stream.Write(bytes.data(), bytes.size());
  stream.Commit();
}

AtomicFileStream::AtomicFileStream(const std::string& path, Durability durability, const WriteRule& rule)
    : AtomicFileStream(NativeFileSystem(), path, durability, rule) {}

AtomicFileStream::AtomicFileStream(FileSystem& fs, const std::string& path, Durability durability,
                                   const WriteRule& rule)
    : fs_(fs), path_(path), durability_(durability), rule_(rule) {
  // Through a symbolic link the file it leads to is written, in its own folder: the link stays.
  // Without following links a link at `path` is refused; one that appears there meanwhile is
  // replaced by the rename (or, without replacing, kept), never written through.
  file_ = FileToReplace(fs, path, rule);
  RemoveLeftovers(fs, file_);
  FileSystem::Handle handle = -1;
  temp_ = CreateTemporaryFile(fs, file_, path, handle);
  handle_ = handle;
}

AtomicFileStream::~AtomicFileStream() {
  if (temp_.empty()) return;
  if (handle_ != -1) fs_.Close(handle_);
  fs_.Remove(temp_);
}

void AtomicFileStream::Fail(int err) {
  const std::string temp = std::move(temp_);
  temp_.clear();
  const FileSystem::Handle handle = handle_;
  handle_ = -1;
  ::rp::Fail(fs_, path_, err, handle != -1 ? &handle : nullptr, temp);
}

void AtomicFileStream::Write(const char* data, std::size_t size) {
  if (temp_.empty()) throw FileError(path_, FileErrorMessage("无法写入文件", path_, EBADF));
  int err = InjectedFailure(AtomicWriteStage::Write);
  if (err == 0) err = fs_.Write(handle_, data, size);
  if (err != 0) Fail(err);
}

void AtomicFileStream::Commit() {
  if (temp_.empty()) throw FileError(path_, FileErrorMessage("无法写入文件", path_, EBADF));
  const bool sync = durability_ == Durability::Synced;
  int err = InjectedFailure(AtomicWriteStage::Flush);
  if (err == 0 && sync) err = fs_.Sync(handle_);
  if (err != 0) Fail(err);
  err = fs_.Close(handle_);
  handle_ = -1;
  if (err != 0) Fail(err);
  err = InjectedFailure(AtomicWriteStage::Rename);
  if (err == 0) err = rule_.replace ? fs_.Rename(temp_, file_) : fs_.RenameNoReplace(temp_, file_);
  if (err == EEXIST && !rule_.replace) err = kAlreadyThere;
  if (err != 0) Fail(err);
  temp_.clear();
  // Make the rename itself durable; a failure here no longer endangers either version.
  if (sync) fs_.SyncFolder(FolderOf(file_));
}

}  // namespace rp
