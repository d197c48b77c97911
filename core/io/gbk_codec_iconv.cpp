// GbkCodec through iconv (glibc and other POSIX systems).
#include "core/io/gbk_codec.h"

#include <iconv.h>

#include <cerrno>

#include "core/io/rosterpad_error.h"

namespace rp {

namespace {

// One conversion descriptor per direction and thread, opened on first use.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw RosterpadError(std::string("iconv cannot convert from ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as it can, appending to `out`; returns how many input bytes it converted.
  std::size_t Run(const char* in, std::size_t size, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in);
    std::size_t inLeft = size;
    while (inLeft > 0) {
      char buf[4096];
      char* outPtr = buf;
      std::size_t outLeft = sizeof buf;
      const std::size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      const int err = (r == static_cast<std::size_t>(-1)) ? errno : 0;
      out.append(buf, static_cast<std::size_t>(outPtr - buf));
      if (err != 0 && err != E2BIG) break;
    }
    return size - inLeft;
  }

 private:
  iconv_t cd_;
};

class IconvGbkCodec : public GbkCodec {
 public:
  std::size_t EncodeGbk(const char* in, std::size_t size, std::string& out) override {
    thread_local Converter toGbk("GBK", "UTF-8");
    return toGbk.Run(in, size, out);
  }
  std::size_t DecodeGbk(const char* in, std::size_t size, std::string& out) override {
    thread_local Converter fromGbk("UTF-8", "GBK");
    return fromGbk.Run(in, size, out);
  }
};

}  // namespace

GbkCodec& NativeGbkCodec() {
  static IconvGbkCodec codec;
  return codec;
}

}  // namespace rp
