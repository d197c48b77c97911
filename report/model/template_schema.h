#pragma once
// The template schema: for each kind of object, the ordered list of template attributes the engine
// interprets, each with the member it maps to, its default and, for enumerations, the names the
// templates use. One table per kind drives three things: the template reader (fr3/), the template
// writer (fr3/) and the equality of objects (ReportObject::Equals).
//
// It lives in model/ rather than fr3/ because equality is part of the model and dependencies point
// one way (model <- fr3 <- render): the model may not call into fr3. The tables only describe
// members, names and defaults; turning attribute bytes into values and back (numbers, colours,
// fonts, frames, embedded pictures and rich text) stays in fr3/.
//
// Attributes a template holds that no table names are kept on the object as RawAttributes and
// written back unchanged.

#include <QString>

#include <vector>

#include "report/model/report_object.h"

namespace report {

// How an attribute's value is stored and written.
enum class AttributeType {
  Text,         // QString
  Number,       // double
  Integer,      // int
  Bool,         // bool, written True / False
  Enum,         // an enumeration, written by name
  Fill,         // QColor, invalid = transparent; `Color` or `Fill.BackColor`
  Font,         // FontSpec: the Font.* attributes and ParentFont
  Frame,        // Frame: Frame.Typ, Frame.Width/Color/Style and the per-side lines
  PictureData,  // QByteArray: the image file inside Picture.PropData
  RichData,     // the paragraphs and default formats of a RichView inside PropData
};

// When the writer writes an attribute.
enum class WriteWhen {
  Always,
  NotDefault,  // only when the value differs from the default
  WithGroup,   // with the adjacent WithGroup attributes, all of them when any differs from its default
};

// One name of an enumeration value. The first entry of a value is the name written; later entries
// with the same value are other spellings accepted when reading.
struct EnumName {
  const char* Name;
  int Value;
};

struct EnumNames {
  const EnumName* Entries = nullptr;
  int Count = 0;
  // The value named `name`, or `fallback` when no entry has that name.
  int Find(const QByteArray& name, int fallback) const;
  // The name written for `value` (the first entry with it); nullptr when there is none.
  const char* NameOf(int value) const;
};

extern const EnumNames kLineStyleNames;   // fsSolid, fsDash, fsDot (also fsAltDot), ...
extern const EnumNames kHAlignNames;      // haLeft, haCenter, haRight, haBlock
extern const EnumNames kVAlignNames;      // vaTop, vaCenter, vaBottom
extern const EnumNames kShapeNames;       // skRectangle, skRoundRectangle, ...
extern const EnumNames kOrientationNames; // poPortrait, poLandscape
extern const EnumNames kZoomModeNames;    // zmDefault, zmWholePage, zmPageWidth

// Root attributes the writer always writes, with the value it writes when the report keeps none of
// that name. The reader keeps them only when they hold another value, so that reading what was
// written gives the same report.
struct RootDefault {
  const char* Name;
  const char* Value;
};
inline constexpr RootDefault kRootDefaults[] = {{"Version", "4.0"}, {"ScriptLanguage", "PascalScript"}};

// One interpreted attribute of a kind.
struct AttributeSpec {
  const char* Name;       // the attribute as written; for Font and Frame the common prefix
  AttributeType Type;
  WriteWhen Write;
  double Default;         // Number, Integer, Bool (0/1) and Enum; Text defaults to empty, Fill to none
  const EnumNames* Names; // Enum only
  const char* OldName;    // another name the value is read from when `Name` is absent, or nullptr
  void* (*Member)(ReportObject&);  // the member within an object of the table's kind
  int (*GetEnum)(const void* member);        // Enum only
  void (*SetEnum)(void* member, int value);  // Enum only

  void* In(ReportObject& o) const { return Member(o); }
  const void* In(const ReportObject& o) const { return Member(const_cast<ReportObject&>(o)); }
};

// The interpreted attributes of objects of `kind`, in the order the writer writes them.
const std::vector<AttributeSpec>& SchemaFor(ObjectKind kind);

// Whether the member of `attr` holds the same value in `a` and `b` (objects of the table's kind).
bool SameAttribute(const AttributeSpec& attr, const ReportObject& a, const ReportObject& b);
// Whether the member of `attr` holds its default in `o`.
bool HoldsDefault(const AttributeSpec& attr, const ReportObject& o);
// Sets the member of `attr` in `o` to its default. Font and RichData are left as they are (their
// starting point depends on the parent); PictureData is cleared.
void SetDefault(const AttributeSpec& attr, ReportObject& o);

}  // namespace report
