#pragma once
// The roster (花名册) of many forms: one row per form of a folder, with the person's basic data
// as the front page prints it.

#include <QString>
#include <QStringList>

#include <vector>

#include "core/day_number.h"
#include "core/rmspb_record.h"

namespace report {

// The column titles, in order: 序号, 姓名, 性别, 出生年月, 民族, 籍贯, 入党时间, 参加工作时间,
// 全日制学历, 在职学历, 现任职务, 拟任职务, 拟免职务, 文件.
const QStringList& RosterHeader();

// The cells of one person, 姓名 to 拟免职务 (UTF-8). The birth year-month with the age, the party
// entry and the start of work read as on the front page (FilledYearMonthText, FormatAgeText with
// `today`, PartyEntryText). A date text the front page cannot turn into a year-month stays as it is
// written, and a line naming the column and the text is added to `warnings`.
QStringList RosterPersonCells(const rp::TRmspbRecord& record, rp::DayNumber today, QStringList& warnings);

struct RosterTable {
  std::vector<QStringList> Rows;  // every row has RosterHeader().size() cells
  QStringList Failures;           // "<file>: <reason>" for each form that could not be read
  std::vector<std::size_t> UnreadRows;  // the indexes in Rows of the forms that could not be read
  QStringList Warnings;           // "<file>: <what>" for each date listed as written
};

// The roster of every form under `dir` (ListFormFolder order), numbered from 1, the last cell the
// path relative to `dir` (DisplayPath). A form that cannot be read keeps its row: 姓名 holds
// "无法读取：" and the reason, the other person cells stay empty, and the failure is listed.
// Raises rp::FileError when `dir` is not a folder that can be listed.
RosterTable BuildRosterTable(const QString& dir, rp::DayNumber today);

}  // namespace report
