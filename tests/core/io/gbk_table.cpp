// Prints what the platform's GBK codec makes of every GBK code and every character of the Basic
// Multilingual Plane, one line each, so that the outputs of two builds can be compared line by line
// (tests/core/io/gbk_table_compare.sh):
//
//   D 8140 e4b882       the GBK code 8140 decodes to the UTF-8 bytes e4 b8 82
//   D 80 -              0x80 is refused
//   E 4e02 8140         U+4E02 encodes to the GBK bytes 81 40
//   E e000 -            U+E000 is refused
//   S d 61812a 1 61     decoding the bytes 61 81 2a stops after 1 byte, having made 61
//
// A code the codec stops inside shows as "<bytes converted>/<output hex>".
#include <cstddef>
#include <cstdio>
#include <string>

#include "core/io/gbk_codec.h"

namespace {

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

std::string Utf8Of(unsigned long c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// The conversion of `in` as one unit: its output when all of it converts, "-" when none of it does.
std::string Converted(bool decode, const std::string& in) {
  std::string out;
  rp::GbkCodec& codec = rp::NativeGbkCodec();
  const std::size_t done = decode ? codec.DecodeGbk(in.data(), in.size(), out) : codec.EncodeGbk(in.data(), in.size(), out);
  if (done == in.size()) return Hex(out);
  if (done == 0 && out.empty()) return "-";
  return std::to_string(done) + "/" + Hex(out);
}

// Byte strings whose conversion stops before their end: the number of bytes converted and the output.
void PrintStops() {
  const char* const decodeCases[] = {
      "a\x81", "a\x81*", ("a\x80" "b"), ("a\xFF" "b"), "\xB0\xA1\x81\x7F", ("\xB0\xA1\xA8\xBF" "c"), "\x81\x40\xFE",
  };
  const char* const encodeCases[] = {
      "a\xE4\xB8",               // a character cut short
      ("a\x80" "b"),             // a lone continuation byte
      "a\xC0\xAF",               // an overlong "/"
      "a\xED\xA0\x80",           // a surrogate
      "a\xF4\x90\x80\x80",       // beyond U+10FFFF
      "\xE4\xB8\xAD\xF0\x9F\x98\x80z",  // 中, an emoji, z
      "\xE4\xB8\xAD\xEE\x80\x80",       // 中, U+E000
  };
  for (const char* in : decodeCases) {
    std::string out;
    const std::size_t done = rp::NativeGbkCodec().DecodeGbk(in, std::char_traits<char>::length(in), out);
    std::printf("S d %s %zu %s\n", Hex(in).c_str(), done, Hex(out).c_str());
  }
  for (const char* in : encodeCases) {
    std::string out;
    const std::size_t done = rp::NativeGbkCodec().EncodeGbk(in, std::char_traits<char>::length(in), out);
    std::printf("S e %s %zu %s\n", Hex(in).c_str(), done, Hex(out).c_str());
  }
}

}  // namespace

int main() {
  for (unsigned code = 0; code <= 0xFF; ++code) {
    std::printf("D %02x %s\n", code, Converted(true, std::string(1, static_cast<char>(code))).c_str());
  }
  for (unsigned code = 0x8140; code <= 0xFEFF; ++code) {
    const std::string bytes{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    std::printf("D %04x %s\n", code, Converted(true, bytes).c_str());
  }
  for (unsigned long c = 0; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::printf("E %04lx %s\n", c, Converted(false, Utf8Of(c)).c_str());
  }
  for (unsigned long c : {0x10000ul, 0x20000ul, 0x2A6D6ul, 0x1F600ul, 0x10FFFFul}) {
    std::printf("E %lx %s\n", c, Converted(false, Utf8Of(c)).c_str());
  }
  PrintStops();
  return 0;
}
