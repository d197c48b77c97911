#pragma once
// A PDF file painted with QPainter, written by our own PDF writer: text stays text in the embedded
// subsets of the fonts used (found by pdftotext, copyable), lines and boxes stay vectors, photos keep
// their JPEG bytes. Coordinates are device pixels at `Resolution()` dots per inch, origin top left.
//
//   PdfDocument pdf(QSizeF(210, 297));            // or (size, creator, context): see below
//   QPainter painter(&pdf);
//   ... draw page 1 ...;  pdf.NewPage(QSizeF(210, 297));  ... draw page 2 ...
//   painter.end();
//   QByteArray file = pdf.Finish();

#include <QByteArray>
#include <QPaintDevice>
#include <QSizeF>

#include <memory>

#include "pdf/pdf_file_writer.h"

namespace report {

class PdfPaintEngine;
class RenderContext;
struct PdfBlock;

class PdfDocument : public QPaintDevice {
 public:
  // A document whose first page is `pageSizeMm` (width, height in millimetres). What it lays out,
  // packs and records is taken from and kept in `context` (the PDF part of it), for the files its
  // owner paints after this one; without a context the document uses a fresh one of its own.
  explicit PdfDocument(QSizeF pageSizeMm, const QString& creator = QString());
  PdfDocument(QSizeF pageSizeMm, const QString& creator, RenderContext& context);
  // A document written to `sink` as it is painted: each page goes out when the next one begins,
  // so that what is kept does not grow with the pages drawn (only their object numbers, the
  // fonts' glyphs and the outline); Finish hands the rest to the sink and returns an empty array.
  PdfDocument(QSizeF pageSizeMm, const QString& creator, RenderContext& context, PdfSink sink);
  ~PdfDocument() override;
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  static constexpr int Resolution() { return 1200; }

  // Ends the current page and starts another of `pageSizeMm`; painting goes on on the new page.
  void NewPage(QSizeF pageSizeMm);
  // The pages begun so far; the current one is PageCount() - 1.
  int PageCount() const;

  // The document's title, shown by viewers in place of the file name.
  void SetTitle(const QString& title);
  // The form the document was made of (its path as the maker names it), kept in the file's
  // information beside the producer, so that a later run can tell its own file from a user's.
  void SetSourceForm(const QString& form);
  // How the information of a file of this writer begins, with SetSourceForm(`form`) when `form`
  // is not empty: a file that holds these bytes was made by it (of that form).
  static QByteArray InfoHead(const QString& form);
  // An outline entry (bookmark), after those added before, opening page `pageIndex` (0 for the
  // first), which the document must have by Finish.
  void AddOutlineEntry(const QString& title, int pageIndex);
  // Labels the pages from `firstPageIndex` on `prefix` followed by 1, 2, ... (up to the next such
  // call, which must name a later page).
  void AddPageLabels(int firstPageIndex, const QString& prefix);
  // Drawing kept for other files: what is painted between BeginBlock and EndBlock goes into a block
  // (a form XObject) that EndBlock places at that point and returns; PlaceBlock draws a block recorded
  // before, in this file or another one painted with the same context, the same again. Blocks cannot
  // nest.
  // A block recorded in another file may be placed where that file recorded it: right after the
  // same LastBlock() (see PdfPaintEngine::PlaceBlock); one placed in this file, anywhere again.
  void BeginBlock();
  std::shared_ptr<const PdfBlock> EndBlock();
  void PlaceBlock(const std::shared_ptr<const PdfBlock>& block);
  const std::shared_ptr<const PdfBlock>& LastBlock() const;

  // The whole PDF file. Call it after the painter has ended; it throws rp::RosterpadError when
  // painting never began or a font could not be written.
  QByteArray Finish();

  QPaintEngine* paintEngine() const override;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  std::unique_ptr<RenderContext> ownContext_;  // where no context is given
  std::unique_ptr<PdfPaintEngine> engine_;
  QSizeF pageSizeMm_;
};

}  // namespace report
