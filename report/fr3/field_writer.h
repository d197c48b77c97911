#pragma once
// Writing the attributes a template schema names, and the kept ones, as one start tag.

#include <QByteArray>
#include <QSet>
#include <QString>

#include <utility>
#include <vector>

#include "report/model/template_schema.h"

namespace report {

// One element being written: its name and attributes, each name at most once.
class ElementWriter {
 public:
  explicit ElementWriter(const QString& name) : name_(name.toUtf8()) {}
  // Appends the attribute unless one of that name was written already.
  void Add(const char* name, const QByteArray& value);
  void Text(const char* name, const QString& value);
  void Number(const char* name, double v);
  void Bool(const char* name, bool v);
  bool Wrote(const QByteArray& name) const { return names_.contains(name); }
  // The attributes written, in order, each value as the file holds it (escaped).
  const std::vector<std::pair<QByteArray, QByteArray>>& Attributes() const { return list_; }

  QByteArray Open(int depth, bool hasChildren) const;
  QByteArray Close(int depth) const;

 private:
  QByteArray name_;
  QByteArray attrs_;
  QSet<QByteArray> names_;
  std::vector<std::pair<QByteArray, QByteArray>> list_;
};

// Writes the attributes of `schema` for `o` (an object of the schema's kind), in the schema's order.
void WriteFields(ElementWriter& e, const std::vector<AttributeSpec>& schema, const ReportObject& o);
// Writes the kept attributes as they were read, leaving out names already written.
void WriteKept(ElementWriter& e, const std::vector<RawAttribute>& kept);

}  // namespace report
