#pragma once
// Where the system keeps the fonts it draws with: the files that hold a family's faces, and a file
// mapped into memory. One implementation per platform: installed_font_files_fontconfig.cpp
// (fontconfig; HarfBuzz maps the file), installed_font_files_windows.cpp (DirectWrite; the file is
// mapped through the system's wide-character calls).

#include <QByteArray>
#include <QString>

#include <vector>

struct hb_blob_t;

namespace report {

struct InstalledFontFile {
  QByteArray Path;  // as the system's file calls take it (on Windows UTF-8, '/' separators)
  unsigned Index;   // the face of the file (collections hold several)
};

// The installed files of the faces of family `family`, in the order the system lists them; none
// when the system has no such family.
std::vector<InstalledFontFile> InstalledFilesOfFamily(const QString& family);

// The whole file at `path` (a Path above), mapped read-only; nullptr when it cannot be.
hb_blob_t* MapFontFile(const QByteArray& path);

}  // namespace report
