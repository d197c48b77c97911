#pragma once
// Bounds-checked big-endian reads from a run of bytes, as font tables store their numbers.

#include <QByteArray>

#include <cstdint>

namespace report {

class SfntReader {
 public:
  SfntReader(const uint8_t* data, uint64_t size) : data_(data), size_(size) {}
  explicit SfntReader(const QByteArray& bytes)
      : data_(reinterpret_cast<const uint8_t*>(bytes.constData())), size_(uint64_t(bytes.size())) {}

  uint64_t Size() const { return size_; }
  // Whether `count` bytes starting at `offset` lie inside the run.
  bool Has(uint64_t offset, uint64_t count) const { return offset <= size_ && count <= size_ - offset; }
  // Each read returns 0 when it does not fit.
  uint8_t U8(uint64_t offset) const { return Has(offset, 1) ? data_[offset] : 0; }
  uint16_t U16(uint64_t offset) const {
    return Has(offset, 2) ? uint16_t(data_[offset] << 8 | data_[offset + 1]) : 0;
  }
  int16_t S16(uint64_t offset) const { return int16_t(U16(offset)); }
  uint32_t U32(uint64_t offset) const {
    return Has(offset, 4) ? uint32_t(U16(offset)) << 16 | U16(offset + 2) : 0;
  }
  // An unsigned number of `bytes` (1 to 4) bytes, as CFF offsets are stored.
  uint32_t UN(uint64_t offset, int bytes) const {
    if (bytes < 1 || bytes > 4 || !Has(offset, uint64_t(bytes))) return 0;
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | data_[offset + i];
    return value;
  }

 private:
  const uint8_t* data_;
  uint64_t size_;
};

}  // namespace report
