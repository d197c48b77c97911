#include "export/csv_export.h"

#include <algorithm>
#include <cmath>

#include "core/io/rosterpad_error.h"
#include "export/export_file.h"
#include "export/page_cells.h"
#include "report/model/gbk_text.h"
#include "report/model/memo_view.h"
#include "report/model/rich_view.h"

namespace report {

namespace {

int FrameSides(const ReportObject& object) {
  if (object.Kind() == ObjectKind::Memo) return static_cast<const MemoView&>(object).Border.Typ;
  if (object.Kind() == ObjectKind::Rich) return static_cast<const RichView&>(object).Border.Typ;
  return 0;
}

bool SameEdge(double a, double b) { return std::abs(a - b) <= kEdgeTolerance; }

// Cells stacked in one box of the form: a cell right below another of the same width, with no
// line drawn between them (neither the upper one's bottom side nor the lower one's top side), is
// part of the upper one's box (the age under the birth date), and its text joins that cell's on
// a line of its own. Cells with a line between them (the rows of a table) stay apart.
std::vector<PageCell> JoinOpenBoxes(std::vector<PageCell> cells) {
  std::stable_sort(cells.begin(), cells.end(),
                   [](const PageCell& a, const PageCell& b) { return a.Rect.top() < b.Rect.top(); });
  std::vector<PageCell> joined;
  std::vector<QRectF> boxes;  // each joined cell's box, grown by the cells joined to it
  std::vector<int> bottoms;   // the frame sides of the lowest cell of each box
  for (PageCell& cell : cells) {
    const int sides = FrameSides(*cell.Object);
    bool taken = false;
    for (std::size_t i = 0; i < joined.size() && !taken; ++i) {
      const QRectF& box = boxes[i];
      if (!SameEdge(box.left(), cell.Rect.left()) || !SameEdge(box.right(), cell.Rect.right()) ||
          !SameEdge(box.bottom(), cell.Rect.top()) || (bottoms[i] & Frame::Bottom) != 0 || (sides & Frame::Top) != 0) {
        continue;
      }
      if (!cell.Text.isEmpty()) {
        joined[i].Text = joined[i].Text.isEmpty() ? cell.Text : joined[i].Text + QStringLiteral("\r\n") + cell.Text;
      }
      boxes[i].setBottom(cell.Rect.bottom());
      bottoms[i] = sides;
      taken = true;
    }
    if (taken) continue;
    boxes.push_back(cell.Rect);
    bottoms.push_back(sides);
    joined.push_back(std::move(cell));
  }
  return joined;
}

}  // namespace

QString CsvField(const QString& text) {
  QString field;
  field.reserve(text.size());
  bool inBreak = false;
  for (const QChar c : text) {
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      if (!inBreak) field += QLatin1Char(' ');
      inBreak = true;
      continue;
    }
    inBreak = false;
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) continue;
    field += c;
  }
  if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"'))) {
    field.replace(QLatin1String("\""), QLatin1String("\"\""));
    field = QLatin1Char('"') + field + QLatin1Char('"');
  }
  return field;
}

QByteArray EncodeCsvText(const QString& text, CsvEncoding encoding) {
  if (encoding == CsvEncoding::Utf8) return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
  const rp::GbkEncoding gbk = EncodeGbk(text);
  if (!gbk.ok()) {
    throw rp::RosterpadError("字符“" + gbk.unencodable.front().character + "”无法以 GBK 编码保存");
  }
  return QByteArray::fromStdString(gbk.gbk);
}

QByteArray RenderCsv(const PreparedPages& pages, CsvEncoding encoding) {
  if (pages.Pages.empty()) throw rp::RosterpadError("没有可输出的页面");
  QString text;
  for (const PreparedPage& page : pages.Pages) {
    for (const auto& row : CellRows(JoinOpenBoxes(TextCells(page)))) {
      QStringList fields;
      for (const PageCell& cell : row) fields << CsvField(cell.Text);
      text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
  }
  return EncodeCsvText(text, encoding);
}

void ExportCsv(const PreparedPages& pages, const QString& path, CsvEncoding encoding, const rp::WriteRule& rule) {
  ExportFile(path, [&] { return RenderCsv(pages, encoding); }, rule);
}

}  // namespace report
