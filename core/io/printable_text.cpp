/*
 * Turns text that may be UTF-8 or GBK into text for showing, where each byte that is not UTF-8 and
 * each control or direction character is written as \xHH escapes, one per byte. PrintableText
 * decodes GBK first, but only when the text is not UTF-8 and every GBK sequence in it converts.
 * EchoedText shortens that result to a number of characters. IsValidUtf8 uses the same sequence
 * check.
 */
#include "core/io/printable_text.h"

#include "core/io/gbk.h"

namespace rp {

namespace {

// The length of the valid UTF-8 sequence that starts at `text[i]`, or 0 when none does.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid, so a lone lead byte at the end is
  // escaped.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

// Given only sequences that Utf8SequenceLength accepted, so the size is 1 to 4. For example, E4 B8
// AD gives 4<<12 | 0x38<<6 | 0x2D = 0x4E2D.
unsigned CodePoint(std::string_view sequence) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(sequence[k]); };
  switch (sequence.size()) {
    case 1: return b(0);
    case 2: return (b(0) & 0x1Fu) << 6 | (b(1) & 0x3Fu);
    case 3: return (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
    default: return (b(0) & 0x07u) << 18 | (b(1) & 0x3Fu) << 12 | (b(2) & 0x3Fu) << 6 | (b(3) & 0x3Fu);
  }
}

// Covers the C0 and C1 controls, DEL, and the marks, embeddings, overrides and isolates that hide
// or reorder the shown text.
bool ChangesTheShownText(unsigned c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

void AppendEscaped(std::string& out, std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string decoded;
  // Text that only partly decodes as GBK stays as bytes, and its non-UTF-8 bytes are escaped
  // below.
  if (!IsValidUtf8(text)) {
    GbkDecoding gbk = GbkToUtf8(std::string(text));
    if (gbk.ok()) {
      decoded = std::move(gbk.utf8);
      text = decoded;
    }
  }
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      // Escaping one byte at a time lets the scan pick up again at the next byte, so C3 41 gives
      // \xC3 and then A.
      AppendEscaped(out, text.substr(i, 1));
      ++i;
      continue;
    }
    const std::string_view sequence = text.substr(i, length);
    if (ChangesTheShownText(CodePoint(sequence))) {
      AppendEscaped(out, sequence);
    } else {
      out += sequence;
    }
    i += length;
  }
  return out;
}

std::string EchoedText(std::string_view text, std::size_t longest) {
  std::string shown = PrintableText(text);
  std::size_t characters = 0;
  for (std::size_t i = 0; i < shown.size();) {
    // This is reached only while text is left, so a text of exactly `longest` characters gets no
    // ellipsis.
    if (characters == longest) {
      shown.resize(i);
      return shown + "…";
    }
    // PrintableText gives valid UTF-8; an escape counts as one character.
    const unsigned char lead = static_cast<unsigned char>(shown[i]);
    if (lead == '\\' && i + 3 < shown.size() && shown[i + 1] == 'x') i += 4;
    else i += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    ++characters;
  }
  return shown;
}

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace rp
