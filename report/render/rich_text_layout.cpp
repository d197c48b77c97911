#include "report/render/rich_text_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "report/model/rich_view.h"
#include "report/render/page_renderer.h"

namespace report {

namespace {

constexpr double kTwipsPerPx = 15;  // 1440 twips per inch, 96 px per inch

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
  b.setLineHeight(QFontMetricsF(MakeFont(fontSpec), TextLayoutDevice()).height(), QTextBlockFormat::MinimumHeight);
  b.setLeftMargin(p.LeftIndent / kTwipsPerPx);
  b.setTextIndent(p.FirstIndent / kTwipsPerPx);
  b.setRightMargin(p.RightIndent / kTwipsPerPx);
  b.setTopMargin(0);
  b.setBottomMargin(0);
  switch (p.Align) {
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
  doc->documentLayout()->setPaintDevice(TextLayoutDevice());
  doc->setDocumentMargin(0);
  doc->setUndoRedoEnabled(false);
  doc->setDefaultFont(MakeFont(FontSpec{view.DefaultChar.FontName, view.DefaultChar.Size}));
  QTextOption option = doc->defaultTextOption();
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  doc->setDefaultTextOption(option);
  QTextCursor cursor(doc.get());
  bool first = true;
  for (const RichParagraph& p : view.Paragraphs) {
    if (first) {
      cursor.setBlockFormat(BlockFormat(p.Para, p.Char));
      cursor.setBlockCharFormat(CharFormat(p.Char));
      first = false;
    } else {
      cursor.insertBlock(BlockFormat(p.Para, p.Char), CharFormat(p.Char));
    }
    cursor.insertText(p.Text, CharFormat(p.Char));
  }
  doc->setTextWidth(widthPx > 1 ? widthPx : 1);
  return doc;
}

std::vector<RichDisplayLine> RichDisplayLines(const RichView& view, double widthPx) {
  std::vector<RichDisplayLine> lines;
  if (view.Paragraphs.empty()) return lines;
  auto doc = MakeRichDocument(view, widthPx);
  std::size_t paragraph = 0;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next(), ++paragraph) {
    doc->documentLayout()->blockBoundingRect(block);  // makes sure the block is laid out
    const QTextLayout* layout = block.layout();
    if (layout->lineCount() == 0) {
      lines.push_back(RichDisplayLine{paragraph, 0, 0});
      continue;
    }
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      lines.push_back(RichDisplayLine{paragraph, line.textStart(), line.textLength()});
    }
  }
  return lines;
}

int RichLineCount(const RichView& view, double widthPx) { return int(RichDisplayLines(view, widthPx).size()); }

}  // namespace report
