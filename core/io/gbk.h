#pragma once
// The one place where GBK bytes and UTF-8 meet (the conversion itself is a GbkCodec, gbk_codec.h).
// Everything inside the program holds GBK bytes exactly as the files do; UTF-8 exists only at the
// edges (widgets, JSON, messages).

#include <cstddef>
#include <string>
#include <vector>

namespace rp {

// A character of UTF-8 input that GBK cannot hold.
struct UnencodableChar {
  std::size_t utf8Offset = 0;  // byte offset of the character in the UTF-8 input
  std::size_t utf8Length = 0;  // its length in bytes there
  std::string character;       // the character itself, UTF-8 (or the invalid byte as \xNN)
};

struct GbkEncoding {
  std::string gbk;                          // the encodable characters, in order
  std::vector<UnencodableChar> unencodable; // every character left out, in order
  bool ok() const { return unencodable.empty(); }
};

// Encodes UTF-8 text to GBK. Nothing is dropped silently: every character GBK cannot hold (and
// every byte that is not valid UTF-8) is listed in `unencodable` and left out of `gbk`.
GbkEncoding Utf8ToGbk(const std::string& utf8);

struct GbkDecoding {
  std::string utf8;                // the text, with U+FFFD for each invalid GBK byte sequence
  std::size_t invalidSequences = 0;
  bool ok() const { return invalidSequences == 0; }
};

// Decodes GBK bytes to UTF-8; a byte sequence that is not GBK becomes U+FFFD and is counted.
GbkDecoding GbkToUtf8(const std::string& gbk);

// Shorthands for texts that are known to be valid (built-in captions, messages): a character that
// does not convert becomes U+FFFD (decoding) or "?" (encoding).
std::string Gbk(const std::string& utf8);
std::string Utf8(const std::string& gbk);

// True when the byte can start a double-byte GBK character.
inline bool IsGbkLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

}  // namespace rp
