/*
 * Streams one PDF of many forms into an atomic file stream opened by the constructor. The first
 * AddForm that has pages creates the document and its painter, and each later form is appended to
 * them. Finish ends the painter, then the document, then commits the stream. The destructor tears
 * down only the painter and the document, so the stream is left uncommitted.
 */
#include "export/combined_pdf.h"

#include "core/io/atomic_file_writer.h"
#include "core/io/rosterpad_error.h"
#include "export/pdf_page_painter.h"
#include "pdf/pdf_document.h"
#include "report/model/local_path.h"

namespace report {

CombinedPdf::CombinedPdf(const QString& path, const QString& title, RenderContext& context,
                         const rp::WriteRule& rule)
    : path_(path),
      title_(title),
      context_(context),
      stream_(std::make_unique<rp::AtomicFileStream>(LocalPath(path), rp::Durability::Unsynced, rule)) {}

CombinedPdf::~CombinedPdf() {
  painter_.reset();  // ends the painting before the document goes
  pdf_.reset();
}

void CombinedPdf::AddForm(const PreparedPages& pages, const QString& bookmark, const QString& label) {
  if (pages.Pages.empty()) return;
  // stream_ is reset only by Finish, so a null stream means the file was already committed.
  if (!stream_) throw rp::RosterpadError("PDF 已经完成：" + LocalPath(path_));
  if (!pdf_) {
    const PreparedPage& first = pages.Pages.front();
    rp::AtomicFileStream* stream = stream_.get();
    // The whole file takes the paper size of the first form's first page; the lambda keeps the raw
    // stream pointer, which stays valid because stream_ is declared before pdf_ and outlives it.
    pdf_ = std::make_unique<PdfDocument>(
        QSizeF(first.PaperWidth, first.PaperHeight), QStringLiteral("Rosterpad"), context_,
        [stream](const QByteArray& bytes) { stream->Write(bytes.constData(), std::size_t(bytes.size())); });
    pdf_->SetTitle(title_);
    painter_ = std::make_unique<PdfPagePainter>(*pdf_, context_);
  }
  // pages_ still counts the pages drawn before this form, so after 3 pages the bookmark and labels
  // start at page index 3, its first page.
  pdf_->AddOutlineEntry(bookmark, pages_);
  pdf_->AddPageLabels(pages_, label + QLatin1Char('-'));
  for (const PreparedPage& page : pages.Pages) {
    painter_->Draw(page);
    ++pages_;
  }
  ++forms_;
}

void CombinedPdf::Finish() {
  if (!pdf_) throw rp::RosterpadError("没有可输出的页面：" + LocalPath(path_));
  if (!stream_) throw rp::RosterpadError("PDF 已经完成：" + LocalPath(path_));
  painter_->End();
  pdf_->Finish();
  stream_->Commit();
  stream_.reset();
}

}  // namespace report
