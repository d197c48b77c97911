#pragma once
// The paint engine behind PdfDocument. Shapes are written in device pixels (the painter's transform
// applied here), text as glyph codes of embedded font subsets, images as image objects shared by
// every page that draws them.

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QSizeF>
#include <QTransform>

#include <memory>
#include <vector>

#include "pdf/pdf_file_writer.h"
#include "pdf/pdf_fonts.h"
#include "pdf/pdf_outline.h"
#include "pdf/pdf_page_labels.h"
#include "report/render/jpeg_passthrough.h"

namespace report {

class PdfDrawingCache;
class PdfFileWriter;
struct PdfBlock;
struct LaidOutItem;
struct LaidOutRun;

class PdfPaintEngine : public QPaintEngine, public JpegPassThrough {
 public:
  // `cache` (kept by the document's owner) serves this file and is kept from it for the next.
  // Each page is written out when it ends: into the file kept in memory, or, with a `sink`, to
  // the sink, so that only the pages' object numbers are kept (see PdfFileWriter).
  PdfPaintEngine(QSizeF firstPageMm, const QString& creator, PdfDrawingCache& cache, PdfSink sink = PdfSink());
  ~PdfPaintEngine() override;

  QSizeF PageSizeMm() const { return pageMm_; }
  void NewPage(QSizeF pageSizeMm);
  // The pages begun so far.
  int PageCount() const { return static_cast<int>(pageObjects_.size()); }
  // The document's title (the Info dictionary's /Title, shown by viewers in place of the file name).
  void SetTitle(const QString& title) { title_ = title; }
  // The form the document was made of, in the Info dictionary right after /Producer.
  void SetSourceForm(const QString& form) { sourceForm_ = form; }
  // The start of the Info dictionary: "<< /Producer (...)", then the source form's entry when given.
  static QByteArray InfoHead(const QString& sourceForm);
  // An entry of the outline (bookmarks), after those added before, that opens page `pageIndex`
  // (0 for the first page), which must exist by Finish.
  void AddOutlineEntry(const QString& title, int pageIndex) { outline_.push_back({title, pageIndex}); }
  // The pages from `firstPageIndex` on are labelled `prefix` followed by 1, 2, ... (until the next
  // labels); called in the order of the pages.
  void AddPageLabels(int firstPageIndex, const QString& prefix) { labels_.push_back({firstPageIndex, prefix}); }
  // The rest of the file: the resources, fonts, blocks, outline, catalog and trailer. Returns the
  // file, or, with a sink, hands it there and returns an empty array.
  QByteArray Finish();

  // Records what is drawn from here to EndBlock into a block of its own (its own content, fonts and
  // states) rather than the page.
  void BeginBlock();
  // Ends the recording, places the block where it was drawn and returns it, to be placed again in this
  // file or (when Reusable) in others.
  std::shared_ptr<const PdfBlock> EndBlock();
  // Draws `block` at this point of the page: one placed in this file before, or one recorded (in
  // this or another file) right after LastBlock(), so that the file's block fonts grow exactly as
  // if it had recorded the block itself.
  void PlaceBlock(const std::shared_ptr<const PdfBlock>& block);
  // The block recorded or placed last that was new to this file; null before the first.
  const std::shared_ptr<const PdfBlock>& LastBlock() const { return lastBlock_; }

  // Draws the JPEG file `jpeg` into `target` (logical coordinates) as it is, without decoding and
  // encoding it again. Returns false, drawing nothing, when the bytes are not a JPEG with one or three
  // colour components; the caller then draws the decoded image.
  bool DrawJpeg(const QRectF& target, const QByteArray& jpeg) override;

  bool begin(QPaintDevice* device) override;
  bool end() override;
  void updateState(const QPaintEngineState& state) override;
  void drawPath(const QPainterPath& path) override;
  void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
  void drawRects(const QRectF* rects, int rectCount) override;
  void drawLines(const QLineF* lines, int lineCount) override;
  void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
  void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                 Qt::ImageConversionFlags flags) override;
  void drawTextItem(const QPointF& p, const QTextItem& textItem) override;
  Type type() const override { return QPaintEngine::User; }

 private:
  void StartPage();
  void EndPage();  // writes the page out
  void OpenClip();   // starts a clip segment with the current clips
  void CloseClip();  // ends it; the graphics state is back to the page's
  void SetFillColor(const QColor& color);
  void SetStrokeColor(const QColor& color);
  void SetAlpha(double fill, double stroke);
  // Sets stroke colour, width, dash, cap and join for the current pen; false when nothing is stroked.
  bool UsePen();
  bool UseBrush();
  void AppendPath(const QPainterPath& devicePath);
  void PaintPath(const QPainterPath& devicePath, bool stroke, bool fill, bool evenOdd);
  void PlaceImage(const QRectF& target, int imageObject);
  int ImageObject(const QImage& image);
  // A font of one of the file's font sets: the pages' or the blocks'.
  struct SetFont {
    PdfFonts* Set;
    int Font;  // in Set, or -1 when the face cannot be embedded
  };
  // Glyphs in one font, as the content stream shows them.
  struct ShownRun {
    SetFont Font;
    double Size;                     // pixel size, logical units
    double Slant;                    // synthesized italic
    int Render;                      // text render mode: 0 fill, 2 fill and stroke (bold), 3 invisible
    std::vector<uint16_t> Codes;
    std::vector<double> Advances;    // ems, as the font's width table gives them
    std::vector<QPointF> Positions;  // from the item's origin
    // Its glyphs follow the previous run's in one laid-out run, in another font set: shown from
    // where that run's text ended, as one run would be, not from a text matrix of its own.
    bool Continues = false;
  };
  // Where the last glyphs shown in a text object ended, for a run that continues them.
  struct TextCursor {
    bool Valid = false;
    double Y = 0;          // line of the glyphs, from the item's origin
    double ExpectedX = 0;  // where the next glyph would stand without adjustment
    double Size = 0;
    double Slant = 0;
  };
  // The fonts a run of text may be shown in: the pages' (or the block's being recorded), and the
  // file's block font set's for page text where that set has the face (Font -1 otherwise).
  struct RunFonts {
    SetFont Own;
    SetFont Shared;
  };
  RunFonts FontsForRun(const LaidOutRun& run);
  // The runs of `item` in embedded fonts, recording each code's text; `exact` turns false when some
  // code already stands for other text. Glyphs the shared set already holds with the same text are
  // shown in it (captions and values share many characters), the others in the run's own font.
  std::vector<ShownRun> EmbeddedRuns(const LaidOutItem& item, const std::vector<RunFonts>& fonts,
                                     const QFont& requested, bool& exact);
  // The runs of `item` as invisible text in the text-layer font, advancing as the drawn glyphs do.
  std::vector<ShownRun> TextLayerRuns(const LaidOutItem& item);
  // Shows `run` with the item's origin at `p` (logical coordinates).
  void ShowRun(const ShownRun& run, const QPointF& p, TextCursor& cursor);

  QByteArray& Out();
  QByteArray Num(double v, int decimals = 2) const;

  PdfDrawingCache& cache_;
  QString creator_;
  QSizeF pageMm_;
  QByteArray content_;             // the content stream of the page being drawn
  bool pageOpen_ = false;
  std::vector<int> pageObjects_;   // by page
  QString title_;
  QString sourceForm_;
  std::vector<PdfOutlineEntry> outline_;
  std::vector<PdfPageLabel> labels_;

  std::unique_ptr<PdfFileWriter> writer_;
  int catalog_, pageTree_, info_, resources_;  // reserved first
  PdfFonts pageFonts_;
  QHash<QByteArray, QByteArray> pageAlphaStates_;  // "ca CA" -> resource name
  // Where text and transparency go: the pages' resources, or the block being recorded.
  PdfFonts* fonts_ = &pageFonts_;
  QHash<QByteArray, QByteArray>* alphaStates_ = &pageAlphaStates_;
  std::shared_ptr<PdfBlock> recording_;  // the block being recorded, if any
  // The file's block font set as its blocks so far left it: the set of the last block new to the
  // file. Each block records into a copy of the set before it, so a block's set, kept with it, is
  // what a file that places the same blocks in the same order holds, whatever was drawn before.
  std::shared_ptr<PdfFonts> blockFonts_;
  std::shared_ptr<const PdfBlock> lastBlock_;
  bool pageUsesBlockFonts_ = false;  // page text shows glyphs of the block font set
  std::vector<std::shared_ptr<const PdfBlock>> blocks_;  // placed in this file; resource "Bk<index + 1>"
  QHash<qint64, int> images_;           // QImage::cacheKey() -> image object
  QHash<QByteArray, int> jpegs_;        // SHA-256 of the JPEG bytes -> image object
  QByteArray imageResources_;           // entries of /XObject

  // What the painter asked for.
  QTransform matrix_;
  QPen pen_;
  QBrush brush_;
  double opacity_ = 1;
  bool clipEnabled_ = false;
  std::vector<QPainterPath> clips_;  // device coordinates, intersected

  // What the current clip segment has in effect (reset by CloseClip).
  bool clipOpen_ = false;
  QColor fillColor_, strokeColor_;
  double fillAlpha_ = 1, strokeAlpha_ = 1;
  QByteArray lineState_;
};

}  // namespace report
