/*
 * Builds roster workbooks with libxlsxwriter and roster CSV text. ExportRosterXlsx cuts overlong
 * cells on a copy of the sheet and has WriteSheet lay out the single worksheet in a workbook kept
 * in a temporary file. It then reads the finished file back and hands its bytes to
 * WriteExportFile. WriteSheet measures every column first, then writes the header and the rows
 * with three shared formats, and sets up printing last. Every libxlsxwriter error becomes a
 * FileError naming the target path through Check and Fail.
 */
#include "export/roster_export.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>

#include "core/io/rosterpad_error.h"
#include "export/export_file.h"
#include "export/new_workbook.h"

namespace report {

namespace {

constexpr int kMaxColumnWidth = 60;  // characters; longer texts wrap
constexpr uint8_t kPaperA4 = 9;  // the paper number of A4 in a workbook

[[noreturn]] void Fail(const QString& path, const std::string& reason) {
  throw rp::FileError(path.toStdString(), "无法导出花名册 " + path.toStdString() + ": " + reason);
}

void Check(lxw_error error, const QString& path) {
  if (error != LXW_NO_ERROR) Fail(path, lxw_strerror(error));
}

// True for the characters a spreadsheet shows two columns wide: CJK, Hangul, full-width forms.
bool IsWide(ushort u) {
  // Tests one UTF-16 unit; characters outside the basic plane are counted by TextWidth through
  // their surrogates instead.
  return (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3) ||
         (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
         (u >= 0xFFE0 && u <= 0xFFE6);
}

// The width of `text` in spreadsheet characters: its longest line, wide (East Asian) characters
// counting as two.
int TextWidth(const QString& text) {
  int widest = 0, width = 0;
  for (const QChar c : text) {
    if (c == QLatin1Char('\n')) {
      widest = std::max(widest, width);
      width = 0;
    } else if (c != QLatin1Char('\r') && !c.isLowSurrogate()) {
      // A surrogate pair counts as two: the high half adds 2 and the low half is skipped. So
      // "ab\n中文字" measures 6, while "ab" alone measures 2.
      width += IsWide(c.unicode()) || c.isHighSurrogate() ? 2 : 1;
    }
  }
  return std::max(widest, width);
}

bool IsWholeNumber(const QString& text) {
  // Only 0, or one to nine digits without a leading zero, counts: "007" and "1234567890" stay
  // text, so leading zeros survive and every number is exactly representable.
  static const QRegularExpression number(QStringLiteral("^(0|[1-9][0-9]{0,8})$"));
  return number.match(text).hasMatch();
}

lxw_format* CellFormat(lxw_workbook* book, bool bold, bool wrap) {
  // Each call adds a new format to the workbook, so WriteSheet makes three of them per sheet.
  lxw_format* f = workbook_add_format(book);
  format_set_font_name(f, "宋体");
  format_set_font_size(f, 11);
  format_set_border(f, LXW_BORDER_THIN);
  format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
  if (bold) {
    format_set_bold(f);
    format_set_align(f, LXW_ALIGN_CENTER);
  }
  if (wrap) format_set_text_wrap(f);
  return f;
}

void WriteCell(lxw_worksheet* ws, int row, int col, const QString& text, lxw_format* format, const QString& path) {
  const auto r = static_cast<lxw_row_t>(row);
  const auto c = static_cast<lxw_col_t>(col);
  if (IsWholeNumber(text)) {
    Check(worksheet_write_number(ws, r, c, text.toDouble(), format), path);
  } else if (text.isEmpty()) {
    Check(worksheet_write_blank(ws, r, c, format), path);
  } else {
    QString value = text;
    // CR LF becomes LF so that a break shows as a single line break in the cell.
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Check(worksheet_write_string(ws, r, c, value.toUtf8().constData(), format), path);
  }
}

void SetUpPage(lxw_worksheet* ws) {
  worksheet_set_landscape(ws);
  worksheet_set_paper(ws, kPaperA4);
  // Fits all columns to one page wide, with any number of pages down.
  worksheet_fit_to_pages(ws, 1, 0);
  worksheet_repeat_rows(ws, 0, 0);
  worksheet_freeze_panes(ws, 1, 0);
  worksheet_center_horizontally(ws);
  worksheet_set_footer(ws, "&C第 &P 页，共 &N 页");
}

void WriteSheet(lxw_workbook* book, const RosterSheet& sheet, const QString& path) {
  lxw_worksheet* ws = workbook_add_worksheet(book, sheet.Title.toUtf8().constData());
  if (!ws) Fail(path, "无法添加工作表");
  const int columns = static_cast<int>(sheet.Header.size());
  std::vector<int> widths(static_cast<std::size_t>(columns), 0);
  for (int c = 0; c < columns; ++c) widths[c] = TextWidth(sheet.Header[c]);
  const auto isNote = [&sheet](std::size_t r) {
    return std::find(sheet.NoteRows.begin(), sheet.NoteRows.end(), r) != sheet.NoteRows.end();
  };
  for (std::size_t r = 0; r < sheet.Rows.size(); ++r) {
    // Note rows are left out of the measuring so that they never widen a column; they are still
    // written, wrapping, below.
    if (isNote(r)) continue;
    const QStringList& row = sheet.Rows[r];
    for (int c = 0; c < std::min(columns, static_cast<int>(row.size())); ++c) {
      widths[c] = std::max(widths[c], TextWidth(row[c]));
    }
  }
  lxw_format* header = CellFormat(book, true, false);
  lxw_format* plain = CellFormat(book, false, false);
  lxw_format* wrapped = CellFormat(book, false, true);
  for (int c = 0; c < columns; ++c) {
    // Two characters of room: a widest text of 10 gives a width of 12, and one of 70 is capped at
    // 60.
    const double width = std::min(widths[c] + 2, kMaxColumnWidth);
    Check(worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width, nullptr), path);
    WriteCell(ws, 0, c, sheet.Header[c], header, path);
  }
  for (std::size_t r = 0; r < sheet.Rows.size(); ++r) {
    const QStringList& row = sheet.Rows[r];
    for (int c = 0; c < columns; ++c) {
      // Missing cells are written as blanks, so every cell of the row still gets its frame.
      const QString text = c < row.size() ? row[c] : QString();
      const double columnWidth = std::min(widths[c] + 2, kMaxColumnWidth);
      // In a column of width 12, a text of width 11 wraps because 13 > 12, while one of width 10
      // does not. Only capped columns and note rows can hold texts wider than their column.
      const bool wrap = text.contains(QLatin1Char('\n')) || TextWidth(text) + 2 > columnWidth;
      // Rows start at 1 because row 0 holds the header.
      WriteCell(ws, static_cast<int>(r) + 1, c, text, wrap ? wrapped : plain, path);
    }
  }
  SetUpPage(ws);
}

}  // namespace

QStringList ExportRosterXlsx(const RosterSheet& given, const QString& path, const rp::WriteRule& rule) {
  // The cutting is done on a copy, so the caller's sheet is left as it was.
  RosterSheet sheet = given;
  QStringList warnings;
  const QString mark = QString::fromUtf16(kCutCellMark);
  for (QStringList& row : sheet.Rows) {
    for (qsizetype c = 0; c < row.size(); ++c) {
      QString& text = row[c];
      if (text.size() <= kLargestWorkbookCell) continue;
      const qsizetype length = text.size();
      qsizetype keep = kLargestWorkbookCell - mark.size();
      // keep is the limit less the mark's length. If the last kept unit is a high surrogate it
      // goes too, so the cell may end one unit under the limit.
      if (text[keep - 1].isHighSurrogate()) --keep;  // never half a character
      text = text.left(keep) + mark;
      // The row has at least c + 1 cells here, so last() always has a cell to read.
      warnings << row.last() + QStringLiteral(": ") + (c < sheet.Header.size() ? sheet.Header[c] : QString()) +
                      QStringLiteral(" 有 %1 个字符，表格的单元格最多容纳 %2 个，已截断").arg(length).arg(kLargestWorkbookCell);
    }
  }
  // The file is opened and closed only to reserve a name for libxlsxwriter; QTemporaryFile removes
  // it when this function returns or throws.
  QTemporaryFile temp(QDir::tempPath() + QStringLiteral("/rosterpad-XXXXXX.xlsx"));
  if (!temp.open()) Fail(path, temp.errorString().toStdString());
  temp.close();
  lxw_workbook* book = NewWorkbook(temp.fileName());
  if (!book) Fail(path, "无法创建工作簿");
  try {
    WriteSheet(book, sheet, path);
  } catch (...) {
    // The workbook is closed on failure too, so that its memory is released before the error is
    // rethrown.
    workbook_close(book);
    throw;
  }
  Check(workbook_close(book), path);
  QFile made(temp.fileName());
  if (!made.open(QIODevice::ReadOnly)) Fail(path, made.errorString().toStdString());
  const QByteArray bytes = made.readAll();
  // An .xlsx file is a zip archive, which starts with "PK"; anything else means the workbook was
  // not fully written.
  if (!bytes.startsWith("PK")) Fail(path, "工作簿不完整");
  WriteExportFile(path, bytes, rule);
  return warnings;
}

QByteArray RenderRosterCsv(const RosterSheet& sheet, CsvEncoding encoding) {
  QString text;
  auto addRow = [&text](const QStringList& cells) {
    QStringList fields;
    for (const QString& cell : cells) fields << CsvField(cell);
    // Every row, header included, ends in CR LF. A row with fewer cells than the header gets fewer
    // fields.
    text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  };
  addRow(sheet.Header);
  for (const QStringList& row : sheet.Rows) addRow(row);
  return EncodeCsvText(text, encoding);
}

void ExportRosterCsv(const RosterSheet& sheet, const QString& path, CsvEncoding encoding,
                     const rp::WriteRule& rule) {
  ExportFile(path, [&] { return RenderRosterCsv(sheet, encoding); }, rule);
}

}  // namespace report
