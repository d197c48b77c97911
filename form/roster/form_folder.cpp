#include "form/roster/form_folder.h"

#include <algorithm>
#include <cerrno>
#include <set>

#include "core/io/file_reason.h"
#include "core/io/file_system_entries.h"
#include "core/io/printable_text.h"
#include "core/io/rosterpad_error.h"

namespace report {

namespace {

using FolderId = std::pair<std::uint64_t, std::uint64_t>;

// The listing as it goes: what was found, and the real folders entered so far.
struct Walk {
  FormFolderListing listing;
  std::set<FolderId> entered;
};

// Lists the entry as one that cannot be read: "<what>: <path>: <reason>".
void Fail(Walk& walk, const std::string& path, const std::string& relative, const char* what,
          const std::string& reason) {
  walk.listing.Forms.push_back({path, relative, std::string(what) + ": " + rp::PrintableText(path) + ": " + reason});
}

// Lists the folder `path` (`relative` under the root, empty for the root itself). Returns 0, or
// the error number when the folder itself cannot be listed.
int ListFolder(Walk& walk, const std::string& path, const std::string& relative) {
  std::vector<std::string> names;
  if (const int err = rp::ListFolderNames(path, names)) return err;
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string entryPath = rp::JoinPath(path, name);
    const std::string entryRelative = relative.empty() ? name : relative + "/" + name;
    // Looked at from its folder: an entry deeper than the longest path the system takes is still
    // told apart (and listed as a failure with that reason when it is a form or a folder).
    const rp::PathStatus status = rp::StatEntry(path, name, true);
    const bool form = LooksLikeForm(name);
    if (status.error != 0) {
      if (!form) continue;  // nothing that says it is a form or a folder of forms
      if (status.link && status.error == ENOENT) {
        Fail(walk, entryPath, entryRelative, "无法打开文件", "符号链接指向的文件不存在");
      } else {
        Fail(walk, entryPath, entryRelative, "无法打开文件", rp::ErrorReason(status.error));
      }
      continue;
    }
    switch (status.kind) {
      case rp::PathKind::Folder: {
        // A folder named like a form is no form; what it holds is listed all the same.
        if (form) Fail(walk, entryPath, entryRelative, "无法打开文件", rp::ErrorReason(EISDIR));
        if (!walk.entered.insert({status.device, status.inode}).second) {
          walk.listing.Repeated.push_back(entryRelative);
          break;
        }
        walk.listing.Folders.push_back({status.device, status.inode});
        if (const int err = ListFolder(walk, entryPath, entryRelative)) {
          Fail(walk, entryPath, entryRelative + "/", "无法读取文件夹", rp::ErrorReason(err));
        }
        break;
      }
      case rp::PathKind::Regular:
        if (!form) break;
        if (const int err = rp::ReadableError(entryPath)) {
          Fail(walk, entryPath, entryRelative, "无法打开文件", rp::ErrorReason(err));
        } else {
          walk.listing.Forms.push_back({entryPath, entryRelative, std::string()});
        }
        break;
      case rp::PathKind::Other:
        if (form) Fail(walk, entryPath, entryRelative, "无法打开文件", rp::ErrorReason(rp::kNotRegularFile));
        break;
      case rp::PathKind::Missing:
        break;
    }
  }
  return 0;
}

}  // namespace

FormFolderListing ListFormFolder(const std::string& dir) {
  const rp::PathStatus root = rp::StatPath(dir, true);
  if (root.error != 0 || root.kind != rp::PathKind::Folder) {
    const int err = root.error != 0 ? root.error : ENOTDIR;
    throw rp::FileError(dir, rp::FileErrorMessage("不是可以读取的文件夹", dir, err));
  }
  Walk walk;
  walk.entered.insert({root.device, root.inode});
  walk.listing.Folders.push_back({root.device, root.inode});
  if (const int err = ListFolder(walk, dir, std::string())) {
    throw rp::FileError(dir, rp::FileErrorMessage("无法读取文件夹", dir, err));
  }
  std::sort(walk.listing.Forms.begin(), walk.listing.Forms.end(),
            [](const FormFile& a, const FormFile& b) { return a.Relative < b.Relative; });
  return std::move(walk.listing);
}

bool LooksLikeForm(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return tail == ".LRM";
}

QString DisplayPath(const std::string& path) { return QString::fromStdString(rp::PrintableText(path)); }

}  // namespace report
