#include "pdf/font_file.h"

#include <fontconfig/fontconfig.h>
#include <hb.h>

#include <utility>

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

FontFile FontFile::Of(const QRawFont& font) {
  const QByteArray head = font.fontTable("head");
  if (head.isEmpty()) return FontFile();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.familyName().toUtf8().constData()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
  FcFontSet* candidates = FcFontList(nullptr, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  FontFile found;
  for (int i = 0; candidates && i < candidates->nfont && found.IsEmpty(); ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(candidates->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(candidates->fonts[i], FC_INDEX, 0, &index);
    const QByteArray path(reinterpret_cast<const char*>(file));
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.constData());
    if (!blob) continue;
    // The low 16 bits of a fontconfig index name the face; the high ones a variable instance.
    const unsigned face = unsigned(index) & 0xFFFF;
    if (TableOfFace(blob, face, HB_TAG('h', 'e', 'a', 'd')) == head) found = FontFile(blob, path, face);
    else hb_blob_destroy(blob);
  }
  if (candidates) FcFontSetDestroy(candidates);
  return found;
}

}  // namespace report
