#pragma once
// The outline (bookmarks) of a PDF file: one level of entries, each opening a page.

#include <QString>

#include <vector>

namespace report {

class PdfFileWriter;

struct PdfOutlineEntry {
  QString Title;
  int PageIndex = 0;  // 0 for the first page
};

// Writes the outline of `entries`, in their order, each opening its page (`pageObjects` holds the
// pages' object numbers by index) at the top, and returns the outline's object number for the
// catalog's /Outlines; 0, writing nothing, when there are no entries. Raises rp::RosterpadError for
// an entry whose page the file does not have.
int WriteOutline(PdfFileWriter& writer, const std::vector<PdfOutlineEntry>& entries,
                 const std::vector<int>& pageObjects);

}  // namespace report
