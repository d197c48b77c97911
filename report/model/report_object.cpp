/*
 * Gives kind names and the cast error, matches names without regard to ASCII case, and
 * deep-copies, compares and searches the object tree.
 */
#include "report/model/report_object.h"

#include "core/io/rosterpad_error.h"
#include "report/model/template_schema.h"

namespace report {

const char* KindName(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::DataPage: return "datapage";
    case ObjectKind::ReportPage: return "page";
    case ObjectKind::DialogPage: return "dialogpage";
    case ObjectKind::Band: return "band";
    case ObjectKind::Memo: return "memo";
    case ObjectKind::Picture: return "picture";
    case ObjectKind::Rich: return "rich";
    case ObjectKind::Line: return "line";
    case ObjectKind::Shape: return "shape";
    case ObjectKind::Unknown: return "unknown";
  }
  // Reached only for a value outside the enumerators.
  return "unknown";
}

void ThrowInvalidTypecast() { throw rp::RosterpadError("Invalid class typecast"); }

bool SameNameAscii(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    char16_t x = a[i].unicode(), y = b[i].unicode();
    // Subtracting 32 maps a-z onto A-Z while every other character must match exactly, so "memo1"
    // equals "MEMO1" but "é" never equals "É".
    if (x >= u'a' && x <= u'z') x = char16_t(x - 32);
    if (y >= u'a' && y <= u'z') y = char16_t(y - 32);
    if (x != y) return false;
  }
  return true;
}

ReportObject::ReportObject(const ReportObject& other)
    : ClassName(other.ClassName),
      Name(other.Name),
      Left(other.Left),
      Top(other.Top),
      Width(other.Width),
      Height(other.Height),
      Visible(other.Visible),
      RawAttributes(other.RawAttributes),
      kind_(other.kind_) {
  Children.reserve(other.Children.size());
  // Each child is cloned, so the copy owns a separate tree and changes to it leave the source
  // untouched.
  for (const auto& child : other.Children) Children.push_back(child->Clone());
}

bool ReportObject::Equals(const ReportObject& other) const {
  // Kind is checked first because the schema's member accessors cast both objects to the class of
  // that kind.
  if (kind_ != other.kind_ || ClassName != other.ClassName || RawAttributes != other.RawAttributes ||
      Children.size() != other.Children.size()) {
    return false;
  }
  // Name, geometry and the kind's own members are compared through the schema; Name compares with
  // exact case here, unlike in FindObject.
  for (const AttributeSpec& attr : SchemaFor(kind_)) {
    if (!SameAttribute(attr, *this, other)) return false;
  }
  for (std::size_t i = 0; i < Children.size(); ++i) {
    if (!Children[i]->Equals(*other.Children[i])) return false;
  }
  return true;
}

ReportObject* ReportObject::FindObject(const QString& name) {
  // Pre-order: this object comes before any child, and the first match wins.
  if (SameNameAscii(Name, name)) return this;
  for (auto& child : Children) {
    if (ReportObject* found = child->FindObject(name)) return found;
  }
  return nullptr;
}

const ReportObject* ReportObject::FindObject(const QString& name) const {
  return const_cast<ReportObject*>(this)->FindObject(name);
}

}  // namespace report
