// Fuzzes GBK decoding and encoding: any bytes must decode to valid UTF-8 with each bad sequence
// counted; valid GBK must encode back to the same bytes; and any bytes taken as UTF-8 must encode
// to GBK that decodes cleanly, every character left out listed where it stands in the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/io/gbk.h"

namespace {

bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > s.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const rp::GbkDecoding decoded = rp::GbkToUtf8(bytes);
  if (!IsValidUtf8(decoded.utf8)) std::abort();
  if (decoded.ok()) {
    const rp::GbkEncoding back = rp::Utf8ToGbk(decoded.utf8);
    if (!back.ok() || back.gbk != bytes) std::abort();  // valid GBK comes back byte for byte
  }

  const rp::GbkEncoding encoded = rp::Utf8ToGbk(bytes);
  size_t lastEnd = 0;
  for (const rp::UnencodableChar& c : encoded.unencodable) {
    if (c.utf8Length == 0 || c.utf8Offset < lastEnd || c.utf8Offset + c.utf8Length > bytes.size()) std::abort();
    lastEnd = c.utf8Offset + c.utf8Length;
  }
  const rp::GbkDecoding again = rp::GbkToUtf8(encoded.gbk);
  if (!again.ok()) std::abort();  // what the encoder writes is GBK
  if (encoded.ok() && again.utf8 != bytes) std::abort();  // text GBK holds whole comes back as it was
  return 0;
}
