#pragma once
// Laying out the content of a RichView with QTextDocument at 96 dpi: for drawing it, and for
// counting the lines it takes in a box of a given width.

#include <cstddef>
#include <memory>
#include <vector>

class QTextDocument;

namespace report {

class RichView;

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

// The display lines of `view` laid out in a box `widthPx` wide (px at 96 dpi), in order: each
// paragraph gives the lines it wraps onto, an empty paragraph one empty line.
std::vector<RichDisplayLine> RichDisplayLines(const RichView& view, double widthPx);

// The number of lines the content of `view` takes when laid out in a box `widthPx` wide (px at
// 96 dpi): each paragraph counts the lines it wraps onto, an empty paragraph counts one.
int RichLineCount(const RichView& view, double widthPx);

}  // namespace report
