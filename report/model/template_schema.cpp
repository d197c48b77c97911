/*
 * Builds the per-kind attribute tables and the enumeration name lists, and compares, tests and
 * resets members through them. Each entry comes from a builder template that checks at compile
 * time that the member has the type its attribute type stores, then records a function that finds
 * the member in an object. SchemaFor builds each table once, on its first call, and hands out
 * references. SameAttribute, HoldsDefault and SetDefault switch on the entry's type and reach the
 * member through that function, so the object passed must be of the table's kind.
 */
#include "report/model/template_schema.h"

#include <iterator>
#include <type_traits>

#include "report/model/line_view.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/report.h"
#include "report/model/report_page.h"
#include "report/model/rich_view.h"
#include "report/model/shape_view.h"

namespace report {

// Linear scan in entry order with exact comparison, so "fssolid" is not found and gives the
// fallback.
int EnumNames::Find(const QByteArray& name, int fallback) const {
  for (int i = 0; i < Count; ++i) {
    if (name == Entries[i].Name) return Entries[i].Value;
  }
  return fallback;
}

// The first entry with the value wins: for LineStyle::Dot this is "fsDot", never "fsAltDot".
const char* EnumNames::NameOf(int value) const {
  for (int i = 0; i < Count; ++i) {
    if (Entries[i].Value == value) return Entries[i].Name;
  }
  return nullptr;
}

namespace {

// fsAltDot is an extra spelling of Dot for reading; it follows fsDot, so NameOf picks fsDot.
const EnumName kLineStyles[] = {{"fsSolid", int(LineStyle::Solid)},     {"fsDash", int(LineStyle::Dash)},
                                {"fsDot", int(LineStyle::Dot)},         {"fsAltDot", int(LineStyle::Dot)},
                                {"fsDashDot", int(LineStyle::DashDot)}, {"fsDashDotDot", int(LineStyle::DashDotDot)},
                                {"fsDouble", int(LineStyle::Double)}};
const EnumName kHAligns[] = {{"haLeft", int(HAlign::Left)},
                             {"haCenter", int(HAlign::Center)},
                             {"haRight", int(HAlign::Right)},
                             {"haBlock", int(HAlign::Block)}};
const EnumName kVAligns[] = {
    {"vaTop", int(VAlign::Top)}, {"vaCenter", int(VAlign::Center)}, {"vaBottom", int(VAlign::Bottom)}};
const EnumName kShapes[] = {{"skRectangle", int(ShapeKind::Rectangle)}, {"skRoundRectangle", int(ShapeKind::RoundRectangle)},
                            {"skEllipse", int(ShapeKind::Ellipse)},     {"skTriangle", int(ShapeKind::Triangle)},
                            {"skDiamond", int(ShapeKind::Diamond)},     {"skDiagonal1", int(ShapeKind::Diagonal1)},
                            {"skDiagonal2", int(ShapeKind::Diagonal2)}};
const EnumName kOrientations[] = {{"poPortrait", int(Orientation::Portrait)}, {"poLandscape", int(Orientation::Landscape)}};
const EnumName kZoomModes[] = {
    {"zmDefault", int(ZoomMode::Default)}, {"zmWholePage", int(ZoomMode::WholePage)}, {"zmPageWidth", int(ZoomMode::PageWidth)}};

// The class that declares a member pointer, and the member's type.
template <class T>
struct MemberTraits;
// Splits a pointer-to-member type T C::* into its class C and its member type T.
template <class C, class T>
struct MemberTraits<T C::*> {
  using Class = C;
  using Type = T;
};

// Turns a member pointer into a plain accessor with one signature, so every entry of every table
// can hold it; the static_cast assumes the object really is of that class.
template <auto M>
void* MemberOf(ReportObject& o) {
  using Class = typename MemberTraits<decltype(M)>::Class;
  return &(static_cast<Class&>(o).*M);
}

// Gives the object itself, for an attribute whose value spans several members.
template <class T>
void* Whole(ReportObject& o) {
  return &static_cast<T&>(o);
}

template <class E>
int GetEnum(const void* member) {
  // Enumerations pass through int, their enumerator value, so the spec needs no knowledge of their
  // type.
  return int(*static_cast<const E*>(member));
}
template <class E>
void SetEnum(void* member, int value) {
  *static_cast<E*>(member) = E(value);
}

template <auto M, class Expected>
constexpr void CheckMember() {
  // A builder used with a member of another type fails to compile, e.g. Number<&MemoView::Text>.
  static_assert(std::is_same_v<typename MemberTraits<decltype(M)>::Type, Expected>, "member of another type");
}

AttributeSpec MakeAttr(const char* name, AttributeType type, WriteWhen write, double def, void* (*member)(ReportObject&)) {
  // Names, OldName, GetEnum and SetEnum start null; only the Text and Enum builders fill any of
  // them.
  return AttributeSpec{name, type, write, def, nullptr, nullptr, member, nullptr, nullptr};
}

template <auto M>
AttributeSpec Text(const char* name, WriteWhen write, const char* oldName = nullptr) {
  CheckMember<M, QString>();
  AttributeSpec s = MakeAttr(name, AttributeType::Text, write, 0, &MemberOf<M>);
  // OldName gives the reader a second attribute name, as MemoTable does with "Memo.Text".
  s.OldName = oldName;
  return s;
}
template <auto M>
AttributeSpec Number(const char* name, double def, WriteWhen write) {
  CheckMember<M, double>();
  return MakeAttr(name, AttributeType::Number, write, def, &MemberOf<M>);
}
template <auto M>
AttributeSpec Integer(const char* name, int def, WriteWhen write) {
  CheckMember<M, int>();
  return MakeAttr(name, AttributeType::Integer, write, def, &MemberOf<M>);
}
template <auto M>
AttributeSpec Bool(const char* name, bool def, WriteWhen write) {
  CheckMember<M, bool>();
  // The default is kept as a double: true becomes 1, false 0.
  return MakeAttr(name, AttributeType::Bool, write, def ? 1 : 0, &MemberOf<M>);
}
template <auto M>
AttributeSpec Enum(const char* name, const EnumNames& names, WriteWhen write) {
  using E = typename MemberTraits<decltype(M)>::Type;
  static_assert(std::is_enum_v<E>, "not an enumeration");
  // The default is 0, the enumerator with value 0, and E is deduced from the member, so GetEnum
  // and SetEnum match its type.
  AttributeSpec s = MakeAttr(name, AttributeType::Enum, write, 0, &MemberOf<M>);
  s.Names = &names;
  s.GetEnum = &GetEnum<E>;
  s.SetEnum = &SetEnum<E>;
  return s;
}
template <auto M>
AttributeSpec Fill() {
  CheckMember<M, QColor>();
  // Fill always uses the name "Color" and is written only when set; its default is the invalid
  // colour that HoldsDefault tests for.
  return MakeAttr("Color", AttributeType::Fill, WriteWhen::NotDefault, 0, &MemberOf<M>);
}
template <auto M>
AttributeSpec Font() {
  CheckMember<M, FontSpec>();
  // Font here and Frame below carry a common prefix rather than a full attribute name, and both
  // are always written.
  return MakeAttr("Font.", AttributeType::Font, WriteWhen::Always, 0, &MemberOf<M>);
}
template <auto M>
AttributeSpec Border() {
  CheckMember<M, Frame>();
  return MakeAttr("Frame.", AttributeType::Frame, WriteWhen::Always, 0, &MemberOf<M>);
}

using Table = std::vector<AttributeSpec>;

// Name, Left, Top, Width, Height, Visible: what every view and band starts with.
Table Geometry() {
  // Visible alone is written only when it differs from its default of true.
  return {Text<&ReportObject::Name>("Name", WriteWhen::Always),
          Number<&ReportObject::Left>("Left", 0, WriteWhen::Always),
          Number<&ReportObject::Top>("Top", 0, WriteWhen::Always),
          Number<&ReportObject::Width>("Width", 0, WriteWhen::Always),
          Number<&ReportObject::Height>("Height", 0, WriteWhen::Always),
          Bool<&ReportObject::Visible>("Visible", true, WriteWhen::NotDefault)};
}

Table Join(Table a, const Table& b) {
  // a is taken by value, so the caller's table is left unchanged.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Table PageTable() {
  constexpr WriteWhen kAlways = WriteWhen::Always;
  // Pages don't use Geometry: their Left, Top, Width and Height come last and are WithGroup, not
  // Always.
  return {Text<&ReportPage::Name>("Name", kAlways),
          Bool<&ReportPage::Visible>("Visible", true, WriteWhen::NotDefault),
          Number<&ReportPage::PaperWidth>("PaperWidth", 210, kAlways),
          Number<&ReportPage::PaperHeight>("PaperHeight", 297, kAlways),
          Integer<&ReportPage::PaperSize>("PaperSize", 9, kAlways),
          Enum<&ReportPage::PageOrientation>("Orientation", kOrientationNames, WriteWhen::NotDefault),
          Number<&ReportPage::LeftMargin>("LeftMargin", 10, kAlways),
          Number<&ReportPage::RightMargin>("RightMargin", 10, kAlways),
          Number<&ReportPage::TopMargin>("TopMargin", 10, kAlways),
          Number<&ReportPage::BottomMargin>("BottomMargin", 10, kAlways),
          // The page's own placement, written only when it has one.
          Number<&ReportPage::Left>("Left", 0, WriteWhen::WithGroup),
          Number<&ReportPage::Top>("Top", 0, WriteWhen::WithGroup),
          Number<&ReportPage::Width>("Width", 0, WriteWhen::WithGroup),
          Number<&ReportPage::Height>("Height", 0, WriteWhen::WithGroup)};
}

Table MemoTable() {
  constexpr WriteWhen kChanged = WriteWhen::NotDefault;
  // Entry order is the write order, so Text, read also from Memo.Text, comes after every
  // formatting attribute.
  return Join(Geometry(), {Font<&MemoView::Font>(),
                           Enum<&MemoView::HorzAlign>("HAlign", kHAlignNames, kChanged),
                           Enum<&MemoView::VertAlign>("VAlign", kVAlignNames, kChanged),
                           Bool<&MemoView::WordWrap>("WordWrap", true, kChanged),
                           Bool<&MemoView::AutoWidth>("AutoWidth", false, kChanged),
                           Number<&MemoView::GapX>("GapX", 2, kChanged),
                           Number<&MemoView::GapY>("GapY", 1, kChanged),
                           Number<&MemoView::LineSpacing>("LineSpacing", 2, kChanged),
                           Number<&MemoView::Rotation>("Rotation", 0, kChanged),
                           Bool<&MemoView::Clipped>("Clipped", true, kChanged),
                           Border<&MemoView::Border>(),
                           Fill<&MemoView::Fill>(),
                           Text<&MemoView::DisplayFormatKind>("DisplayFormat.Kind", kChanged),
                           Text<&MemoView::DisplayFormatStr>("DisplayFormat.FormatStr", kChanged),
                           Text<&MemoView::Text>("Text", WriteWhen::Always, "Memo.Text")});
}

Table PictureTable() {
  // No typed builder exists for picture bytes, so this entry is built directly over ImageData.
  AttributeSpec data = MakeAttr("Picture.PropData", AttributeType::PictureData, WriteWhen::NotDefault, 0,
                            &MemberOf<&PictureView::ImageData>);
  // The three picture flags are written every time, even at their defaults.
  return Join(Geometry(), {Bool<&PictureView::Center>("Center", false, WriteWhen::Always),
                           Bool<&PictureView::KeepAspectRatio>("KeepAspectRatio", true, WriteWhen::Always),
                           Bool<&PictureView::Stretched>("Stretched", true, WriteWhen::Always),
                           Border<&PictureView::Border>(), Fill<&PictureView::Fill>(), data});
}

Table RichTable() {
  // PropData uses Whole because the content spans Paragraphs, DefaultChar and DefaultPara, so the
  // RichData cases receive the whole RichView.
  return Join(Geometry(), {Number<&RichView::GapX>("GapX", 2, WriteWhen::NotDefault),
                           Number<&RichView::GapY>("GapY", 1, WriteWhen::NotDefault),
                           Border<&RichView::Border>(), Fill<&RichView::Fill>(),
                           MakeAttr("PropData", AttributeType::RichData, WriteWhen::Always, 0, &Whole<RichView>)});
}

Table LineTable() {
  return Join(Geometry(),
              {Bool<&LineView::Diagonal>("Diagonal", false, WriteWhen::NotDefault), Border<&LineView::Border>()});
}

Table ShapeTable() {
  // Shape is always written, even for Rectangle.
  return Join(Geometry(), {Enum<&ShapeView::Shape>("Shape", kShapeNames, WriteWhen::Always),
                           Border<&ShapeView::Border>(), Fill<&ShapeView::Fill>()});
}

template <class T>
const T& As(const void* member) {
  return *static_cast<const T*>(member);
}

bool SameRichContent(const RichView& a, const RichView& b) {
  // Only content is compared; GapX, GapY, Border and Fill have their own entries in the rich
  // table.
  return a.Paragraphs == b.Paragraphs && a.DefaultChar == b.DefaultChar && a.DefaultPara == b.DefaultPara;
}

}  // namespace

// Counts come from std::size, so adding a name to a list keeps its count right.
const EnumNames kLineStyleNames{kLineStyles, int(std::size(kLineStyles))};
const EnumNames kHAlignNames{kHAligns, int(std::size(kHAligns))};
const EnumNames kVAlignNames{kVAligns, int(std::size(kVAligns))};
const EnumNames kShapeNames{kShapes, int(std::size(kShapes))};
const EnumNames kOrientationNames{kOrientations, int(std::size(kOrientations))};
const EnumNames kZoomModeNames{kZoomModes, int(std::size(kZoomModes))};

const std::vector<AttributeSpec>& SchemaFor(ObjectKind kind) {
  // Function-local statics: each table is built once, on the first call, and the references stay
  // valid for the program's life.
  static const Table geometry = Geometry();
  static const Table page = PageTable();
  static const Table memo = MemoTable();
  static const Table picture = PictureTable();
  static const Table rich = RichTable();
  static const Table line = LineTable();
  static const Table shape = ShapeTable();
  switch (kind) {
    case ObjectKind::ReportPage:
    case ObjectKind::DialogPage: return page;
    case ObjectKind::Memo: return memo;
    case ObjectKind::Picture: return picture;
    case ObjectKind::Rich: return rich;
    case ObjectKind::Line: return line;
    case ObjectKind::Shape: return shape;
    // The data page, bands and unknown objects get only the geometry entries.
    case ObjectKind::DataPage:
    case ObjectKind::Band:
    case ObjectKind::Unknown: break;
  }
  return geometry;
}

bool SameAttribute(const AttributeSpec& attr, const ReportObject& a, const ReportObject& b) {
  const void* x = attr.In(a);
  const void* y = attr.In(b);
  switch (attr.Type) {
    // Text compares exactly, so names that differ only in case make objects unequal.
    case AttributeType::Text: return As<QString>(x) == As<QString>(y);
    case AttributeType::Number: return As<double>(x) == As<double>(y);
    case AttributeType::Integer: return As<int>(x) == As<int>(y);
    case AttributeType::Bool: return As<bool>(x) == As<bool>(y);
    // Enums compare through their int values, via the functions the Enum builder stored.
    case AttributeType::Enum: return attr.GetEnum(x) == attr.GetEnum(y);
    case AttributeType::Fill: return As<QColor>(x) == As<QColor>(y);
    case AttributeType::Font: return As<FontSpec>(x) == As<FontSpec>(y);
    case AttributeType::Frame: return As<Frame>(x) == As<Frame>(y);
    case AttributeType::PictureData: return As<QByteArray>(x) == As<QByteArray>(y);
    // Here x and y point to the whole RichView objects, not to one member.
    case AttributeType::RichData: return SameRichContent(As<RichView>(x), As<RichView>(y));
  }
  // Reached only for a type value outside the enumerators.
  return false;
}

bool HoldsDefault(const AttributeSpec& attr, const ReportObject& o) {
  const void* x = attr.In(o);
  switch (attr.Type) {
    // Text ignores Default: only the empty string counts as its default.
    case AttributeType::Text: return As<QString>(x).isEmpty();
    case AttributeType::Number: return As<double>(x) == attr.Default;
    // Default is kept as a double; e.g. PaperSize 9 compares against int(9.0).
    case AttributeType::Integer: return As<int>(x) == int(attr.Default);
    case AttributeType::Bool: return As<bool>(x) == (attr.Default != 0);
    case AttributeType::Enum: return attr.GetEnum(x) == int(attr.Default);
    // An invalid colour means no fill, which is Fill's default.
    case AttributeType::Fill: return !As<QColor>(x).isValid();
    // Font and Frame count as default only when every field equals a freshly built value, e.g.
    // Arial 9.75 with charset 1 for a font.
    case AttributeType::Font: return As<FontSpec>(x) == FontSpec();
    case AttributeType::Frame: return As<Frame>(x) == Frame();
    case AttributeType::PictureData: return As<QByteArray>(x).isEmpty();
    // Rich content counts as default when it has no paragraphs, whatever its default formats hold.
    case AttributeType::RichData: return As<RichView>(x).Paragraphs.empty();
  }
  return false;
}

void SetDefault(const AttributeSpec& attr, ReportObject& o) {
  void* x = attr.In(o);
  switch (attr.Type) {
    case AttributeType::Text: *static_cast<QString*>(x) = QString(); break;
    case AttributeType::Number: *static_cast<double*>(x) = attr.Default; break;
    case AttributeType::Integer: *static_cast<int*>(x) = int(attr.Default); break;
    case AttributeType::Bool: *static_cast<bool*>(x) = attr.Default != 0; break;
    case AttributeType::Enum: attr.SetEnum(x, int(attr.Default)); break;
    case AttributeType::Fill: *static_cast<QColor*>(x) = QColor(); break;
    case AttributeType::Frame: *static_cast<Frame*>(x) = Frame(); break;
    // Clear also empties the decoded Image so that bytes and image stay in step; this cast
    // requires a PictureView.
    case AttributeType::PictureData: static_cast<PictureView&>(o).Clear(); break;
    case AttributeType::Font:
    case AttributeType::RichData: break;
  }
}

}  // namespace report
