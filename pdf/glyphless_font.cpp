/*
 * Builds a minimal TrueType font with HarfBuzz's face builder. Fields packs each table big-endian,
 * AddTable hands a copy to the builder, and the serialized font is made once and kept.
 */
#include "pdf/glyphless_font.h"

#include <hb.h>

#include <initializer_list>

namespace report {

namespace {

// Big-endian fields: each value written with the byte width given beside it.
QByteArray Fields(std::initializer_list<std::pair<uint64_t, int>> fields) {
  QByteArray out;
  // Most significant byte first: {0x000B, 2} gives 00 0B; for post's {0, 16} the shifts of 64 and
  // above write zero, since shifting a uint64_t that far is undefined.
  for (const auto& [value, bytes] : fields)
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out.append(char(shift < 64 ? value >> shift : 0));
  return out;
}

void AddTable(hb_face_t* builder, const char* tag, const QByteArray& bytes) {
  // DUPLICATE copies the bytes, so the temporaries passed in below may die as soon as this
  // returns.
  hb_blob_t* blob = hb_blob_create(bytes.constData(), unsigned(bytes.size()), HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr);
  hb_face_builder_add_table(builder, HB_TAG(tag[0], tag[1], tag[2], tag[3]), blob);
  hb_blob_destroy(blob);
}

QByteArray Build() {
  const QByteArray head = Fields({{0x00010000, 4}, {0x00010000, 4}, {0, 4}, {0x5F0F3CF5, 4}, {0x000B, 2},
                                  {1000, 2}, {0, 8}, {0, 8}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2},
                                  {8, 2}, {2, 2}, {0, 2}, {0, 2}});
  const QByteArray hhea = Fields({{0x00010000, 4}, {800, 2}, {uint16_t(-200), 2}, {0, 2}, {1000, 2}, {0, 2},
                                  {0, 2}, {0, 2}, {1, 2}, {0, 2}, {0, 2}, {0, 8}, {0, 2}, {0, 2}, {1, 2}});
  QByteArray maxp = Fields({{0x00010000, 4}, {1, 2}});
  // 4 bytes of version and 2 of glyph count, plus 26 zero bytes, make a 32-byte maxp.
  maxp.append(QByteArray(26, '\0'));
  maxp[14] = 0;
  maxp[15] = 2;  // maxZones
  hb_face_t* builder = hb_face_builder_create();
  AddTable(builder, "head", head);
  AddTable(builder, "hhea", hhea);
  AddTable(builder, "maxp", maxp);
  AddTable(builder, "hmtx", Fields({{1000, 2}, {0, 2}}));
  AddTable(builder, "loca", Fields({{0, 2}, {0, 2}}));
  AddTable(builder, "glyf", Fields({{0, 4}}));
  AddTable(builder, "post", Fields({{0x00030000, 4}, {0, 4}, {0, 2}, {0, 2}, {0, 4}, {0, 16}}));
  hb_blob_t* blob = hb_face_reference_blob(builder);
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  // A copy, so the blob and builder can be freed below.
  QByteArray font(data, qsizetype(length));
  hb_blob_destroy(blob);
  hb_face_destroy(builder);
  return font;
}

}  // namespace

QByteArray GlyphlessTrueType() {
  // The first call builds it; C++ initializes a function-local static once, even under concurrent
  // first calls.
  static const QByteArray font = Build();
  return font;
}

}  // namespace report
