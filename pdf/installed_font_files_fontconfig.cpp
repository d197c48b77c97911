/*
 * Finds a family's installed faces through fontconfig and maps their files with HarfBuzz.
 */
#include "pdf/installed_font_files.h"

#include <fontconfig/fontconfig.h>
#include <hb.h>

namespace report {

std::vector<InstalledFontFile> InstalledFilesOfFamily(const QString& family) {
  FcPattern* pattern = FcPatternCreate();
  // The UTF-8 temporary lives only to the end of this statement; FcPatternAddString keeps its own
  // copy.
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
  FcFontSet* candidates = FcFontList(nullptr, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  std::vector<InstalledFontFile> files;
  for (int i = 0; candidates && i < candidates->nfont; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    // A listed font with no file is skipped; one without an index keeps index 0.
    if (FcPatternGetString(candidates->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(candidates->fonts[i], FC_INDEX, 0, &index);
    // The low 16 bits of a fontconfig index name the face; the high ones a variable instance.
    files.push_back({QByteArray(reinterpret_cast<const char*>(file)), unsigned(index) & 0xFFFF});
  }
  if (candidates) FcFontSetDestroy(candidates);
  return files;
}

// The _or_fail form gives nullptr instead of an empty blob, which FontFile::FromFile tests for.
hb_blob_t* MapFontFile(const QByteArray& path) { return hb_blob_create_from_file_or_fail(path.constData()); }

}  // namespace report
