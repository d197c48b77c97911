#include "export/csv_export.h"

#include "core/io/rosterpad_error.h"
#include "export/export_file.h"
#include "export/page_cells.h"
#include "report/model/gbk_text.h"

namespace report {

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
    for (const auto& row : CellRows(TextCells(page))) {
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
