#pragma once
// Writes a file the user keeps so that a failure never leaves a half-written file: the bytes go to
// a temporary file in the same folder, which is flushed to disk and then renamed over the target.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/io/thread_scope.h"

namespace rp {

class FileSystem;

// Whether a write waits until the bytes are on the disk. Files the user keeps (forms, photos,
// settings, templates) are synced; exports, which can be made again, need only be whole.
enum class Durability { Synced, Unsynced };

// What a write may do to what is at its path already. The default is a save: through a symbolic
// link onto the file it leads to, replacing that file. The command line's outputs take neither.
struct WriteRule {
  // false: a file already at the path is left as it is and the write fails (kAlreadyThere).
  // Decided as the finished file takes its name, so that of two writers racing for one new name
  // one gets it and the other fails; neither replaces the other's file.
  bool replace = true;
  // false: a symbolic link at the path is neither written through nor replaced (kSymbolicLink).
  bool followLinks = true;
};

// Replaces the file at `path` with `bytes`. On success the file holds exactly `bytes` (a new file
// gets mode 0666 less the umask, a replaced one keeps its mode, and its owner and group as far as
// the system lets this process give them; on Windows either gets the folder's permissions).
// Through a symbolic link the file the link leads to is replaced, and the link stays a link.
// What a save would make something else is refused and left as it is: a folder, a pipe, socket
// or device ("不是普通文件"), a file no one may write or this user may not ("文件是只读的", for
// root too), and a file with several hard links, which a new file would part from its other
// names. On any failure the old file is left byte for byte as it was, the temporary file is
// removed, and FileError is raised naming `path` and the reason.
// Either way no reader ever sees a partly written file; Synced also flushes the file and its
// folder to the disk before returning.
//
// A writer that is killed half-way leaves its temporary file behind. Each write first removes
// the temporary files of `path` whose writer process is gone; those of a running writer, and
// those of other files, stay.
// `rule` narrows what the write may do, as WriteRule says; a refusal raises FileError whose
// reason() is the number above.
void WriteFileAtomically(const std::string& path, const std::string& bytes,
                         Durability durability = Durability::Synced, const WriteRule& rule = WriteRule());

// The same through the given file system (NativeFileSystem() for the one above).
void WriteFileAtomically(FileSystem& fileSystem, const std::string& path, const std::string& bytes,
                         Durability durability = Durability::Synced, const WriteRule& rule = WriteRule());

// A file written piece by piece, with WriteFileAtomically's promise: the pieces go to a temporary
// file in the target's folder, and only Commit puts the whole file at `path` (flushed first when
// Synced). Until then `path` is left as it was; a stream destroyed without Commit (an error on the
// way, in the writer or in whatever made the pieces) removes its temporary file. The target is
// checked when the stream is made, as WriteFileAtomically checks it. Errors raise FileError naming
// `path` and the reason; after one, the stream takes no more pieces.
//
//   AtomicFileStream out(path, Durability::Unsynced);
//   out.Write(head.data(), head.size()); ... out.Write(...);
//   out.Commit();
class AtomicFileStream {
 public:
  explicit AtomicFileStream(const std::string& path, Durability durability = Durability::Synced,
                            const WriteRule& rule = WriteRule());
  AtomicFileStream(FileSystem& fileSystem, const std::string& path, Durability durability = Durability::Synced,
                   const WriteRule& rule = WriteRule());
  ~AtomicFileStream();
  AtomicFileStream(const AtomicFileStream&) = delete;
  AtomicFileStream& operator=(const AtomicFileStream&) = delete;

  // Appends `size` bytes.
  void Write(const char* data, std::size_t size);
  // Renames the file written over `path` (flushing it and its folder first when Synced).
  void Commit();

 private:
  [[noreturn]] void Fail(int err);

  FileSystem& fs_;
  std::string path_;  // as given, for messages
  std::string file_;  // where the bytes go: `path`, or where its links lead
  std::string temp_;  // empty once committed or failed
  std::intptr_t handle_ = -1;
  Durability durability_;
  WriteRule rule_;
};

// Many writes into the same folders, as a batch makes them: while a sweep lives on a thread, each
// folder that thread writes into is listed once, at its first write, rather than at every write.
// Each write still removes its own file's temporary files of dead writers as they were at that
// listing; those left by writers that die later wait for a later write. Stack-bound, one thread.
//
//   AtomicWriteSweep sweep;   // around a batch worker's loop
class AtomicWriteSweep : public ThreadScope<AtomicWriteSweep> {
 public:

  // The temporary files in `folder` (listed through `fileSystem` the first time it is asked for)
  // that the calling thread's sweep still knows of; null where the thread has no sweep.
  static std::vector<std::string>* TemporaryFilesIn(FileSystem& fileSystem, const std::string& folder);

 private:
  std::map<std::string, std::vector<std::string>> temporaryFiles_;  // by folder
};

// The name of a temporary file that the writer in process `pid` uses for `path`; `serial` tells
// apart the writes of one process. It lies in the folder of `path`, begins with a dot and ends in
// ".tmp", so that it is hidden and never taken for a form. It is no longer than the longest name a
// file system takes (255 bytes): of a long file name it keeps only as much as fits, so a file whose
// own name is that long can still be written.
std::string AtomicTemporaryFileName(const std::string& path, long pid, unsigned long serial);

// Stages of a write, for tests that make one of them fail.
enum class AtomicWriteStage { None, Open, Write, Flush, Rename };

// Makes the next writes fail at `stage` as if the system had refused it (None switches it off).
void SetAtomicWriteFailureForTesting(AtomicWriteStage stage);

}  // namespace rp
