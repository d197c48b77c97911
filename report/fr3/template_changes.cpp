#include "report/fr3/template_changes.h"

#include <map>
#include <set>

#include "report/fr3/element_attributes.h"
#include "report/fr3/field_writer.h"
#include "report/fr3/template_writer.h"
#include "report/fr3/xml_scanner.h"

namespace report {

namespace {

using Attributes = std::vector<std::pair<QByteArray, QByteArray>>;
using Objects = std::vector<const ReportObject*>;

template <class Owner>
Objects Plain(const std::vector<Owner>& owners) {
  Objects out;
  for (const auto& o : owners) out.push_back(o.get());
  return out;
}

// The element's Name attribute as text; empty without one.
QString NameOf(const XmlElement& e) {
  for (const auto& [name, value] : e.Attributes) {
    if (name == "Name") return DecodeValue(value);
  }
  return QString();
}

const QByteArray* Find(const Attributes& list, const QByteArray& name) {
  for (const auto& [n, v] : list) {
    if (n == name) return &v;
  }
  return nullptr;
}

// The first object of `objects` named `name` not taken yet; it is taken. Objects without a name
// (what an object of an unknown class holds) are matched in order among those of their class.
const ReportObject* Take(const Objects& objects, const QString& name, const QString& className,
                         std::set<const ReportObject*>& taken) {
  for (const ReportObject* o : objects) {
    if (o->Name == name && (!name.isEmpty() || o->ClassName == className) && !taken.count(o)) {
      taken.insert(o);
      return o;
    }
  }
  return nullptr;
}

class ChangeWriter {
 public:
  explicit ChangeWriter(const QByteArray& src) : src_(src), eol_(src.contains("\r\n") ? "\r\n" : "\n") {}

  // The bytes of element `e` (from its '<' to its end) with the changes from `b` to `d` in its start
  // tag, and `before` / `edited` its children before and after the edit. `depth` is its nesting.
  QByteArray Element(const XmlElement& e, const ElementWriter& b, const ElementWriter& d, const Objects& before,
                     const Objects& edited, int depth) const;

 private:
  // One child element and what it stands for: `b` null for an element the report does not hold,
  // `d` null for an object the edit removed.
  struct Place {
    const XmlElement* Xml;
    const ReportObject* B;
    const ReportObject* D;
  };

  QByteArray Bytes(qsizetype from, qsizetype to) const { return src_.mid(from, to - from); }
  QByteArray Tag(const XmlElement& e, const Attributes& b, const Attributes& d) const;
  QByteArray Fresh(const Objects& objects, int depth) const;
  // A child's bytes with its line: from the start of its line when only spaces precede it, to
  // after the line end that follows it.
  qsizetype LineStart(qsizetype at) const;
  qsizetype LineEnd(qsizetype at) const;
  QByteArray Matched(const Place& place, int depth) const;

  const QByteArray& src_;
  QByteArray eol_;
};

QByteArray ChangeWriter::Tag(const XmlElement& e, const Attributes& b, const Attributes& d) const {
  Attributes set;
  for (const auto& [name, value] : d) {
    const QByteArray* old = Find(b, name);
    if (!old || *old != value) set.emplace_back(name, value);
  }
  std::set<QByteArray> removed;
  for (const auto& [name, value] : b) {
    if (!Find(d, name)) removed.insert(name);
  }
  if (set.empty() && removed.empty()) return Bytes(e.TagBegin, e.TagEnd);

  qsizetype cursor = e.TagBegin + 1 + e.Name.size();
  QByteArray out = Bytes(e.TagBegin, cursor);
  std::set<QByteArray> done;
  for (std::size_t i = 0; i < e.Attributes.size(); ++i) {
    const QByteArray& name = e.Attributes[i].first;
    const auto [start, end] = e.AttributeSpans[i];
    if (removed.count(name)) {
      cursor = end;
      continue;
    }
    if (const QByteArray* value = Find(set, name)) {
      out += Bytes(cursor, start) + name + "=\"" + *value + '"';
      done.insert(name);
    } else {
      out += Bytes(cursor, end);
    }
    cursor = end;
  }
  for (const auto& [name, value] : set) {
    if (!done.count(name)) out += ' ' + name + "=\"" + value + '"';
  }
  return out + Bytes(cursor, e.TagEnd);
}

QByteArray ChangeWriter::Fresh(const Objects& objects, int depth) const {
  QByteArray out;
  for (const ReportObject* o : objects) out += WriteObjectElement(*o, depth);
  if (eol_ != "\r\n") out.replace("\r\n", eol_);
  return out;
}

qsizetype ChangeWriter::LineStart(qsizetype at) const {
  qsizetype p = at;
  while (p > 0 && (src_[p - 1] == ' ' || src_[p - 1] == '\t')) --p;
  return p == 0 || src_[p - 1] == '\n' ? p : at;
}

qsizetype ChangeWriter::LineEnd(qsizetype at) const {
  if (src_.mid(at, 2) == "\r\n") return at + 2;
  if (src_.mid(at, 1) == "\n") return at + 1;
  return at;
}

QByteArray ChangeWriter::Matched(const Place& place, int depth) const {
  const XmlElement& c = *place.Xml;
  return Bytes(LineStart(c.TagBegin), c.TagBegin) +
         Element(c, ObjectElement(*place.B), ObjectElement(*place.D), Plain(place.B->Children),
                 Plain(place.D->Children), depth) +
         Bytes(c.End, LineEnd(c.End));
}

QByteArray ChangeWriter::Element(const XmlElement& e, const ElementWriter& b, const ElementWriter& d,
                                 const Objects& before, const Objects& edited, int depth) const {
  const QByteArray tag = Tag(e, b.Attributes(), d.Attributes());

  std::vector<Place> places;
  std::set<const ReportObject*> takenB, takenD;
  std::map<const ReportObject*, std::size_t> placeOf;
  for (const auto& child : e.Children) {
    Place place{child.get(), Take(before, NameOf(*child), DecodeValue(child->Name), takenB), nullptr};
    if (place.B) place.D = Take(edited, place.B->Name, place.B->ClassName, takenD);
    if (place.D) placeOf[place.D] = places.size();
    places.push_back(place);
  }
  // The edited children in order: those of an element, each followed by the new ones after it.
  Objects leading;
  std::vector<std::pair<const ReportObject*, Objects>> runs;
  for (const ReportObject* o : edited) {
    if (placeOf.count(o)) {
      runs.emplace_back(o, Objects());
    } else if (!Take(before, o->Name, o->ClassName, takenB)) {
      (runs.empty() ? leading : runs.back().second).push_back(o);
    }  // else held before without an element (the data page the reader adds): not written
  }

  if (e.TagEnd == e.End) {  // <X .../>
    if (leading.empty()) return tag;
    const qsizetype lineStart = LineStart(e.TagBegin);
    const QByteArray indent = lineStart < e.TagBegin ? Bytes(lineStart, e.TagBegin) : QByteArray();
    return tag.left(tag.lastIndexOf("/>")) + ">" + eol_ + Fresh(leading, depth + 1) + indent + "</" + e.Name + ">";
  }

  QByteArray out = tag;
  qsizetype cursor = e.TagEnd;
  std::size_t next = 0;
  bool leadingDone = false;
  for (const Place& place : places) {
    const XmlElement& c = *place.Xml;
    const qsizetype start = LineStart(c.TagBegin), end = LineEnd(c.End);
    out += Bytes(cursor, start);
    cursor = end;
    if (!place.B) {
      out += Bytes(start, end);  // not the report's: as it was
      continue;
    }
    if (!place.D) continue;  // removed by the edit
    if (!leadingDone) {
      out += Fresh(leading, depth + 1);
      leadingDone = true;
    }
    // The matched places take the matched objects in the edited order.
    const auto& [object, following] = runs[next++];
    out += Matched(places[placeOf.at(object)], depth + 1);
    out += Fresh(following, depth + 1);
  }
  const qsizetype close = LineStart(src_.lastIndexOf("</", e.End - 1));
  if (!leadingDone && close >= cursor) {
    out += Bytes(cursor, close) + Fresh(leading, depth + 1);
    cursor = close;
  }
  return out + Bytes(cursor, e.End);
}

}  // namespace

QByteArray WriteTemplateChanges(const QByteArray& original, const Report& before, const Report& edited) {
  const std::unique_ptr<XmlElement> root = ParseXml(original);
  const ChangeWriter writer(original);
  return original.left(root->TagBegin) +
         writer.Element(*root, RootElement(before), RootElement(edited), Plain(before.Pages), Plain(edited.Pages), 0) +
         original.mid(root->End);
}

}  // namespace report
