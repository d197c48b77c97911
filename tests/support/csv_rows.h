#pragma once
// Reads back the CSV files the exports write, as RFC 4180 says: fields separated by ",", quoted
// fields may hold "," and doubled quotes, every row ends with CR LF.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace testsupport {

// The rows of `text` (without a byte-order mark); an unterminated quote or a last row without
// CR LF fails the test.
inline std::vector<QStringList> ReadCsvRows(const QString& text) {
  std::vector<QStringList> rows;
  QStringList row;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (quoted) {
      if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
        field += c;
        ++i;
      } else if (c == QLatin1Char('"')) {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == QLatin1Char('"')) {
      quoted = true;
    } else if (c == QLatin1Char(',')) {
      row << field;
      field.clear();
    } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
      row << field;
      field.clear();
      rows.push_back(row);
      row.clear();
      ++i;
    } else {
      field += c;
    }
  }
  EXPECT_FALSE(quoted) << "unterminated quote";
  EXPECT_TRUE(row.isEmpty() && field.isEmpty()) << "the last row ends with CR LF";
  return rows;
}

}  // namespace testsupport
