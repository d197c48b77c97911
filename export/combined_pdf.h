#pragma once
// One PDF file of many forms, as a round of forms is printed: each form's pages in turn, an outline
// entry (bookmark) per form opening its first page, its pages labelled with its name, the file's
// title. The fonts are subset once for the whole file, and each page is written out as it is drawn,
// so the memory does not grow with the number of forms. The file is written through the atomic
// writer: nothing is at the path until Finish, and a failure leaves what was there before.

#include <QString>

#include <memory>

#include "core/io/atomic_file_writer.h"

#include "report/render/prepared_pages.h"


namespace report {

class PdfDocument;
class PdfPagePainter;
class RenderContext;

class CombinedPdf {
 public:
  // A file for `path` (a path as the command line holds it) titled `title`; the temporary file is
  // made now: raises rp::FileError naming `path` when it cannot be.
  // `rule`: what it may do to a file or link at `path` (checked now, and again as the finished
  // file takes its name).
  CombinedPdf(const QString& path, const QString& title, RenderContext& context,
              const rp::WriteRule& rule = rp::WriteRule());
  ~CombinedPdf();  // without Finish: removes the temporary file, leaves `path` as it was
  CombinedPdf(const CombinedPdf&) = delete;
  CombinedPdf& operator=(const CombinedPdf&) = delete;

  // Appends the pages of one form, with an outline entry `bookmark` opening its first page and
  // its pages labelled `label` followed by "-1", "-2", ... A form without pages adds nothing.
  // Raises rp::RosterpadError (rp::FileError for the file) when the pages cannot be written;
  // the file is then not finished.
  void AddForm(const PreparedPages& pages, const QString& bookmark, const QString& label);

  int Forms() const { return forms_; }
  int Pages() const { return pages_; }

  // Ends the file and puts it at the path. Raises rp::RosterpadError when no form was added, and
  // rp::FileError naming the path when it cannot be written.
  void Finish();

 private:
  QString path_, title_;
  RenderContext& context_;
  std::unique_ptr<rp::AtomicFileStream> stream_;  // before the document, which writes into it
  std::unique_ptr<PdfDocument> pdf_;
  std::unique_ptr<PdfPagePainter> painter_;
  int forms_ = 0;
  int pages_ = 0;  // drawn
};

}  // namespace report
