#pragma once
// Laying out the content of a RichView with QTextDocument at 96 dpi: for drawing it, and for
// counting the lines it takes in a box of a given width.

#include <QHashFunctions>
#include <QString>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QTextDocument;

namespace report {

class RichView;
struct RichParagraph;
struct RichCharFormat;

// A document holding the paragraphs of `view` with their fonts and indents (first line at
// LeftIndent + FirstIndent, following lines at LeftIndent, right indent), laid out on the 96-dpi
// text device with a text width of `widthPx` and no document margin.
std::unique_ptr<QTextDocument> MakeRichDocument(const RichView& view, double widthPx);

// One display line of a RichView's content: a stretch of one paragraph's text.
struct RichDisplayLine {
  std::size_t Paragraph = 0;  // index into RichView::Paragraphs
  int Start = 0;              // first character in the paragraph's text
  int Length = 0;             // characters on this line (0 for an empty paragraph)
};

// Where the lines of paragraphs laid out alone start and how long they are, kept by whoever lays
// out many: a paragraph laid out before in the same formats and width is not laid out again. A
// paragraph's lines never depend on its neighbours, so a kept entry is what a fresh layout gives.
// The RenderContext of a batch worker keeps one (TextLayoutCache::LineBreaks); used by one thread
// at a time.
class LineBreakCache {
 public:
  using Breaks = std::vector<std::pair<int, int>>;  // (start, length) of each line; none when empty
  const Breaks& Of(const RichParagraph& paragraph, const RichCharFormat& defaultChar, double widthPx);

 private:
  std::unordered_map<QString, Breaks> breaks_;
};

// The display lines of `view` laid out in a box `widthPx` wide (px at 96 dpi), in order: each
// paragraph gives the lines it wraps onto, an empty paragraph one empty line. Paragraphs laid out
// before are taken from `lineBreaks` when given; without it nothing is kept beyond this call.
std::vector<RichDisplayLine> RichDisplayLines(const RichView& view, double widthPx,
                                              LineBreakCache* lineBreaks = nullptr);

// The number of lines the content of `view` takes when laid out in a box `widthPx` wide (px at
// 96 dpi): each paragraph counts the lines it wraps onto, an empty paragraph counts one.
int RichLineCount(const RichView& view, double widthPx, LineBreakCache* lineBreaks = nullptr);

}  // namespace report
