#pragma once
// Page labels: what a viewer shows as a page's number ("陈思远-1" in place of "37").

#include <QByteArray>
#include <QString>

#include <vector>

namespace report {

// From page `FirstPage` (0 for the first) on, until the next range, the pages are labelled
// `Prefix` followed by 1, 2, 3, ...
struct PdfPageLabel {
  int FirstPage = 0;
  QString Prefix;
};

// The catalog's /PageLabels number tree for `ranges` (in the order of their pages): a dictionary
// with a /Nums array; pages before the first range are numbered 1, 2, ... without a prefix.
QByteArray PageLabelsDictionary(const std::vector<PdfPageLabel>& ranges);

}  // namespace report
