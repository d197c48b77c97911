#pragma once
// The base of every object of a report: pages, bands and views. Objects are plain values held in a
// tree; each owns its children. Geometry is in pixels at 96 dpi (1 mm = 3.77953 px), relative to
// the parent: a view to its band or page, a band to the printable area of its page.

#include <QColor>
#include <QString>

#include <memory>
#include <vector>

namespace report {

enum class ObjectKind { DataPage, ReportPage, DialogPage, Band, Memo, Picture, Rich, Line, Shape, Unknown };

// A short English word for the kind ("memo", "picture", ...), as the template tool prints it.
const char* KindName(ObjectKind kind);

constexpr double kPxPerMm = 96.0 / 25.4;
inline double PxToMm(double px) { return px / kPxPerMm; }
inline double MmToPx(double mm) { return mm * kPxPerMm; }

enum class LineStyle { Solid, Dash, Dot, DashDot, DashDotDot, Double };

struct FrameLine {
  double Width = 1;  // px
  QColor Color = Qt::black;
  LineStyle Style = LineStyle::Solid;
  bool operator==(const FrameLine& o) const { return Width == o.Width && Color == o.Color && Style == o.Style; }
};

// Frame of a view: which sides are drawn (`Typ` bits) and each side's line.
struct Frame {
  enum : int { Left = 1, Right = 2, Top = 4, Bottom = 8, All = 15 };
  int Typ = 0;
  FrameLine LeftLine, TopLine, RightLine, BottomLine;
  // Sets width, colour and style of all four sides.
  void SetAll(const FrameLine& line) { LeftLine = TopLine = RightLine = BottomLine = line; }
  bool operator==(const Frame& o) const {
    return Typ == o.Typ && LeftLine == o.LeftLine && TopLine == o.TopLine && RightLine == o.RightLine &&
           BottomLine == o.BottomLine;
  }
};

// A font as the templates describe it. Size is in points (fractional when read from a pixel height).
struct FontSpec {
  QString Name = QStringLiteral("Arial");
  double Size = 9.75;  // the default -13 px
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  QColor Color = Qt::black;
  int Charset = 1;
  bool operator==(const FontSpec& o) const {
    return Name == o.Name && Size == o.Size && Bold == o.Bold && Italic == o.Italic && Underline == o.Underline &&
           StrikeOut == o.StrikeOut && Color == o.Color && Charset == o.Charset;
  }
};

// A template attribute the engine does not interpret, kept as it was read so that writing the
// template gives it back unchanged.
struct RawAttribute {
  QString Name;
  QString Value;
  bool operator==(const RawAttribute& o) const { return Name == o.Name && Value == o.Value; }
  bool operator!=(const RawAttribute& o) const { return !(*this == o); }
};

class ReportObject {
 public:
  explicit ReportObject(ObjectKind kind, QString className) : ClassName(std::move(className)), kind_(kind) {}
  virtual ~ReportObject() = default;
  ReportObject& operator=(const ReportObject&) = delete;

  ObjectKind Kind() const { return kind_; }
  bool IsView() const { return kind_ >= ObjectKind::Memo; }

  QString ClassName;  // element name in the template, e.g. "TfrxMemoView"
  QString Name;
  double Left = 0, Top = 0, Width = 0, Height = 0;  // px at 96 dpi, relative to the parent
  bool Visible = true;
  std::vector<std::unique_ptr<ReportObject>> Children;  // owned
  // The attributes of its template element that the engine does not interpret, in file order.
  std::vector<RawAttribute> RawAttributes;

  // A deep copy of this object and everything it holds.
  virtual std::unique_ptr<ReportObject> Clone() const = 0;
  // Whether this object and everything it holds equal `other`: kind, class, every attribute of the
  // template schema of its kind, the raw attributes, and the children in order.
  bool Equals(const ReportObject& other) const;

  // Takes ownership of `child`, appends it, and returns it.
  template <class T>
  T* Add(std::unique_ptr<T> child) {
    T* raw = child.get();
    Children.push_back(std::move(child));
    return raw;
  }

  // Depth first, each object before its children, names compared without regard to ASCII case;
  // this object itself is tried first. Nothing found gives nullptr.
  ReportObject* FindObject(const QString& name);
  const ReportObject* FindObject(const QString& name) const;

 protected:
  ReportObject(const ReportObject& other);

 private:
  ObjectKind kind_;
};

// Whether two object names are equal with ASCII letters compared without regard to case.
bool SameNameAscii(const QString& a, const QString& b);

// The object as the derived type T. Raises rp::RosterpadError "Invalid class typecast" when it is of
// another kind.
template <class T>
T& ObjectCast(ReportObject& object);
template <class T>
const T& ObjectCast(const ReportObject& object);

[[noreturn]] void ThrowInvalidTypecast();

template <class T>
T& ObjectCast(ReportObject& object) {
  if (object.Kind() != T::kKind) ThrowInvalidTypecast();
  return static_cast<T&>(object);
}
template <class T>
const T& ObjectCast(const ReportObject& object) {
  if (object.Kind() != T::kKind) ThrowInvalidTypecast();
  return static_cast<const T&>(object);
}

// Helper for the derived classes: Clone by the copy constructor.
#define REPORT_OBJECT_CLONE(Type)                                                               \
  std::unique_ptr<ReportObject> Clone() const override { return std::unique_ptr<Type>(new Type(*this)); }

}  // namespace report
