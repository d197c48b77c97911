#include "pdf/installed_font_files.h"

#include <dwrite.h>
#include <hb.h>
#include <windows.h>

#include <algorithm>
#include <string>

namespace report {

namespace {

// A COM interface pointer released when it goes out of scope.
template <typename T>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() {
    if (p_) p_->Release();
  }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  T** Out() { return &p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// DirectWrite's shared factory, made once; it may be used from any thread.
IDWriteFactory* Factory() {
  static IDWriteFactory* const factory = [] {
    IDWriteFactory* made = nullptr;
    if (FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                   reinterpret_cast<IUnknown**>(&made)))) {
      return static_cast<IDWriteFactory*>(nullptr);
    }
    return made;
  }();
  return factory;
}

// The path of `file` when it is a file on a disk (not one a program loaded from memory), UTF-8 with
// '/' separators; empty otherwise.
QByteArray LocalPathOf(IDWriteFontFile* file) {
  const void* key = nullptr;
  UINT32 keySize = 0;
  ComRef<IDWriteFontFileLoader> loader;
  ComRef<IDWriteLocalFontFileLoader> local;
  if (FAILED(file->GetReferenceKey(&key, &keySize)) || FAILED(file->GetLoader(loader.Out())) ||
      FAILED(loader->QueryInterface(__uuidof(IDWriteLocalFontFileLoader), reinterpret_cast<void**>(local.Out())))) {
    return QByteArray();
  }
  UINT32 length = 0;
  if (FAILED(local->GetFilePathLengthFromKey(key, keySize, &length))) return QByteArray();
  std::wstring path(length + 1, L'\0');
  if (FAILED(local->GetFilePathFromKey(key, keySize, path.data(), length + 1))) return QByteArray();
  path.resize(length);
  return QString::fromStdWString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).toUtf8();
}

// What a mapped file holds on to until HarfBuzz lets go of its blob.
struct MappedFile {
  HANDLE mapping;
  const void* view;
};

void Unmap(void* data) {
  auto* file = static_cast<MappedFile*>(data);
  UnmapViewOfFile(file->view);
  CloseHandle(file->mapping);
  delete file;
}

}  // namespace

std::vector<InstalledFontFile> InstalledFilesOfFamily(const QString& family) {
  std::vector<InstalledFontFile> files;
  ComRef<IDWriteFontCollection> collection;
  if (!Factory() || FAILED(Factory()->GetSystemFontCollection(collection.Out(), FALSE))) return files;
  // Any of the family's names, in any language ("SimSun" or "宋体"), finds it.
  UINT32 familyIndex = 0;
  BOOL exists = FALSE;
  const std::wstring name = family.toStdWString();
  if (FAILED(collection->FindFamilyName(name.c_str(), &familyIndex, &exists)) || !exists) return files;
  ComRef<IDWriteFontFamily> faces;
  if (FAILED(collection->GetFontFamily(familyIndex, faces.Out()))) return files;
  for (UINT32 i = 0, count = faces->GetFontCount(); i < count; ++i) {
    ComRef<IDWriteFont> font;
    ComRef<IDWriteFontFace> face;
    if (FAILED(faces->GetFont(i, font.Out())) || FAILED(font->CreateFontFace(face.Out()))) continue;
    UINT32 fileCount = 0;
    if (FAILED(face->GetFiles(&fileCount, nullptr)) || fileCount == 0) continue;
    std::vector<IDWriteFontFile*> faceFiles(fileCount, nullptr);
    if (SUCCEEDED(face->GetFiles(&fileCount, faceFiles.data()))) {
      const InstalledFontFile file{LocalPathOf(faceFiles.front()), face->GetIndex()};
      // A bold or oblique the system makes up from the regular face lists the regular's file again.
      const bool listed = std::any_of(files.begin(), files.end(), [&](const InstalledFontFile& f) {
        return f.Path == file.Path && f.Index == file.Index;
      });
      if (!file.Path.isEmpty() && !listed) files.push_back(file);
    }
    for (IDWriteFontFile* f : faceFiles) {
      if (f) f->Release();
    }
  }
  return files;
}

// HarfBuzz 6.0 opens a file on Windows by a name it converts with mbstowcs, which takes the bytes
// in the C library's locale, not UTF-8; the file is opened here by its wide name instead.
hb_blob_t* MapFontFile(const QByteArray& path) {
  const std::wstring name = QString::fromUtf8(path).toStdWString();
  const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER size{};
  const bool sized = GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= 0x7FFFFFFF;
  const HANDLE mapping = sized ? CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr) : nullptr;
  CloseHandle(file);  // the mapping keeps the file open
  if (!mapping) return nullptr;
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  if (!view) {
    CloseHandle(mapping);
    return nullptr;
  }
  // Where the blob cannot be made, HarfBuzz unmaps the file itself.
  return hb_blob_create_or_fail(static_cast<const char*>(view), unsigned(size.QuadPart), HB_MEMORY_MODE_READONLY,
                                new MappedFile{mapping, view}, Unmap);
}

}  // namespace report
