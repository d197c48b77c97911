#include "pdf/pdf_page_labels.h"

#include "pdf/pdf_file_writer.h"

namespace report {

QByteArray PageLabelsDictionary(const std::vector<PdfPageLabel>& ranges) {
  QByteArray nums;
  if (ranges.empty() || ranges.front().FirstPage > 0) nums.append("0 << /S /D >> ");
  int last = -1;
  for (const PdfPageLabel& range : ranges) {
    if (range.FirstPage <= last) continue;  // a number tree's keys go up; a range of no pages is left out
    last = range.FirstPage;
    nums.append(QByteArray::number(range.FirstPage) + " << /S /D");
    if (!range.Prefix.isEmpty()) nums.append(" /P " + PdfTextString(range.Prefix));
    nums.append(" >> ");
  }
  return "<< /Nums [" + nums.trimmed() + "] >>";
}

}  // namespace report
