#include "export/png_encoder.h"

#include <array>

namespace report {

namespace {

const std::array<quint32, 256>& CrcTable() {
  static const std::array<quint32, 256> table = [] {
    std::array<quint32, 256> t{};
    for (quint32 n = 0; n < 256; ++n) {
      quint32 c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

void Put32(QByteArray& out, quint32 v) {
  out += char(v >> 24);
  out += char(v >> 16);
  out += char(v >> 8);
  out += char(v);
}

void Chunk(QByteArray& out, const char* type, const QByteArray& data) {
  Put32(out, quint32(data.size()));
  const qsizetype start = out.size();
  out += QByteArray(type, 4);
  out += data;
  quint32 crc = 0xFFFFFFFFu;
  const auto& table = CrcTable();
  for (qsizetype i = start; i < out.size(); ++i) crc = table[(crc ^ uchar(out[i])) & 0xFF] ^ (crc >> 8);
  Put32(out, crc ^ 0xFFFFFFFFu);
}

bool IsGrey(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if ((line[x] & 0xFFFF) != ((line[x] >> 8) & 0xFFFF)) return false;
    }
  }
  return true;
}

}  // namespace

QByteArray EncodePng(const QImage& image) {
  const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  const int w = rgb.width(), h = rgb.height();
  const bool grey = IsGrey(rgb);
  const int channels = grey ? 1 : 3;
  QByteArray raw;
  raw.resize(qsizetype(h) * (1 + qsizetype(w) * channels));
  char* out = raw.data();
  for (int y = 0; y < h; ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    *out++ = 0;  // filter: none
    if (grey) {
      for (int x = 0; x < w; ++x) *out++ = char(in[x] & 0xFF);
    } else {
      for (int x = 0; x < w; ++x) {
        *out++ = char(qRed(in[x]));
        *out++ = char(qGreen(in[x]));
        *out++ = char(qBlue(in[x]));
      }
    }
  }
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  QByteArray header;
  Put32(header, quint32(w));
  Put32(header, quint32(h));
  header += char(8);                // bit depth
  header += char(grey ? 0 : 2);     // grey or RGB
  header += QByteArray(3, '\0');    // deflate, adaptive filtering, no interlace
  Chunk(png, "IHDR", header);
  if (rgb.dotsPerMeterX() > 0 && rgb.dotsPerMeterY() > 0) {
    QByteArray phys;
    Put32(phys, quint32(rgb.dotsPerMeterX()));
    Put32(phys, quint32(rgb.dotsPerMeterY()));
    phys += char(1);  // unit: metre
    Chunk(png, "pHYs", phys);
  }
  Chunk(png, "IDAT", qCompress(raw, 1).mid(4));  // qCompress prefixes the length; the rest is zlib
  Chunk(png, "IEND", QByteArray());
  return png;
}

}  // namespace report
