#include "export/png_encoder.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "core/io/rosterpad_error.h"

namespace report {

namespace {

bool IsGrey(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if ((line[x] & 0xFFFF) != ((line[x] >> 8) & 0xFFFF)) return false;
    }
  }
  return true;
}

void AppendToByteArray(png_structp png, png_bytep data, png_size_t length) {
  static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

void NoFlush(png_structp) {}

// One row of `rgb` (Format_RGB32) in the PNG's sample layout: grey bytes or R G B triples.
void PackRow(const QRgb* in, int width, bool grey, std::vector<png_byte>& row) {
  png_byte* out = row.data();
  if (grey) {
    for (int x = 0; x < width; ++x) *out++ = png_byte(in[x] & 0xFF);
    return;
  }
  for (int x = 0; x < width; ++x) {
    *out++ = png_byte(qRed(in[x]));
    *out++ = png_byte(qGreen(in[x]));
    *out++ = png_byte(qBlue(in[x]));
  }
}

// Writes every row of `rgb` into `png` through `row` (one packed row). libpng reports errors by longjmp
// to the caller's setjmp, so nothing here owns memory.
void WriteRows(png_structp png, png_infop info, const QImage& rgb, bool grey, std::vector<png_byte>& row) {
  const int w = rgb.width(), h = rgb.height();
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (rgb.dotsPerMeterX() > 0 && rgb.dotsPerMeterY() > 0)
    png_set_pHYs(png, info, png_uint_32(rgb.dotsPerMeterX()), png_uint_32(rgb.dotsPerMeterY()), PNG_RESOLUTION_METER);
  // Ahead of the image data, the mark by which a later render tells its own pages from a user's.
  png_text mark{};
  mark.compression = PNG_TEXT_COMPRESSION_NONE;
  mark.key = const_cast<png_charp>(kPngMarkKey);
  mark.text = const_cast<png_charp>(kPngMarkText);
  mark.text_length = sizeof kPngMarkText - 1;
  png_set_text(png, info, &mark, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) {
    PackRow(reinterpret_cast<const QRgb*>(rgb.constScanLine(y)), w, grey, row);
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
}

}  // namespace

QByteArray EncodePng(const QImage& image) {
  const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  volatile const bool grey = IsGrey(rgb);
  QByteArray bytes;
  std::vector<png_byte> row(std::size_t(rgb.width()) * (grey ? 1 : 3));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw rp::RosterpadError("无法生成 PNG：内存不足");
  }
  // Only plain data lives across the setjmp: libpng's error handler jumps back here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw rp::RosterpadError("无法生成 PNG：libpng 编码失败");
  }
  png_set_write_fn(png, &bytes, AppendToByteArray, NoFlush);
  WriteRows(png, info, rgb, grey, row);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

}  // namespace report
