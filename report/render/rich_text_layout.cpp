/*
 * Turns the paragraphs of a RichView into a QTextDocument laid out on the device TextLayoutDevice
 * returns, and reads back where each paragraph wraps. MakeRichDocument builds the document from
 * per-paragraph block and character formats. LineBreakCache::Of lays one paragraph out alone
 * through MakeRichDocument and keeps its line starts and lengths under a key of text, formats and
 * width. RichDisplayLines walks a view's paragraphs through such a cache, either the caller's or
 * one that lives only for the call, and RichLineCount is the size of that list.
 */
#include "report/render/rich_text_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <unordered_map>
#include <utility>

#include "report/model/rich_view.h"
#include "report/render/page_renderer.h"

namespace report {

namespace {

// Paragraph indents are in twips, so dividing by 15 gives px at 96 dpi: a LeftIndent of 420 twips
// becomes 28 px.
constexpr double kTwipsPerPx = 15;  // 1440 twips per inch, 96 px per inch

// Only the font reaches Qt: name, size, bold, italic and underline, combined through MakeFont.
QTextCharFormat CharFormat(const RichCharFormat& f) {
  QTextCharFormat c;
  FontSpec fontSpec;
  fontSpec.Name = f.FontName;
  fontSpec.Size = f.Size;
  fontSpec.Bold = f.Bold;
  fontSpec.Italic = f.Italic;
  fontSpec.Underline = f.Underline;
  c.setFont(MakeFont(fontSpec));
  return c;
}

// The paragraph format; every line is at least as high as the font's ascent plus descent, so
// that fonts whose line gap is negative do not set wrapped lines of ideographs into each other.
QTextBlockFormat BlockFormat(const RichParaFormat& p, const RichCharFormat& c) {
  QTextBlockFormat b;
  FontSpec fontSpec;
  fontSpec.Name = c.FontName;
  fontSpec.Size = c.Size;
  // The minimum comes from name and size alone, measured on the text-layout device that the
  // document itself uses. MinimumHeight still lets a taller line grow.
  b.setLineHeight(QFontMetricsF(MakeFont(fontSpec), TextLayoutDevice()).height(), QTextBlockFormat::MinimumHeight);
  b.setLeftMargin(p.LeftIndent / kTwipsPerPx);
  b.setTextIndent(p.FirstIndent / kTwipsPerPx);
  b.setRightMargin(p.RightIndent / kTwipsPerPx);
  // Zero space above and below, so stacked paragraphs take only the height of their lines.
  b.setTopMargin(0);
  b.setBottomMargin(0);
  switch (p.Align) {
    // Left and Right are combined with AlignAbsolute so that a right-to-left paragraph keeps the
    // edge asked for instead of having it mirrored. Center and Justify are the same in either
    // direction.
    case RichAlign::Left: b.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); break;
    case RichAlign::Center: b.setAlignment(Qt::AlignHCenter); break;
    case RichAlign::Right: b.setAlignment(Qt::AlignRight | Qt::AlignAbsolute); break;
    case RichAlign::Justify: b.setAlignment(Qt::AlignJustify); break;
  }
  return b;
}

}  // namespace

std::unique_ptr<QTextDocument> MakeRichDocument(const RichView& view, double widthPx) {
  auto doc = std::make_unique<QTextDocument>();
  // Font metrics and line breaks come from the text-layout device rather than the default screen,
  // matching the line height set in BlockFormat.
  doc->documentLayout()->setPaintDevice(TextLayoutDevice());
  // No margin, so text starts at the box's edge; undo is off because these inserts never need
  // undoing.
  doc->setDocumentMargin(0);
  doc->setUndoRedoEnabled(false);
  doc->setDefaultFont(MakeFont(FontSpec{view.DefaultChar.FontName, view.DefaultChar.Size}));
  QTextOption option = doc->defaultTextOption();
  // Breaks between words where it can. A run with no break opportunity, such as unbroken
  // ideographs or a long number, is split anywhere rather than running past the box.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  doc->setDefaultTextOption(option);
  // The width first and every paragraph in one edit: the document is laid out once, at the end,
  // instead of after each insertion and again when the width is set.
  doc->setTextWidth(widthPx > 1 ? widthPx : 1);
  // Widths of 1 or less become 1 px: in Qt a negative text width turns wrapping off.
  QTextCursor cursor(doc.get());
  cursor.beginEditBlock();
  bool first = true;
  for (const RichParagraph& p : view.Paragraphs) {
    // A new QTextDocument already holds one empty block. The first paragraph formats that block
    // instead of inserting a second, which would leave an empty line at the top.
    if (first) {
      cursor.setBlockFormat(BlockFormat(p.Para, p.Char));
      cursor.setBlockCharFormat(CharFormat(p.Char));
      first = false;
    } else {
      cursor.insertBlock(BlockFormat(p.Para, p.Char), CharFormat(p.Char));
    }
    // The character format is passed again so the inserted text, not just the block's empty-text
    // format, is in the paragraph's font.
    cursor.insertText(p.Text, CharFormat(p.Char));
  }
  cursor.endEditBlock();
  return doc;
}

const LineBreakCache::Breaks& LineBreakCache::Of(const RichParagraph& paragraph, const RichCharFormat& defaultChar,
                                                 double widthPx) {
  // The key joins everything that moves a line break: the text and both font names with NUL
  // characters between them, then both sizes and the width to 17 significant digits so nearby
  // doubles stay distinct. Each set of style flags is packed as bold 1, italic 2 and underline 4
  // (bold with underline gives 5), followed by the three indents and the alignment.
  const QString key = paragraph.Text + QChar(0) + paragraph.Char.FontName + QChar(0) + defaultChar.FontName +
                      QStringLiteral("|%1|%2|%3|%4|%5|%6|%7|%8|%9")
                          .arg(paragraph.Char.Size, 0, 'g', 17)
                          .arg(int(paragraph.Char.Bold) + 2 * int(paragraph.Char.Italic) + 4 * int(paragraph.Char.Underline))
                          .arg(paragraph.Para.FirstIndent)
                          .arg(paragraph.Para.LeftIndent)
                          .arg(paragraph.Para.RightIndent)
                          .arg(int(paragraph.Para.Align))
                          .arg(defaultChar.Size, 0, 'g', 17)
                          .arg(int(defaultChar.Bold) + 2 * int(defaultChar.Italic) + 4 * int(defaultChar.Underline))
                          .arg(widthPx, 0, 'g', 17);
  auto known = breaks_.find(key);
  if (known != breaks_.end()) return known->second;
  // The whole map is emptied at once rather than dropping one entry. RichDisplayLines copies each
  // returned Breaks before its next call, so it never holds a removed entry.
  if (breaks_.size() >= 4096) breaks_.clear();  // bounds the memory of a long batch of unlike forms
  // The paragraph is laid out alone, with the view's default character format, which is why the
  // kept result does not depend on its neighbours.
  RichView one;
  one.DefaultChar = defaultChar;
  one.Paragraphs.push_back(paragraph);
  auto doc = MakeRichDocument(one, widthPx);
  const QTextBlock block = doc->begin();
  doc->documentLayout()->blockBoundingRect(block);  // makes sure the block is laid out
  Breaks breaks;
  const QTextLayout* layout = block.layout();
  // Each line is recorded as its first character and length within the paragraph's own text.
  for (int i = 0; i < layout->lineCount(); ++i) breaks.emplace_back(layout->lineAt(i).textStart(), layout->lineAt(i).textLength());
  return breaks_.emplace(key, std::move(breaks)).first->second;
}

std::vector<RichDisplayLine> RichDisplayLines(const RichView& view, double widthPx, LineBreakCache* lineBreaks) {
  LineBreakCache forThisCall;
  // Without a caller's cache, a local one still serves repeated paragraphs within this view and is
  // dropped on return.
  LineBreakCache& cache = lineBreaks ? *lineBreaks : forThisCall;
  std::vector<RichDisplayLine> lines;
  for (std::size_t paragraph = 0; paragraph < view.Paragraphs.size(); ++paragraph) {
    const LineBreakCache::Breaks& breaks = cache.Of(view.Paragraphs[paragraph], view.DefaultChar, widthPx);
    // A paragraph that yields no lines still takes one empty display line at its index. For
    // example, an empty paragraph followed by one that wraps onto three lines gives four display
    // lines.
    if (breaks.empty()) lines.push_back(RichDisplayLine{paragraph, 0, 0});
    for (const auto& [start, length] : breaks) lines.push_back(RichDisplayLine{paragraph, start, length});
  }
  return lines;
}

int RichLineCount(const RichView& view, double widthPx, LineBreakCache* lineBreaks) {
  // Counting goes through RichDisplayLines, so the count matches its list for the same view, width
  // and cache.
  return int(RichDisplayLines(view, widthPx, lineBreaks).size());
}

}  // namespace report
