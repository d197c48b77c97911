#pragma once
// Field access shared by the parts of the designer's property panel: the frame and fill of a view
// of any kind, frame sides in the panel's order, font sizes as whole pixel heights, memo and rich
// text as the text field shows them, and the paper sizes on offer.

#include <QColor>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/rich_view.h"
#include "report/model/shape_view.h"

namespace ui {
namespace property_fields {

inline constexpr double kTwipsPerMm = 1440 / 25.4;

inline report::Frame* FrameOf(report::ReportObject& o) {
  switch (o.Kind()) {
    case report::ObjectKind::Memo: return &static_cast<report::MemoView&>(o).Border;
    case report::ObjectKind::Picture: return &static_cast<report::PictureView&>(o).Border;
    case report::ObjectKind::Rich: return &static_cast<report::RichView&>(o).Border;
    case report::ObjectKind::Shape: return &static_cast<report::ShapeView&>(o).Border;
    default: return nullptr;
  }
}

inline QColor* FillOf(report::ReportObject& o) {
  switch (o.Kind()) {
    case report::ObjectKind::Memo: return &static_cast<report::MemoView&>(o).Fill;
    case report::ObjectKind::Picture: return &static_cast<report::PictureView&>(o).Fill;
    case report::ObjectKind::Rich: return &static_cast<report::RichView&>(o).Fill;
    case report::ObjectKind::Shape: return &static_cast<report::ShapeView&>(o).Fill;
    default: return nullptr;
  }
}

// Frame sides in the panel's order: left, top, right, bottom.
inline constexpr int kSideBits[4] = {report::Frame::Left, report::Frame::Top, report::Frame::Right, report::Frame::Bottom};
inline report::FrameLine& SideLine(report::Frame& f, int side) {
  switch (side) {
    case 0: return f.LeftLine;
    case 1: return f.TopLine;
    case 2: return f.RightLine;
    default: return f.BottomLine;
  }
}

// Memo text as the editor shows it (LF) and as the report keeps it (CR LF).
inline QString ShownText(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}
inline QString StoredText(QString text) {
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return text;
}

inline QString RichPlainText(const report::RichView& rich) {
  QStringList lines;
  for (const auto& p : rich.Paragraphs) lines << p.Text;
  return lines.join(QLatin1Char('\n'));
}

struct PaperEntry {
  const char* label;
  int size;
  double width, height;  // portrait
};
inline constexpr PaperEntry kPapers[] = {
    {"A4 (210 × 297 毫米)", 9, 210, 297},
    {"B5 (182 × 257 毫米)", 13, 182, 257},
    {"自定义", 256, 0, 0},
};

}  // namespace property_fields
}  // namespace ui
