#include "form/roster/form_folder.h"

#include <algorithm>
#include <cerrno>
#include <set>

#include "core/io/file_reason.h"
#include "core/io/file_system_entries.h"
#include "core/io/gbk.h"
#include "core/io/rosterpad_error.h"

namespace report {

namespace {

using FolderId = std::pair<std::uint64_t, std::uint64_t>;

// The listing as it goes: what was found, and the real folders entered so far.
struct Walk {
  FormFolderListing listing;
  std::set<FolderId> entered;
};

// Lists the entry as one that cannot be read: "<what>: <path>\n<reason>".
void Fail(Walk& walk, const std::string& path, const std::string& relative, const char* what,
          const std::string& reason) {
  walk.listing.Forms.push_back({path, relative, std::string(what) + ": " + DisplayPath(path).toStdString() + "\n" + reason});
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
    const rp::PathStatus status = rp::StatPath(entryPath, true);
    const bool form = LooksLikeForm(name);
    if (status.error != 0) {
      if (!form) continue;  // nothing that says it is a form or a folder of forms
      if (status.link && status.error == ENOENT) {
        Fail(walk, entryPath, entryRelative, "无法打开文件", "符号链接指向的文件不存在 (" + rp::ErrorReason(ENOENT) + ")");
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

bool ValidUtf8(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n;
    std::uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = 1, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      const unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += n + 1;
  }
  return true;
}

}  // namespace

FormFolderListing ListFormFolder(const std::string& dir) {
  const rp::PathStatus root = rp::StatPath(dir, true);
  if (root.error != 0 || root.kind != rp::PathKind::Folder) {
    const int err = root.error != 0 ? root.error : ENOTDIR;
    throw rp::FileError(dir, rp::FileErrorMessage("不是可以读取的文件夹", DisplayPath(dir).toStdString(), err));
  }
  Walk walk;
  walk.entered.insert({root.device, root.inode});
  walk.listing.Folders.push_back({root.device, root.inode});
  if (const int err = ListFolder(walk, dir, std::string())) {
    throw rp::FileError(dir, rp::FileErrorMessage("无法读取文件夹", DisplayPath(dir).toStdString(), err));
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

QString DisplayPath(const std::string& path) {
  std::string text = path;
  if (!ValidUtf8(text)) {
    const rp::GbkDecoding gbk = rp::GbkToUtf8(path);
    if (gbk.ok()) {
      text = gbk.utf8;
    } else {
      text.clear();
      for (const char c : path) {
        const unsigned char b = static_cast<unsigned char>(c);
        static const char kHex[] = "0123456789ABCDEF";
        if (b < 0x80) {
          text += c;
        } else {
          text += "\\x";
          text += kHex[b >> 4];
          text += kHex[b & 15];
        }
      }
    }
  }
  std::string shown;
  for (const char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      shown += "\\x";
      shown += kHex[b >> 4];
      shown += kHex[b & 15];
    } else {
      shown += c;
    }
  }
  return QString::fromUtf8(shown.data(), static_cast<int>(shown.size()));
}

}  // namespace report
