#pragma once
// The installed file a face Qt drew with was loaded from, mapped into memory rather than copied, so
// that a CJK face of tens of megabytes costs only the pages the subsets read.

#include <QByteArray>
#include <QRawFont>

struct hb_blob_t;

namespace report {

// A font file mapped read-only, and which face of it (collections hold several).
class FontFile {
 public:
  // The installed file (installed_font_files.h) of `font`'s family whose face has the same head
  // table as `font`; an empty FontFile when no installed file holds that face (a font loaded from memory,
  // a Type 1 font, a file that cannot be read).
  static FontFile Of(const QRawFont& font);
  // Face `index` of the font file at `path` (named as InstalledFontFile::Path is), mapped; empty
  // when the file cannot be read.
  static FontFile FromFile(const QByteArray& path, unsigned index);

  FontFile() = default;
  FontFile(FontFile&& other) noexcept;
  FontFile& operator=(FontFile&& other) noexcept;
  ~FontFile();
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  bool IsEmpty() const { return !blob_; }
  QByteArray Path() const { return path_; }
  unsigned Index() const { return index_; }
  // The table `tag` of the face, without copying: the bytes stay valid while this FontFile lives.
  // Empty when the face has no such table.
  QByteArray Table(uint32_t tag) const;

 private:
  FontFile(hb_blob_t* blob, QByteArray path, unsigned index);

  hb_blob_t* blob_ = nullptr;  // the whole file, mapped
  QByteArray path_;
  unsigned index_ = 0;
};

}  // namespace report
