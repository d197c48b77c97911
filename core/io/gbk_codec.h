#pragma once
// The conversion between GBK and UTF-8 that gbk.h builds on, behind one interface: another
// platform needs one new file that implements it (gbk_codec_iconv.cpp, gbk_codec_windows.cpp).

#include <cstddef>
#include <string>

namespace rp {

class GbkCodec {
 public:
  virtual ~GbkCodec() = default;

  // Converts UTF-8 `in` to GBK, appending to `out`, up to the end or up to the first character
  // that GBK cannot hold or that is not valid UTF-8. Returns how many bytes of `in` it converted.
  virtual std::size_t EncodeGbk(const char* in, std::size_t size, std::string& out) = 0;

  // Converts GBK `in` to UTF-8, appending to `out`, up to the end or up to the first byte
  // sequence that is not GBK. Returns how many bytes of `in` it converted.
  virtual std::size_t DecodeGbk(const char* in, std::size_t size, std::string& out) = 0;
};

// The codec of the platform the program was built for; safe to use from several threads.
GbkCodec& NativeGbkCodec();

}  // namespace rp
