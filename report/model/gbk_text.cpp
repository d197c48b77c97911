#include "report/model/gbk_text.h"

#include <cstdio>

namespace report {

namespace {

// How a lone surrogate is named in an UnencodableChar.
std::string LoneSurrogateName(char16_t u) {
  char name[8];
  if (u >= 0xDC80 && u <= 0xDCFF) {
    std::snprintf(name, sizeof name, "\\x%02X", static_cast<unsigned>(u - 0xDC00));
  } else {
    std::snprintf(name, sizeof name, "\\u%04X", static_cast<unsigned>(u));
  }
  return name;
}

// Encodes `run` (no lone surrogate) and appends it to `out`; `utf8Offset` is where it starts in
// the whole text's UTF-8 and moves past it.
void EncodeRun(QStringView run, rp::GbkEncoding& out, std::size_t& utf8Offset) {
  if (run.isEmpty()) return;
  const QByteArray utf8 = run.toUtf8();
  rp::GbkEncoding part = rp::Utf8ToGbk(utf8.toStdString());
  out.gbk += part.gbk;
  for (rp::UnencodableChar& bad : part.unencodable) {
    bad.utf8Offset += utf8Offset;
    out.unencodable.push_back(std::move(bad));
  }
  utf8Offset += static_cast<std::size_t>(utf8.size());
}

}  // namespace

QString FromGbk(const std::string& gbk) {
  return QString::fromStdString(rp::GbkToUtf8(gbk).utf8);
}

QString FromGbk(const QByteArray& gbk) {
  return FromGbk(gbk.toStdString());
}

rp::GbkEncoding EncodeGbk(const QString& text) {
  rp::GbkEncoding result;
  std::size_t utf8Offset = 0;
  qsizetype runStart = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      ++i;  // a pair: one character outside the BMP
      continue;
    }
    if (!QChar::isSurrogate(u)) continue;
    EncodeRun(QStringView(text).mid(runStart, i - runStart), result, utf8Offset);
    rp::UnencodableChar bad;
    bad.utf8Offset = utf8Offset;
    bad.utf8Length = static_cast<std::size_t>(QString(QChar(u)).toUtf8().size());  // as toUtf8 writes it
    bad.character = LoneSurrogateName(u);
    result.unencodable.push_back(bad);
    utf8Offset += bad.utf8Length;
    runStart = i + 1;
  }
  EncodeRun(QStringView(text).mid(runStart), result, utf8Offset);
  return result;
}

std::string GbkOrQuestionMarks(const QString& text) {
  // toUtf8 writes a lone surrogate as "?", and rp::Gbk writes "?" for each character GBK cannot
  // hold: together, EncodeGbk's list with "?" in place of each.
  return rp::Gbk(text.toUtf8().toStdString());
}

}  // namespace report
