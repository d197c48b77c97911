#pragma once
// The attributes of one template element as the template reader takes them: typed, lenient reads
// (numbers with ',' or '.', booleans in any case, colours as the report kit stores them, values in
// UTF-8 or else GBK), and a record of which attributes were interpreted, so that the others can be
// kept on the object and the unexpected ones reported.

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QSet>
#include <QString>

#include <string>
#include <vector>

#include "report/fr3/xml_scanner.h"
#include "report/model/report_object.h"

namespace report {

// An attribute value as text: valid UTF-8 stays UTF-8, anything else is taken as GBK.
QString DecodeValue(const QByteArray& bytes);

class ElementAttributes {
 public:
  // `warnings` (may be null) receives "line N: ..." for values that cannot be read.
  ElementAttributes(const XmlElement& e, std::vector<std::string>* warnings);

  bool Has(const char* name) const { return values_.contains(name); }
  // Marks the attribute as interpreted and returns its bytes (empty when absent).
  QByteArray Raw(const char* name);
  // The value as text, or `fallback` when absent.
  QString Text(const char* name, const QString& fallback = QString());
  // The value as a number; `fallback` when absent or not a number (with a warning).
  double Number(const char* name, double fallback);
  // As Number, truncated; `fallback` outside the range of int.
  int Integer(const char* name, int fallback);
  // True for "true" and "1" in any case; `fallback` when absent.
  bool Bool(const char* name, bool fallback);
  // A colour as the report kit stores it: decimal BGR; 0x1FFFFFFF is none (an invalid colour) and
  // negative values are system colours, read as `systemColor`. `fallback` when absent or unreadable.
  QColor Color(const char* name, const QColor& fallback, const QColor& systemColor);

  // While peeking, reads do not mark attributes as interpreted: they stay among the kept ones, but
  // are not reported as unexpected.
  void SetPeeking(bool peeking) { peeking_ = peeking; }
  // Leaves an attribute read before among the kept ones (without reporting it).
  void Unmark(const char* name);

  // The attributes not interpreted, in file order, with their values as text.
  std::vector<RawAttribute> Kept() const;
  // Names of the attributes neither interpreted nor peeked at, leaving out those known to carry
  // nothing the engine uses.
  std::vector<QByteArray> Unexpected() const;

  int Line() const { return element_.Line; }
  void Warn(const std::string& text);

 private:
  const XmlElement& element_;
  std::vector<std::string>* warnings_;
  QHash<QByteArray, QByteArray> values_;
  QSet<QByteArray> used_;
  QSet<QByteArray> peeked_;
  bool peeking_ = false;
};

}  // namespace report
