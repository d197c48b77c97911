#include "form/roster/roster_table.h"

#include <exception>
#include <string>

#include "core/formatting.h"
#include "core/io/printable_text.h"
#include "core/lrm_file.h"
#include "core/lrm_form_check.h"
#include "core/io/rosterpad_error.h"
#include "form/roster/form_folder.h"
#include "form/fill/front_page_fillers.h"
#include "form/fill/year_month_field.h"
#include "report/model/gbk_text.h"
#include "report/model/local_path.h"

namespace report {

namespace {

// Record fields are GBK bytes; every cell goes through this to become a QString.
QString Text(const std::string& gbk) { return FromGbk(gbk); }

// The message as one line: its line breaks become ": ".
QString OneLine(const QString& text) {
  QString line = text;
  // "\r\n" is replaced before '\n' so that a Windows line break becomes one ": " rather than two;
  // for example "a\r\nb" gives "a: b".
  line.replace(QStringLiteral("\r\n"), QStringLiteral(": ")).replace(QLatin1Char('\n'), QStringLiteral(": "));
  return line;
}

// `format(raw)` as text, or `raw` as written (with a warning, where it is shown as every message
// shows a text from a file) when it is not a year-month.
template <typename Format>
QString DateCell(const char* column, const std::string& raw, Format format, QStringList& warnings) {
  try {
    // `format` is only called here, inside the try, so a ConversionError from the front-page
    // formatter lands in the catch.
    return Text(format());
  } catch (const rp::ConversionError&) {
    // The raw value is shown through rp::PrintableText, so bytes that are not text appear as \xNN
    // in the warning, while the cell itself keeps the GBK-decoded text.
    warnings << QStringLiteral("%1 “%2” 不是年月，按原样列出")
                    .arg(QString::fromUtf8(column), QString::fromStdString(rp::PrintableText(raw)));
    return Text(raw);
  }
}

}  // namespace

const QStringList& RosterHeader() {
  static const QStringList header = {
      QStringLiteral("序号"),     QStringLiteral("姓名"),       QStringLiteral("性别"),
      QStringLiteral("出生年月"), QStringLiteral("民族"),       QStringLiteral("籍贯"),
      QStringLiteral("入党时间"), QStringLiteral("参加工作时间"), QStringLiteral("全日制学历"),
      QStringLiteral("在职学历"), QStringLiteral("现任职务"),   QStringLiteral("拟任职务"),
      QStringLiteral("拟免职务"), QStringLiteral("文件")};
  return header;
}

QStringList RosterPersonCells(const rp::TRmspbRecord& r, rp::DayNumber today, QStringList& warnings) {
  const QString birth =
      DateCell("出生年月", r.Csny, [&] { return FilledYearMonthText(YearMonthField::Birth, r.Csny); }, warnings);
  return {Text(r.Name),
          Text(r.XB),
          birth + Text(FormatAgeText(r.Csny, today)),
          Text(r.MZ),
          Text(r.JG),
          DateCell("入党时间", r.RDSJ, [&] { return PartyEntryText(r); }, warnings),
          DateCell("参加工作时间", r.GZSJ, [&] { return FilledYearMonthText(YearMonthField::WorkStart, r.GZSJ); },
                   warnings),
          Text(r.QRZXL),
          Text(r.ZZXL),
          Text(r.XRZW),
          Text(r.NRZW),
          Text(r.NMZW)};
}

RosterTable BuildRosterTable(const QString& dir, rp::DayNumber today) {
  RosterTable table;
  const FormFolderListing listing = ListFormFolder(LocalPath(dir));
  for (std::size_t i = 0; i < listing.Forms.size(); ++i) {
    const FormFile& form = listing.Forms[i];
    const QString file = DisplayPath(form.Relative);
    QStringList cells;
    try {
      // A listing failure is thrown here so it takes the same path as a read failure: one row, one
      // Failures line, one UnreadRows entry.
      if (!form.Failure.empty()) throw rp::RosterpadError(form.Failure);
      rp::LrmFormCheck check;  // what is not a form is a failure; fields that are not GBK a warning
      const rp::TRmspbRecord record = rp::ReadLrmForm(form.Path, &check);
      QStringList warnings;
      // The non-GBK warning goes in before the date warnings, so per form it is listed first.
      if (!check.nonGbkFields.empty()) warnings << QString::fromStdString(check.NonGbkWarning(std::string()));
      cells = RosterPersonCells(record, today, warnings);
      // Warnings are only added once all cells are built. If anything throws before this line, the
      // form's warnings are dropped and only the failure is listed.
      for (const QString& w : warnings) table.Warnings << file + QStringLiteral(": ") + w;
    } catch (const std::exception& e) {
      const QString reason = OneLine(QString::fromUtf8(e.what()));
      // RosterHeader has 14 columns; 序号 and 文件 are added below, so 14 − 2 = 12 empty person cells
      // are made, with the reason put in the first (姓名).
      cells = QStringList(RosterHeader().size() - 2, QString());
      cells[0] = QStringLiteral("无法读取：") + reason;
      table.Failures << file + QStringLiteral(": ") + reason;
      // The index is taken before the row is pushed at the end of the loop, so it equals the
      // position this row will get in Rows.
      table.UnreadRows.push_back(table.Rows.size());
    }
    // Rows are numbered from the listing index (i + 1), so unreadable forms keep their number in
    // sequence.
    cells.prepend(QString::number(static_cast<int>(i) + 1));
    cells.append(file);
    table.Rows.push_back(cells);
  }
  return table;
}

}  // namespace report
