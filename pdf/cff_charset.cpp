#include "pdf/cff_charset.h"

#include <string>

#include "core/io/rosterpad_error.h"
#include "pdf/sfnt_reader.h"

namespace report {

namespace {

[[noreturn]] void Damaged(const std::string& what) { throw rp::RosterpadError("CFF 字体损坏: " + what); }

// An INDEX at `at`: its entry count and where the data of entry `i` starts and ends.
struct Index {
  uint32_t Count = 0;
  int OffSize = 0;
  uint64_t OffsetsAt = 0;
  uint64_t DataAt = 0;  // the byte before the first entry's data (CFF offsets start at 1)
  uint64_t End = 0;     // the first byte after the INDEX

  static Index Read(const SfntReader& r, uint64_t at) {
    Index index;
    index.Count = r.U16(at);
    if (!r.Has(at, 2)) Damaged("INDEX 超出范围");
    if (index.Count == 0) {
      index.End = at + 2;
      return index;
    }
    index.OffSize = r.U8(at + 2);
    if (index.OffSize < 1 || index.OffSize > 4) Damaged("INDEX 的 offSize 无效");
    index.OffsetsAt = at + 3;
    index.DataAt = index.OffsetsAt + uint64_t(index.Count + 1) * uint64_t(index.OffSize) - 1;
    index.End = index.DataAt + index.Offset(r, index.Count);
    if (!r.Has(index.OffsetsAt, uint64_t(index.Count + 1) * uint64_t(index.OffSize)) || !r.Has(0, index.End))
      Damaged("INDEX 超出范围");
    return index;
  }
  uint32_t Offset(const SfntReader& r, uint32_t i) const { return r.UN(OffsetsAt + uint64_t(i) * OffSize, OffSize); }
};

// The operands of the Top DICT operators this reader needs.
struct TopDict {
  bool Ros = false;
  long long Charset = 0;
  long long CharStrings = -1;
};

// Reads one DICT operand starting at `at` (b0 = its first byte); returns the byte after it.
uint64_t ReadOperand(const SfntReader& r, uint64_t at, long long& value) {
  const uint8_t b0 = r.U8(at);
  if (b0 >= 32 && b0 <= 246) { value = b0 - 139; return at + 1; }
  if (b0 >= 247 && b0 <= 250) { value = (b0 - 247) * 256 + r.U8(at + 1) + 108; return at + 2; }
  if (b0 >= 251 && b0 <= 254) { value = -(b0 - 251) * 256 - r.U8(at + 1) - 108; return at + 2; }
  if (b0 == 28) { value = r.S16(at + 1); return at + 3; }
  if (b0 == 29) { value = int32_t(r.U32(at + 1)); return at + 5; }
  // 30: a real number, nibbles until one is 0xF.
  value = 0;
  for (++at; r.Has(at, 1); ++at) {
    if ((r.U8(at) & 0x0F) == 0x0F || (r.U8(at) >> 4) == 0x0F) return at + 1;
  }
  Damaged("DICT 中的实数未结束");
}

TopDict ReadTopDict(const SfntReader& r, uint64_t at, uint64_t end) {
  TopDict dict;
  long long operands[48];
  int count = 0;
  while (at < end) {
    const uint8_t b0 = r.U8(at);
    if (b0 <= 21) {
      const int op = b0 == 12 ? 1200 + r.U8(at + 1) : b0;
      at += b0 == 12 ? 2 : 1;
      if (op == 1230) dict.Ros = true;
      if (op == 15 && count > 0) dict.Charset = operands[count - 1];
      if (op == 17 && count > 0) dict.CharStrings = operands[count - 1];
      count = 0;
      continue;
    }
    if (b0 == 255 || (b0 >= 22 && b0 <= 27) || b0 == 31) Damaged("DICT 中有无效字节");
    long long value = 0;
    at = ReadOperand(r, at, value);
    if (count < 48) operands[count++] = value;
  }
  return dict;
}

// The CIDs (SIDs for a font that is not CID-keyed) of glyphs 1.. from the charset at `at`.
void ReadCharset(const SfntReader& r, uint64_t at, std::vector<uint16_t>& cids) {
  const uint8_t format = r.U8(at++);
  const size_t glyphs = cids.size();
  size_t gid = 1;
  if (format == 0) {
    for (; gid < glyphs; ++gid, at += 2) {
      if (!r.Has(at, 2)) Damaged("charset 超出范围");
      cids[gid] = r.U16(at);
    }
    return;
  }
  if (format != 1 && format != 2) Damaged("未知的 charset 格式 " + std::to_string(format));
  const int leftBytes = format == 1 ? 1 : 2;
  while (gid < glyphs) {
    if (!r.Has(at, 2 + leftBytes)) Damaged("charset 超出范围");
    const uint32_t first = r.U16(at), left = r.UN(at + 2, leftBytes);
    at += 2 + leftBytes;
    for (uint32_t k = 0; k <= left && gid < glyphs; ++k) cids[gid++] = uint16_t(first + k);
  }
}

}  // namespace

CffCharset ReadCffCharset(const QByteArray& cff) {
  const SfntReader r(cff);
  if (!r.Has(0, 4) || r.U8(0) != 1) Damaged("不是 CFF 1 字体");
  const Index names = Index::Read(r, r.U8(2));
  const Index tops = Index::Read(r, names.End);
  if (tops.Count == 0) Damaged("没有 Top DICT");
  const TopDict top = ReadTopDict(r, tops.DataAt + tops.Offset(r, 0), tops.DataAt + tops.Offset(r, 1));
  if (top.CharStrings <= 0) Damaged("没有 CharStrings");
  CffCharset charset;
  charset.CidKeyed = top.Ros;
  charset.GlyphCount = int(Index::Read(r, uint64_t(top.CharStrings)).Count);
  if (!charset.CidKeyed) return charset;
  if (top.Charset <= 2) Damaged("CID 字体没有 charset");
  charset.Cids.assign(size_t(charset.GlyphCount), 0);
  ReadCharset(r, uint64_t(top.Charset), charset.Cids);
  return charset;
}

}  // namespace report
