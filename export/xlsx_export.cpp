#include "export/xlsx_export.h"

#include <QDir>
#include <QFontMetricsF>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "core/io/file_bytes.h"
#include "core/io/rosterpad_error.h"
#include "export/export_file.h"
#include "export/line_fit.h"
#include "export/new_workbook.h"
#include "export/page_cells.h"
#include "export/sheet_lines.h"
#include "export/sheet_rows.h"
#include "report/model/local_path.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/rich_view.h"
#include "report/render/page_renderer.h"

namespace report {

namespace {

constexpr double kPxPerMmScreen = 96 / 25.4;
constexpr double kPointsPerPx = 0.75;
// The size (pt) of the workbook's default font: a spreadsheet measures its column widths in digits
// of that font, and the half-width digits of the form's fonts are 7 px wide at this size, the
// digit a spreadsheet assumes for its own default.
constexpr double kDefaultFontPoints = 10.5;
constexpr double kSlackMm = 3;

[[noreturn]] void Fail(const QString& path, const std::string& reason) {
  throw rp::FileError(LocalPath(path), "无法导出电子表格 " + LocalPath(path) + ": " + reason);
}

void Check(lxw_error error, const QString& path) {
  if (error != LXW_NO_ERROR) Fail(path, lxw_strerror(error));
}

uint8_t BorderStyle(const FrameLine& line) {
  if (line.Width >= 2.5) return LXW_BORDER_THICK;
  if (line.Width >= 1.5) return LXW_BORDER_MEDIUM;
  switch (line.Style) {
    case LineStyle::Dash: return LXW_BORDER_DASHED;
    case LineStyle::Dot: return LXW_BORDER_DOTTED;
    case LineStyle::DashDot: return LXW_BORDER_DASH_DOT;
    case LineStyle::DashDotDot: return LXW_BORDER_DASH_DOT_DOT;
    case LineStyle::Double: return LXW_BORDER_DOUBLE;
    default: return LXW_BORDER_THIN;
  }
}

lxw_color_t Rgb(const QColor& color) {
  const QColor c = color.toRgb();
  return static_cast<lxw_color_t>((c.red() << 16) | (c.green() << 8) | c.blue());
}

// The format of `item`'s cells: its font, alignment and frame; a `line` of a lined text never wraps
// (it is a line as the page breaks it) and sits at the top of its cells.
lxw_format* CellFormat(lxw_workbook* book, const GridItem& item, bool line = false) {
  lxw_format* f = workbook_add_format(book);
  const Frame* frame = nullptr;
  switch (item.Object->Kind()) {
    case ObjectKind::Memo: frame = &static_cast<const MemoView&>(*item.Object).Border; break;
    case ObjectKind::Rich: frame = &static_cast<const RichView&>(*item.Object).Border; break;
    case ObjectKind::Picture: frame = &static_cast<const PictureView&>(*item.Object).Border; break;
    default: break;
  }
  const ReportObject& object = *item.TextObject;
  if (object.Kind() == ObjectKind::Memo) {
    const auto& memo = static_cast<const MemoView&>(object);
    format_set_font_name(f, DrawnFamily(memo.Font.Name).toUtf8().constData());
    format_set_font_size(f, DrawnPoints(memo.Font.Name, memo.Font.Size > 0 ? memo.Font.Size : 9));
    if (memo.Font.Bold) format_set_bold(f);
    if (memo.Font.Italic) format_set_italic(f);
    if (memo.Font.Underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (memo.Font.StrikeOut) format_set_font_strikeout(f);
    if (memo.Font.Color.isValid() && memo.Font.Color.toRgb() != QColor(Qt::black)) {
      format_set_font_color(f, Rgb(memo.Font.Color));
    }
    switch (memo.HorzAlign) {
      case HAlign::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
      case HAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
      case HAlign::Block: format_set_align(f, LXW_ALIGN_JUSTIFY); break;
      default: format_set_align(f, LXW_ALIGN_LEFT); break;
    }
    switch (line ? VAlign::Top : memo.VertAlign) {
      case VAlign::Center: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
      case VAlign::Bottom: format_set_align(f, LXW_ALIGN_VERTICAL_BOTTOM); break;
      default: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
    }
    if (!line && (memo.WordWrap || item.Text.contains(QLatin1Char('\n')))) format_set_text_wrap(f);
    if (memo.Fill.isValid()) format_set_bg_color(f, Rgb(memo.Fill));
  } else if (object.Kind() == ObjectKind::Rich) {
    const auto& rich = static_cast<const RichView&>(object);
    const RichCharFormat& font = rich.Paragraphs.empty() ? rich.DefaultChar : rich.Paragraphs.front().Char;
    format_set_font_name(f, DrawnFamily(font.FontName).toUtf8().constData());
    format_set_font_size(f, DrawnPoints(font.FontName, font.Size > 0 ? font.Size : 9));
    if (font.Bold) format_set_bold(f);
    if (font.Italic) format_set_italic(f);
    format_set_align(f, LXW_ALIGN_LEFT);
    format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
    if (!line) format_set_text_wrap(f);
  }
  if (frame) {
    if (frame->Typ & Frame::Left) format_set_left(f, BorderStyle(frame->LeftLine));
    if (frame->Typ & Frame::Right) format_set_right(f, BorderStyle(frame->RightLine));
    if (frame->Typ & Frame::Top) format_set_top(f, BorderStyle(frame->TopLine));
    if (frame->Typ & Frame::Bottom) format_set_bottom(f, BorderStyle(frame->BottomLine));
  }
  return f;
}

const Frame* FrameOf(const ReportObject& object) {
  switch (object.Kind()) {
    case ObjectKind::Memo: return &static_cast<const MemoView&>(object).Border;
    case ObjectKind::Rich: return &static_cast<const RichView&>(object).Border;
    case ObjectKind::Picture: return &static_cast<const PictureView&>(object).Border;
    default: return nullptr;
  }
}

// Writes the cells of `item`, a lined text (`lined`), row by row of its lines: the room above the
// first line, then each line (the dates and the text of a hanging entry in cells of their own),
// the view's frame around them all.
void WriteLines(lxw_workbook* book, lxw_worksheet* sheet, const PageGrid& grid, const GridItem& item,
                const LinedText& lined, const QString& path, std::vector<QByteArray>& keep) {
  const int endCol = std::clamp(NearestEdge(grid.Xs, lined.EndMm), item.Col0, item.Col1);
  std::vector<int> rows;  // the first row of each line
  for (const SheetLine& line : lined.Lines) {
    rows.push_back(
        std::clamp(NearestEdge(grid.Ys, line.TopMm - kCellTextTopPx / kPxPerMmScreen), item.Row0, item.Row1));
  }
  std::map<int, lxw_format*> formats;  // by the sides of the frame a cell has
  const Frame* frame = FrameOf(*item.Object);
  const auto side = [frame](bool on, int typ, const FrameLine& line) {
    return on && frame && (frame->Typ & typ) ? BorderStyle(line) : static_cast<uint8_t>(LXW_BORDER_NONE);
  };
  const auto format = [&](bool left, bool top, bool right, bool bottom) {
    const int key = (left ? 1 : 0) | (top ? 2 : 0) | (right ? 4 : 0) | (bottom ? 8 : 0);
    lxw_format*& f = formats[key];
    if (f) return f;
    f = CellFormat(book, item, true);
    if (frame) {
      format_set_left(f, side(left, Frame::Left, frame->LeftLine));
      format_set_top(f, side(top, Frame::Top, frame->TopLine));
      format_set_right(f, side(right, Frame::Right, frame->RightLine));
      format_set_bottom(f, side(bottom, Frame::Bottom, frame->BottomLine));
    }
    return f;
  };
  const auto put = [&](int r0, int r1, int c0, int c1, const QString& text) {
    if (r1 <= r0 || c1 <= c0) return;
    lxw_format* f = format(c0 == item.Col0, r0 == item.Row0, c1 == item.Col1, r1 == item.Row1);
    keep.push_back(text.toUtf8());
    const char* utf8 = keep.back().constData();
    const auto lr0 = static_cast<lxw_row_t>(r0), lr1 = static_cast<lxw_row_t>(r1 - 1);
    const auto lc0 = static_cast<lxw_col_t>(c0), lc1 = static_cast<lxw_col_t>(c1 - 1);
    if (lr0 != lr1 || lc0 != lc1) {
      Check(worksheet_merge_range(sheet, lr0, lc0, lr1, lc1, utf8, f), path);
    } else if (text.isEmpty()) {
      Check(worksheet_write_blank(sheet, lr0, lc0, f), path);
    } else {
      Check(worksheet_write_string(sheet, lr0, lc0, utf8, f), path);
    }
  };
  // Row bands: above the first line, then one per line down to the next line (the last line down
  // to the view's bottom).
  int row = item.Row0;
  for (std::size_t i = 0; i <= lined.Lines.size(); ++i) {
    const int next = i < lined.Lines.size() ? rows[i] : item.Row1;
    if (next <= row) continue;  // no room above the first line
    if (i == 0) {
      put(row, next, item.Col0, item.Col1, QString());
    } else {
      const SheetLine& line = lined.Lines[i - 1];
      const int startCol = std::clamp(NearestEdge(grid.Xs, line.StartMm), item.Col0, endCol);
      put(row, next, item.Col0, startCol, QString());
      if (line.Whole) {
        put(row, next, startCol, endCol, line.Text);
      } else {
        const int textCol = std::clamp(NearestEdge(grid.Xs, line.TextMm), startCol, endCol);
        put(row, next, startCol, textCol, line.Lead);
        put(row, next, textCol, endCol, line.Text);
      }
      put(row, next, endCol, item.Col1, QString());
    }
    row = next;
  }
}

// The family of the form's first text as the page draws it: the workbook's default font.
QString FormFamily(const PreparedPages& pages) {
  for (const PreparedPage& page : pages.Pages) {
    for (const PreparedView& view : page.Views) {
      if (view.Object->Kind() == ObjectKind::Memo)
        return DrawnFamily(static_cast<const MemoView&>(*view.Object).Font.Name);
    }
  }
  return DrawnFamily(QStringLiteral("宋体"));
}

// The widest digit (px at 96 dpi) of `family` at the default size.
double DigitPx(const QString& family) {
  FontSpec font;
  font.Name = family;
  font.Size = kDefaultFontPoints;
  const QFontMetricsF metrics(MakeFont(font), TextLayoutDevice());
  double widest = 0;
  for (char digit = '0'; digit <= '9'; ++digit)
    widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
  return widest > 0 ? widest : 7;
}

void WriteSheet(lxw_workbook* book, const PreparedPage& page, int number, double digitPx, const QString& path,
                std::vector<QByteArray>& keep) {
  const QByteArray name = QStringLiteral("第%1页").arg(number).toUtf8();
  lxw_worksheet* sheet = workbook_add_worksheet(book, name.constData());
  if (!sheet) Fail(path, "无法添加工作表");
  std::vector<LinedText> lined;
  const PageGrid grid = SheetGrid(page, &lined);
  // Column widths in the default font's digits (a spreadsheet takes a column of w digits as w times
  // its digit wide, and the library writes px / 7 digits), each column's edges rounded from the
  // grid's left so that the rounding does not add up across the sheet.
  for (int c = 0; c < grid.Cols(); ++c) {
    const auto edge = [&](int i) {
      return std::lround((grid.Xs[static_cast<std::size_t>(i)] - grid.Xs.front()) * kPxPerMmScreen * 7 / digitPx);
    };
    Check(worksheet_set_column_pixels(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                      static_cast<uint32_t>(std::max(1L, edge(c + 1) - edge(c))), nullptr),
          path);
  }
  // Row heights in whole pixels (a spreadsheet shows a row of h pt as high as the whole pixels in
  // it), each row's edges rounded from the grid's top so that the rounding does not add up down the
  // sheet.
  const std::vector<double> heights = SheetRowHeights(grid);  // the page's, raised for lines of text
  double totalPt = 0;
  long topPx = 0;
  for (std::size_t r = 0; r < heights.size(); ++r) {
    totalPt += heights[r];
    const long bottomPx = std::lround(totalPt / kPointsPerPx);
    Check(worksheet_set_row(sheet, static_cast<lxw_row_t>(r), static_cast<double>(bottomPx - topPx) * kPointsPerPx,
                            nullptr),
          path);
    topPx = bottomPx;
  }
  if (!grid.Xs.empty() && !grid.Ys.empty()) {
    // The sheet where the page has its views. The room right of and below it is left a little
    // short (kSlackMm), so that a spreadsheet's rounding of widths and heights does not make the
    // sheet a hair too large for its page and shrink it to fit; the room below is what the rows
    // (raised ones too) leave of the paper.
    const double rightMm = std::max(0.0, page.PaperWidth - grid.Xs.back() - kSlackMm);
    const double bottomMm = std::max(0.0, page.PaperHeight - grid.Ys.front() - totalPt * 25.4 / 72 - kSlackMm);
    worksheet_set_margins(sheet, grid.Xs.front() / 25.4, rightMm / 25.4, grid.Ys.front() / 25.4, bottomMm / 25.4);
  }
  if (page.PaperWidth > page.PaperHeight) worksheet_set_landscape(sheet);
  // Printed as the form: its paper, one page per sheet.
  const double shortSide = std::min(page.PaperWidth, page.PaperHeight);
  const double longSide = std::max(page.PaperWidth, page.PaperHeight);
  if (std::abs(shortSide - 210) < 1 && std::abs(longSide - 297) < 1) worksheet_set_paper(sheet, 9);
  if (std::abs(shortSide - 182) < 1 && std::abs(longSide - 257) < 1) worksheet_set_paper(sheet, 13);
  worksheet_fit_to_pages(sheet, 1, 1);
  worksheet_gridlines(sheet, LXW_HIDE_ALL_GRIDLINES);
  for (const GridItem& item : grid.Items) {
    const auto l =
        std::find_if(lined.begin(), lined.end(), [&item](const LinedText& t) { return t.Box == item.Object; });
    if (l != lined.end()) {
      WriteLines(book, sheet, grid, item, *l, path, keep);
      continue;
    }
    lxw_format* format = CellFormat(book, item);
    QString text = item.Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    keep.push_back(text.toUtf8());
    const char* utf8 = keep.back().constData();
    const auto r0 = static_cast<lxw_row_t>(item.Row0), r1 = static_cast<lxw_row_t>(item.Row1 - 1);
    const auto c0 = static_cast<lxw_col_t>(item.Col0), c1 = static_cast<lxw_col_t>(item.Col1 - 1);
    if (r0 != r1 || c0 != c1) {
      Check(worksheet_merge_range(sheet, r0, c0, r1, c1, utf8, format), path);
    } else if (text.isEmpty()) {
      Check(worksheet_write_blank(sheet, r0, c0, format), path);
    } else {
      Check(worksheet_write_string(sheet, r0, c0, utf8, format), path);
    }
    if (item.Object->Kind() == ObjectKind::Picture && !static_cast<const PictureView&>(*item.Object).Image.isNull()) {
      keep.push_back(PictureCellPng(*item.Object, item.Rect, 96));
      lxw_image_options options{};
      options.x_offset = 0;
      options.y_offset = 0;
      options.x_scale = 1;
      options.y_scale = 1;
      Check(worksheet_insert_image_buffer_opt(sheet, r0, c0,
                                              reinterpret_cast<const unsigned char*>(keep.back().constData()),
                                              static_cast<size_t>(keep.back().size()), &options),
            path);
    }
  }
}

}  // namespace

void ExportXlsx(const PreparedPages& pages, const QString& path, const rp::WriteRule& rule) {
  if (pages.Pages.empty()) Fail(path, "没有可输出的页面");
  QTemporaryFile temp(QDir::tempPath() + QStringLiteral("/rosterpad-XXXXXX.xlsx"));
  if (!temp.open()) Fail(path, temp.errorString().toStdString());
  temp.close();
  lxw_workbook* book = NewWorkbook(temp.fileName());
  if (!book) Fail(path, "无法创建工作簿");
  std::vector<QByteArray> keep;  // bytes the workbook reads when it is closed
  // The default font (the first format's, which the library made with the workbook): the form's.
  const QString family = FormFamily(pages);
  keep.push_back(family.toUtf8());
  lxw_format* normal = STAILQ_FIRST(book->formats);
  format_set_font_name(normal, keep.back().constData());
  format_set_font_size(normal, kDefaultFontPoints);
  const double digitPx = DigitPx(family);
  try {
    for (std::size_t i = 0; i < pages.Pages.size(); ++i) {
      WriteSheet(book, pages.Pages[i], static_cast<int>(i) + 1, digitPx, path, keep);
    }
  } catch (...) {
    workbook_close(book);
    throw;
  }
  Check(workbook_close(book), path);
  std::string bytes;
  try {
    bytes = rp::ReadFileBytes(LocalPath(temp.fileName()));
  } catch (const rp::FileError& e) {
    Fail(path, e.what());
  }
  if (bytes.size() < 4 || bytes.compare(0, 2, "PK") != 0) Fail(path, "工作簿不完整");
  WriteExportFile(path, QByteArray::fromStdString(bytes), rule);
}

}  // namespace report
