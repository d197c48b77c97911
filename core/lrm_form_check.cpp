#include "core/lrm_form_check.h"

#include "core/io/file_bytes.h"
#include "core/io/gbk.h"
#include "core/io/printable_text.h"
#include "core/lrm_file.h"

namespace rp {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

size_t SkipBlanks(std::string_view bytes, size_t i) {
  while (i < bytes.size() && IsBlank(bytes[i])) ++i;
  return i;
}

LrmFormCheck Verdict(LrmFileKind kind, std::string reason, int fieldCount) {
  LrmFormCheck check;
  check.kind = kind;
  check.reason = std::move(reason);
  check.fieldCount = fieldCount;
  return check;
}

std::string FieldNumber(int n) { return "第 " + std::to_string(n) + " 个栏目"; }

// The structure of the file: what the reader would take as fields, and whether that is a form.
LrmFormCheck CheckStructure(std::string_view bytes) {
  if (SkipBlanks(bytes, 0) == bytes.size()) {
    return Verdict(LrmFileKind::NotAForm, bytes.empty() ? "文件是空的" : "文件只有空白", 0);
  }
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    return Verdict(LrmFileKind::NotAForm, "以 UTF-8 标记开头，是 UTF-8 文本；任免审批表文件是 GBK 编码的", 0);
  }
  size_t i = SkipBlanks(bytes, 0);
  if (bytes[i] != '"') {
    // A zero byte inside a field is a value the writer stores as it is; before the first field
    // it tells a binary file.
    if (bytes.find('\0') != std::string_view::npos) {
      return Verdict(LrmFileKind::NotAForm, "含有零字节，是二进制文件，不是文本", 0);
    }
    if (bytes.find('"') == std::string_view::npos) return Verdict(LrmFileKind::NotAForm, "没有带引号的栏目", 0);
    return Verdict(LrmFileKind::NotAForm, "开头不是带引号的栏目", 0);
  }

  const std::string whole = "任免审批表有 " + std::to_string(kLrmFileFields) + " 个";
  int count = 0;
  while (true) {
    // bytes[i] opens a field.
    const size_t end = bytes.find('"', i + 1);
    ++count;
    if (end == std::string_view::npos) {
      return Verdict(LrmFileKind::Damaged,
                     FieldNumber(count) + "没有结尾的引号" +
                         (count < kLrmFileFields ? "，只有 " + std::to_string(count) + " 个栏目，" + whole : ""),
                     count);
    }
    if (count == kLrmFileFields) return Verdict(LrmFileKind::Form, std::string(), count);  // the rest is not read
    const auto fewer = [&] {
      return Verdict(LrmFileKind::Damaged, "只有 " + std::to_string(count) + " 个栏目，" + whole, count);
    };
    const auto noComma = [&] {
      return Verdict(LrmFileKind::Damaged,
                     FieldNumber(count) + "之后不是逗号和下一个带引号的栏目（栏目的值中可能有引号）", count);
    };
    i = SkipBlanks(bytes, end + 1);
    if (i == bytes.size()) return fewer();
    if (bytes[i] != ',') return noComma();
    i = SkipBlanks(bytes, i + 1);
    if (i == bytes.size()) return fewer();
    if (bytes[i] != '"') return noComma();
  }
}

std::string NamedField(const std::string& field) {
  const std::string caption = FieldCaption(field);
  return caption == field ? field : caption + "（" + field + "）";
}

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Whether the valid UTF-8 `text` holds a Chinese character (the CJK blocks, their punctuation and
// the full-width forms).
bool HasCjkInUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    unsigned c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (size_t k = 1; k < length && i + k < text.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if ((c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFFEF) ||
        (c >= 0x20000 && c <= 0x3FFFF)) {
      return true;
    }
    i += length;
  }
  return false;
}

// Whether `text` read as GBK holds a double-byte character outside GB2312 (lead and trail bytes
// both from 0xA1 up), or a byte sequence that is not GBK. Real Chinese text is almost all GB2312;
// UTF-8 read as GBK is mostly not, since its continuation bytes (0x80-0xBF) fall in both places.
bool ReadsAsUncommonGbk(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if (!IsGbkLeadByte(lead) || i + 1 == text.size()) return true;
    const auto trail = static_cast<unsigned char>(text[i + 1]);
    if (lead < 0xA1 || trail < 0xA1 || trail == 0xFF) return true;
    i += 2;
  }
  return false;
}

// Utf8Text for a form whose text is UTF-8 (see LrmFileKind), with the first field that is not
// ASCII shown both ways as the reason; `check` as it was otherwise.
LrmFormCheck CheckEncoding(std::string_view bytes, LrmFormCheck check) {
  if (IsAscii(bytes) || !IsValidUtf8(bytes) || !HasCjkInUtf8(bytes) || !ReadsAsUncommonGbk(bytes)) return check;
  std::string example;
  const TRmspbRecord record = ParseLrmBytes(bytes);
  ForEachRecordText(record, [&](const std::string& name, const std::string& value, FieldStorage) {
    if (!example.empty() || IsAscii(value)) return;
    example = NamedField(name) + "按 UTF-8 读是“" + EchoedText(value, 20) + "”，按 GBK 读是“" +
              EchoedText(GbkToUtf8(value).utf8, 20) + "”";
  });
  LrmFormCheck utf8 = Verdict(LrmFileKind::Utf8Text, example, check.fieldCount);
  utf8.nonGbkFields = std::move(check.nonGbkFields);
  utf8.looksUtf8 = true;
  return utf8;
}

}  // namespace

std::string LrmFormCheck::Refusal(const std::string& path) const {
  switch (kind) {
    case LrmFileKind::Form: return std::string();
    case LrmFileKind::Damaged: return "文件不完整，可能已损坏：" + PrintableText(path) + "（" + reason + "）";
    case LrmFileKind::NotAForm: return PrintableText(path) + " 不是任免审批表文件（" + reason + "）";
    case LrmFileKind::Utf8Text:
      return PrintableText(path) + " 是 UTF-8 编码的，任免审批表文件是 GBK 编码的（" + reason +
             "），不能照原样读取";
  }
  return std::string();
}

std::string LrmFormCheck::NonGbkWarning(const std::string& path) const {
  if (nonGbkFields.empty()) return std::string();
  std::string fields;
  for (const std::string& field : nonGbkFields) fields += (fields.empty() ? "" : "、") + NamedField(field);
  std::string line = (path.empty() ? "" : PrintableText(path) + "：") + "栏目 " + fields + " 含有不是 GBK 编码的字节";
  if (looksUtf8) line += "（文件看来是 UTF-8 编码的；任免审批表文件是 GBK 编码的）";
  return line;
}

LrmFormCheck CheckLrmBytes(std::string_view bytes) {
  LrmFormCheck check = CheckStructure(bytes);
  if (check.kind == LrmFileKind::NotAForm) return check;
  const TRmspbRecord record = ParseLrmBytes(bytes);
  ForEachRecordText(record, [&](const std::string& name, const std::string& value, FieldStorage) {
    if (!GbkToUtf8(value).ok()) check.nonGbkFields.push_back(name);
  });
  check.looksUtf8 = !check.nonGbkFields.empty() && IsValidUtf8(bytes);
  return CheckEncoding(bytes, std::move(check));
}

bool ConvertUtf8Record(TRmspbRecord& record, std::vector<std::string>& unconvertible) {
  TRmspbRecord converted = record;
  unconvertible.clear();
  ForEachRecordText(converted, [&](const std::string& name, std::string& value, FieldStorage) {
    GbkEncoding gbk = Utf8ToGbk(value);
    for (const UnencodableChar& c : gbk.unencodable) unconvertible.push_back(FieldCaption(name) + "：" + PrintableText(c.character));
    value = std::move(gbk.gbk);
  });
  if (!unconvertible.empty()) return false;
  record = std::move(converted);
  return true;
}

std::string Utf8RecordPreview(const TRmspbRecord& utf8Record, std::size_t lines) {
  std::string preview;
  std::size_t shown = 0;
  ForEachRecordText(utf8Record, [&](const std::string& name, const std::string& value, FieldStorage) {
    if (shown == lines || value.find_first_not_of(" \t\r\n") == std::string::npos) return;
    preview += (shown++ ? "\n" : "") + FieldCaption(name) + "：" + EchoedText(value, 30);
  });
  return preview;
}

TRmspbRecord ReadLrmForm(const std::string& path, LrmFormCheck* check) {
  const std::string bytes = ReadFileBytes(path, kFormFileLimit);
  LrmFormCheck found = CheckLrmBytes(bytes);
  if (!found.IsForm()) throw NotAFormError(path, std::move(found));
  if (check) *check = std::move(found);
  return ParseLrmBytes(bytes);
}

}  // namespace rp
