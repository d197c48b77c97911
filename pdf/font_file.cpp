#include "pdf/font_file.h"

#include <hb.h>

#include <utility>

#include "pdf/installed_font_files.h"

namespace report {

namespace {

// The bytes of table `tag` of face `index` of the mapped file `blob`; they point into `blob`.
QByteArray TableOfFace(hb_blob_t* blob, unsigned index, uint32_t tag) {
  hb_face_t* face = hb_face_create(blob, index);
  hb_blob_t* table = hb_face_reference_table(face, tag);
  unsigned length = 0;
  const char* data = hb_blob_get_data(table, &length);
  // A table of a face made from a read-only blob is a view into that blob, never a copy.
  QByteArray bytes = QByteArray::fromRawData(data, qsizetype(length));
  hb_blob_destroy(table);
  hb_face_destroy(face);
  return bytes;
}

}  // namespace

FontFile::FontFile(hb_blob_t* blob, QByteArray path, unsigned index)
    : blob_(blob), path_(std::move(path)), index_(index) {}

FontFile::FontFile(FontFile&& other) noexcept
    : blob_(std::exchange(other.blob_, nullptr)), path_(std::move(other.path_)), index_(other.index_) {}

FontFile& FontFile::operator=(FontFile&& other) noexcept {
  std::swap(blob_, other.blob_);
  std::swap(path_, other.path_);
  std::swap(index_, other.index_);
  return *this;
}

FontFile::~FontFile() { hb_blob_destroy(blob_); }

QByteArray FontFile::Table(uint32_t tag) const {
  return blob_ ? TableOfFace(blob_, index_, tag) : QByteArray();
}

FontFile FontFile::FromFile(const QByteArray& path, unsigned index) {
  hb_blob_t* blob = MapFontFile(path);
  return blob ? FontFile(blob, path, index) : FontFile();
}

FontFile FontFile::Of(const QRawFont& font) {
  const QByteArray head = font.fontTable("head");
  if (head.isEmpty()) return FontFile();
  for (const InstalledFontFile& installed : InstalledFilesOfFamily(font.familyName())) {
    FontFile file = FromFile(installed.Path, installed.Index);
    if (!file.IsEmpty() && file.Table(HB_TAG('h', 'e', 'a', 'd')) == head) return file;
  }
  return FontFile();
}

}  // namespace report
