#include "core/io/gbk.h"

#include <cstdio>

#include "core/io/gbk_codec.h"

namespace rp {

namespace {

// Length of the valid UTF-8 character starting at p (at most `left` bytes), or 0 when invalid.
size_t Utf8CharLength(const unsigned char* p, size_t left) {
  unsigned char c = p[0];
  size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || len > left) return 0;
  for (size_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
  }
  if (len == 2 && c < 0xC2) return 0;                          // overlong
  if (len == 3 && c == 0xE0 && p[1] < 0xA0) return 0;          // overlong
  if (len == 3 && c == 0xED && p[1] >= 0xA0) return 0;         // surrogate
  if (len == 4 && c == 0xF0 && p[1] < 0x90) return 0;          // overlong
  if (len == 4 && (c > 0xF4 || (c == 0xF4 && p[1] >= 0x90))) return 0;  // above U+10FFFF
  return len;
}

}  // namespace

GbkEncoding Utf8ToGbk(const std::string& utf8) {
  GbkEncoding result;
  result.gbk.reserve(utf8.size());
  const char* in = utf8.data();
  size_t left = utf8.size();
  while (left > 0) {
    const size_t done = NativeGbkCodec().EncodeGbk(in, left, result.gbk);
    in += done;
    left -= done;
    if (left == 0) break;
    // Stopped at a character it cannot convert, or at bytes that are not UTF-8.
    const auto* p = reinterpret_cast<const unsigned char*>(in);
    size_t len = Utf8CharLength(p, left);
    UnencodableChar bad;
    bad.utf8Offset = static_cast<size_t>(in - utf8.data());
    if (len > 0) {
      bad.character.assign(in, len);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", p[0]);
      bad.character = hex;
      len = 1;
    }
    bad.utf8Length = len;
    result.unencodable.push_back(bad);
    in += len;
    left -= len;
  }
  return result;
}

GbkDecoding GbkToUtf8(const std::string& gbk) {
  GbkDecoding result;
  result.utf8.reserve(gbk.size() * 3 / 2);
  const char* in = gbk.data();
  size_t left = gbk.size();
  while (left > 0) {
    const size_t done = NativeGbkCodec().DecodeGbk(in, left, result.utf8);
    in += done;
    left -= done;
    if (left == 0) break;
    result.utf8 += "\xEF\xBF\xBD";
    ++result.invalidSequences;
    ++in;
    --left;
  }
  return result;
}

std::string Gbk(const std::string& utf8) {
  GbkEncoding e = Utf8ToGbk(utf8);
  if (e.ok()) return e.gbk;
  // Rebuild with "?" in place of each character that does not convert.
  std::string out;
  size_t pos = 0;
  for (const auto& bad : e.unencodable) {
    out += Utf8ToGbk(utf8.substr(pos, bad.utf8Offset - pos)).gbk;
    out += '?';
    pos = bad.utf8Offset + bad.utf8Length;
  }
  out += Utf8ToGbk(utf8.substr(pos)).gbk;
  return out;
}

std::string Utf8(const std::string& gbk) { return GbkToUtf8(gbk).utf8; }

}  // namespace rp
