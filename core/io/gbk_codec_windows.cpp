// GbkCodec on Windows: code page 936, held to what glibc's iconv "GBK" converts, so that a file
// reads and writes the same on both systems.
#include "core/io/gbk_codec.h"

#include <windows.h>

namespace rp {

namespace {

constexpr UINT kGbk = 936;

// The character the GBK code `bytes` (one or two bytes) stands for, or 0 when it is not GBK.
// Code page 936 gives its user-defined areas (AAA1-AFFE, F8A1-FEFE, A140-A7A0) and the codes
// GBK left unassigned among the symbols (A2AB, A6D9, A8BF, FE50, ...) characters of the Private
// Use Area, 2,149 codes in all; glibc's GBK has none of them, and neither has this. Every other
// code converts alike in both, 0x80 (the euro sign) included, as tests/core/io/gbk_table_compare.sh
// shows over every code and every character of the Basic Multilingual Plane.
wchar_t DecodeOne(const char* bytes, int length) {
  wchar_t wide[2];
  if (MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, bytes, length, wide, 2) != 1) return 0;
  return wide[0] >= 0xE000 && wide[0] <= 0xF8FF ? 0 : wide[0];
}

void AppendUtf8(unsigned long c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The code point of the valid UTF-8 character at `p` (at most `left` bytes) and its length, or a
// length of 0 when the bytes there are not valid UTF-8.
unsigned long NextCodePoint(const unsigned char* p, std::size_t left, std::size_t& length) {
  const unsigned char c = p[0];
  length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || length > left) return length = 0;
  unsigned long code = length == 1 ? c : c & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return length = 0;
    code = (code << 6) | (p[i] & 0x3F);
  }
  static const unsigned long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return length = 0;
  return code;
}

class WindowsGbkCodec : public GbkCodec {
 public:
  std::size_t EncodeGbk(const char* in, std::size_t size, std::string& out) override {
    const auto* p = reinterpret_cast<const unsigned char*>(in);
    std::size_t done = 0;
    while (done < size) {
      std::size_t length = 0;
      const unsigned long code = NextCodePoint(p + done, size - done, length);
      if (length == 0) break;
      if (code < 0x80) {
        out += static_cast<char>(code);
      } else {
        // GBK holds characters of the Basic Multilingual Plane only.
        if (code > 0xFFFF) break;
        const wchar_t wide = static_cast<wchar_t>(code);
        char bytes[2];
        BOOL substituted = FALSE;
        const int n = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, 2, nullptr, &substituted);
        // Only a character that decodes back to itself, never a stand-in.
        if (n < 1 || substituted || DecodeOne(bytes, n) != wide) break;
        out.append(bytes, static_cast<std::size_t>(n));
      }
      done += length;
    }
    return done;
  }

  std::size_t DecodeGbk(const char* in, std::size_t size, std::string& out) override {
    // One character at a time (a byte 0x00-0x7F, or a lead byte 0x81-0xFE and the next), so that
    // the stop lands exactly before the first one that does not convert.
    std::size_t done = 0;
    while (done < size) {
      const auto lead = static_cast<unsigned char>(in[done]);
      if (lead < 0x80) {
        out += static_cast<char>(lead);
        ++done;
        continue;
      }
      const int length = lead >= 0x81 && lead <= 0xFE ? 2 : 1;
      if (size - done < static_cast<std::size_t>(length)) break;
      const wchar_t wide = DecodeOne(in + done, length);
      if (wide == 0) break;
      AppendUtf8(wide, out);
      done += static_cast<std::size_t>(length);
    }
    return done;
  }
};

}  // namespace

GbkCodec& NativeGbkCodec() {
  static WindowsGbkCodec codec;
  return codec;
}

}  // namespace rp
