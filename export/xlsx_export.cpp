#include "export/xlsx_export.h"

#include <QDir>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

#include "core/io/file_bytes.h"
#include "core/io/rosterpad_error.h"
#include "export/export_file.h"
#include "export/new_workbook.h"
#include "export/page_cells.h"
#include "export/sheet_rows.h"
#include "report/model/local_path.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/rich_view.h"

namespace report {

namespace {

constexpr double kPxPerMmScreen = 96 / 25.4;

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

lxw_format* CellFormat(lxw_workbook* book, const GridItem& item) {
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
    format_set_font_name(f, memo.Font.Name.toUtf8().constData());
    format_set_font_size(f, memo.Font.Size > 0 ? memo.Font.Size : 9);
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
    switch (memo.VertAlign) {
      case VAlign::Center: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
      case VAlign::Bottom: format_set_align(f, LXW_ALIGN_VERTICAL_BOTTOM); break;
      default: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
    }
    if (memo.WordWrap || item.Text.contains(QLatin1Char('\n'))) format_set_text_wrap(f);
    if (memo.Fill.isValid()) format_set_bg_color(f, Rgb(memo.Fill));
  } else if (object.Kind() == ObjectKind::Rich) {
    const auto& rich = static_cast<const RichView&>(object);
    const RichCharFormat& font = rich.Paragraphs.empty() ? rich.DefaultChar : rich.Paragraphs.front().Char;
    format_set_font_name(f, font.FontName.toUtf8().constData());
    format_set_font_size(f, font.Size > 0 ? font.Size : 9);
    if (font.Bold) format_set_bold(f);
    if (font.Italic) format_set_italic(f);
    format_set_align(f, LXW_ALIGN_LEFT);
    format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
    format_set_text_wrap(f);
  }
  if (frame) {
    if (frame->Typ & Frame::Left) format_set_left(f, BorderStyle(frame->LeftLine));
    if (frame->Typ & Frame::Right) format_set_right(f, BorderStyle(frame->RightLine));
    if (frame->Typ & Frame::Top) format_set_top(f, BorderStyle(frame->TopLine));
    if (frame->Typ & Frame::Bottom) format_set_bottom(f, BorderStyle(frame->BottomLine));
  }
  return f;
}

void WriteSheet(lxw_workbook* book, const PreparedPage& page, int number, const QString& path,
                std::vector<QByteArray>& keep) {
  const QByteArray name = QStringLiteral("第%1页").arg(number).toUtf8();
  lxw_worksheet* sheet = workbook_add_worksheet(book, name.constData());
  if (!sheet) Fail(path, "无法添加工作表");
  const PageGrid grid = BuildGrid(page);
  for (int c = 0; c < grid.Cols(); ++c) {
    const double mm = grid.Xs[static_cast<std::size_t>(c + 1)] - grid.Xs[static_cast<std::size_t>(c)];
    Check(worksheet_set_column_pixels(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                      std::max(1L, std::lround(mm * kPxPerMmScreen)), nullptr),
          path);
  }
  const std::vector<double> heights = SheetRowHeights(grid);  // the page's, raised for lines of text
  for (std::size_t r = 0; r < heights.size(); ++r) {
    Check(worksheet_set_row(sheet, static_cast<lxw_row_t>(r), heights[r], nullptr), path);
  }
  if (!grid.Xs.empty() && !grid.Ys.empty()) {
    worksheet_set_margins(sheet, grid.Xs.front() / 25.4, std::max(0.0, page.PaperWidth - grid.Xs.back()) / 25.4,
                          grid.Ys.front() / 25.4, std::max(0.0, page.PaperHeight - grid.Ys.back()) / 25.4);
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
      Check(worksheet_insert_image_buffer_opt(sheet, r0, c0, reinterpret_cast<const unsigned char*>(keep.back().constData()),
                                              static_cast<size_t>(keep.back().size()), &options),
            path);
    }
  }
}

}  // namespace

void ExportXlsx(const PreparedPages& pages, const QString& path) {
  if (pages.Pages.empty()) Fail(path, "没有可输出的页面");
  QTemporaryFile temp(QDir::tempPath() + QStringLiteral("/rosterpad-XXXXXX.xlsx"));
  if (!temp.open()) Fail(path, temp.errorString().toStdString());
  temp.close();
  lxw_workbook* book = NewWorkbook(temp.fileName());
  if (!book) Fail(path, "无法创建工作簿");
  std::vector<QByteArray> keep;  // bytes the workbook reads when it is closed
  try {
    for (std::size_t i = 0; i < pages.Pages.size(); ++i) {
      WriteSheet(book, pages.Pages[i], static_cast<int>(i) + 1, path, keep);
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
  WriteExportFile(path, QByteArray::fromStdString(bytes));
}

}  // namespace report
