/*
 * Writes a one-level PDF outline. Every object number is reserved first, so each item can name its
 * previous and next siblings before they are written. Items are written in order as a doubly
 * linked list under the root, and the root is written last with its first item, last item and
 * count.
 */
#include "pdf/pdf_outline.h"

#include "core/io/rosterpad_error.h"
#include "pdf/pdf_file_writer.h"

namespace report {

int WriteOutline(PdfFileWriter& writer, const std::vector<PdfOutlineEntry>& entries,
                 const std::vector<int>& pageObjects) {
  if (entries.empty()) return 0;
  const int root = writer.Reserve();
  std::vector<int> items;
  for (std::size_t i = 0; i < entries.size(); ++i) items.push_back(writer.Reserve());
  const auto ref = [](int object) { return QByteArray::number(object) + " 0 R"; };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PdfOutlineEntry& entry = entries[i];
    // Each entry is checked as it is reached, so items before a bad entry have already been
    // written when the error is thrown.
    if (entry.PageIndex < 0 || entry.PageIndex >= static_cast<int>(pageObjects.size())) {
      throw rp::RosterpadError("PDF 书签“" + entry.Title.toStdString() + "”指向不存在的第 " +
                               std::to_string(entry.PageIndex + 1) + " 页");
    }
    QByteArray item = "<< /Title " + PdfTextString(entry.Title) + " /Parent " + ref(root);
    if (i > 0) item.append(" /Prev " + ref(items[i - 1]));
    if (i + 1 < items.size()) item.append(" /Next " + ref(items[i + 1]));
    item.append(" /Dest [" + ref(pageObjects[std::size_t(entry.PageIndex)]) + " /XYZ null null null] >>");
    writer.WriteObject(items[i], item);
  }
  writer.WriteObject(root, "<< /Type /Outlines /First " + ref(items.front()) + " /Last " + ref(items.back()) +
                               " /Count " + QByteArray::number(qsizetype(items.size())) + " >>");
  return root;
}

}  // namespace report
