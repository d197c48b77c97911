#pragma once
// The forms of a folder: the one listing that batch, roster and the editor's folder commands use.
// Paths are bytes (the names as the file system holds them, valid UTF-8 or not: a form whose name
// is in GBK, as Windows zip archives write names, is listed, read and named from the same bytes).

#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace report {

// One entry that looks like a form: its name ends in ".LRM" in any letter case.
struct FormFile {
  std::string Path;      // the folder as given joined with Relative: what the file calls take
  std::string Relative;  // the path under the folder listed, '/' between its parts
  std::string Failure;   // empty: a regular file this process may read; else why it cannot be
                         // read (UTF-8, "无法打开文件: <path>: <reason>"): a link that leads
                         // nowhere, "不是普通文件", no permission
};

struct FormFolderListing {
  std::vector<FormFile> Forms;  // sorted by Relative (byte order)
  // Every real folder read, as (device, inode): the folder itself and each sub-folder once, however
  // many paths (symbolic links) lead to it.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> Folders;
  // Sub-folders not entered again (Relative, '/' between parts): a symbolic link to a folder
  // already listed (a loop, or a second way to the same forms).
  std::vector<std::string> Repeated;
};

// Every entry under `dir` (sub-folders included, hidden ones too, symbolic links to folders
// followed, each real folder listed once) whose name ends in ".LRM" in any letter case. Entries
// that cannot be read as a form are listed too, with the reason (a folder named like a form is
// such an entry, and its contents are listed as well); so is a sub-folder that cannot be listed
// ("sub/", with the reason), since forms may be in it. `dir` may be relative (to the
// working folder) and is kept as given in FormFile::Path. Raises rp::FileError when `dir` itself
// is not a folder that can be listed.
FormFolderListing ListFormFolder(const std::string& dir);

// Whether the file name (the last part of `path`) ends in ".LRM" in any letter case.
bool LooksLikeForm(const std::string& path);

// A byte path as text for messages and tables: rp::PrintableText's rule (as it is when it is valid
// UTF-8, else decoded as GBK when it is that, else each byte that is not UTF-8 as \xNN; control
// characters always as \xNN), as a QString.
QString DisplayPath(const std::string& path);

}  // namespace report
