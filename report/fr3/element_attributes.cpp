/*
 * Gives typed, lenient reads of one template element's attributes and records which ones were
 * interpreted. The constructor copies the element's attributes into a hash, and every typed read
 * goes through Raw. Raw records the name in used_, or in peeked_ while peeking. Kept returns the
 * present attributes never marked used, with writable names, in the element's order. Unexpected
 * returns those neither used nor peeked, leaving out the quiet ones. All reads must therefore come
 * before Kept and Unexpected are called, or the unread attributes will be kept and reported.
 */
#include "report/fr3/element_attributes.h"

#include "report/model/gbk_text.h"
#include <QStringDecoder>

#include <cmath>


namespace report {

namespace {

// Attributes that carry nothing the engine uses: kept without a warning.
bool IsQuietAttribute(const QByteArray& name) {
  static const char* const kQuiet[] = {"ShowHint", "DataField", "DataSet", "DataSetName", "StretchMode", "Align",
                                       "Restrictions", "TagStr", "Tag", "Hint", "Description", "HightQuality",
                                       "Transparent", "TransparentColor", "PrintOnFirstPage", "PrintOnLastPage",
                                       "AllowSplit", "RowCount", "Stretched", "Child", "Columns", "ColumnWidth",
                                       "ColumnGap", "ColumnPositions.Text", "HGuides.Text", "VGuides.Text",
                                       "LargeDesignHeight", "BackPictureVisible", "Font.Charset", "Version",
                                       "ParentFont", "Cursor", "URL", "Expression", "Duplex", "PrintIfEmpty",
                                       "BrushStyle", "HideZeros", "Highlight.Font.Charset", "ScriptLanguage",
                                       "ScriptText.Text", "IniFile", "DotMatrixReport", "KeepChild",
                                       "DisplayFormat.DecimalSeparator"};
  // Prefix matches: any name starting with "On", or with one of these group prefixes, is quiet
  // whatever follows.
  if (name.startsWith("On") || name.startsWith("PrintOptions.") || name.startsWith("PreviewOptions.") ||
      name.startsWith("ReportOptions.") || name.startsWith("EngineOptions.") || name.startsWith("Highlight.") ||
      name.startsWith("Outline")) {
    return true;
  }
  for (const char* q : kQuiet) {
    if (name == q) return true;
  }
  return false;
}

}  // namespace

QString DecodeValue(const QByteArray& bytes) {
  // Stateless, so hasError reflects this call alone and no partial sequence carries over. For
  // example, the bytes C4 E3 are not valid UTF-8 (E3 is not a continuation byte), so they go to
  // FromGbk.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  return FromGbk(bytes);
}

ElementAttributes::ElementAttributes(const XmlElement& e, std::vector<std::string>* warnings)
    : element_(e), warnings_(warnings) {
  // QHash::insert replaces an existing key, so for a repeated attribute name the last value is the
  // one read. element_ is still walked by Kept for the element's order.
  for (const auto& [name, value] : e.Attributes) values_.insert(name, value);
}

QByteArray ElementAttributes::Raw(const char* name) {
  (peeking_ ? peeked_ : used_).insert(QByteArray(name));
  return values_.value(name);
}

void ElementAttributes::Unmark(const char* name) {
  // Moves the name from used to peeked: Kept returns it again, and Unexpected still leaves it out.
  used_.remove(QByteArray(name));
  peeked_.insert(QByteArray(name));
}

QString ElementAttributes::Text(const char* name, const QString& fallback) {
  if (!Has(name)) return fallback;
  return DecodeValue(Raw(name));
}

double ElementAttributes::Number(const char* name, double fallback) {
  if (!Has(name)) return fallback;
  QByteArray raw = Raw(name).trimmed();
  // Accepts a decimal comma: " 12,5 " becomes "12.5", which gives 12.5. A value such as "1.234,5"
  // ends up with two points and fails.
  raw.replace(',', '.');
  bool ok = false;
  const double v = raw.toDouble(&ok);
  // A non-finite result is rejected like unparsable text, with the same warning.
  if (!ok || !std::isfinite(v)) {
    Warn("attribute " + std::string(name) + " is not a number: '" + raw.toStdString() + "'");
    return fallback;
  }
  return v;
}

int ElementAttributes::Integer(const char* name, int fallback) {
  const double v = Number(name, fallback);
  // Both int bounds themselves also give the fallback. Inside the range the cast truncates toward
  // zero, so "-3.7" gives -3. An unreadable value has already become `fallback` in Number, with a
  // warning.
  return (v > -2147483648.0 && v < 2147483647.0) ? int(v) : fallback;
}

bool ElementAttributes::Bool(const char* name, bool fallback) {
  if (!Has(name)) return fallback;
  const QByteArray v = Raw(name).trimmed().toLower();
  // Anything else present, such as "yes" or an empty value, reads as false rather than as the
  // fallback.
  return v == "true" || v == "1";
}

QColor ElementAttributes::Color(const char* name, const QColor& fallback, const QColor& systemColor) {
  if (!Has(name)) return fallback;
  QByteArray raw = Raw(name).trimmed();
  bool ok = false;
  // Decimal text only; anything else gives the fallback, without a warning.
  const qlonglong v = raw.toLongLong(&ok);
  if (!ok) return fallback;
  if (v == 0x1FFFFFFF) return QColor();  // clNone: transparent
  if (v < 0) return systemColor;
  // BGR order: 255 is red, 65280 is green and 16711680 is blue; bits above the lowest 24 are
  // dropped.
  return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

namespace {

// Whether `name` can stand as an attribute name in the written file: a letter, '_' or a byte of a
// multi-byte character first, then also digits, '.', '-' and ':'. Anything else could not be read back.
bool IsWritableName(const QByteArray& name) {
  if (name.isEmpty()) return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool start = c >= 0x80 || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool more = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':';
    // For example, "Font.Name" passes, "1st" fails on its first byte, and "a b" fails on the
    // space.
    if (!(start || (i > 0 && more))) return false;
  }
  return true;
}

}  // namespace

std::vector<RawAttribute> ElementAttributes::Kept() const {
  std::vector<RawAttribute> kept;
  for (const auto& [name, value] : element_.Attributes) {
    // The name and value are both decoded UTF-8-or-GBK. An attribute whose name could not be
    // written back is left out here.
    if (!used_.contains(name) && IsWritableName(name)) kept.push_back(RawAttribute{DecodeValue(name), DecodeValue(value)});
  }
  return kept;
}

std::vector<QByteArray> ElementAttributes::Unexpected() const {
  std::vector<QByteArray> out;
  for (auto it = values_.begin(); it != values_.end(); ++it) {
    // This walks the hash, so the names come out in no particular order, not in the element's
    // order.
    if (!used_.contains(it.key()) && !peeked_.contains(it.key()) && !IsQuietAttribute(it.key())) {
      out.push_back(it.key());
    }
  }
  return out;
}

void ElementAttributes::Warn(const std::string& text) {
  // Without a warnings list the message is dropped.
  if (warnings_) warnings_->push_back("line " + std::to_string(element_.Line) + ": " + text);
}

}  // namespace report
