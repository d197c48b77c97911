#pragma once
// A rich-text box (`TfrxRichView`). Its content is a list of paragraphs, each with one character
// format and one paragraph format, plus the formats that newly added text takes. Indents are in
// twips (1/20 point) as the rich text keeps them: the first line starts at LeftIndent + FirstIndent,
// the following lines at LeftIndent.

#include <QString>

#include <vector>

#include "report/model/report_object.h"

namespace report {

struct RichCharFormat {
  QString FontName = QStringLiteral("宋体");
  double Size = 12;  // points
  bool Bold = false, Italic = false, Underline = false;
  bool operator==(const RichCharFormat& o) const {
    return FontName == o.FontName && Size == o.Size && Bold == o.Bold && Italic == o.Italic && Underline == o.Underline;
  }
};

enum class RichAlign { Left, Center, Right, Justify };

struct RichParaFormat {
  int FirstIndent = 0;  // twips, relative to LeftIndent (negative: hanging)
  int LeftIndent = 0;   // twips
  int RightIndent = 0;  // twips
  RichAlign Align = RichAlign::Left;
  bool operator==(const RichParaFormat& o) const {
    return FirstIndent == o.FirstIndent && LeftIndent == o.LeftIndent && RightIndent == o.RightIndent &&
           Align == o.Align;
  }
};

struct RichParagraph {
  QString Text;  // no paragraph break inside
  RichCharFormat Char;
  RichParaFormat Para;
  bool operator==(const RichParagraph& o) const { return Text == o.Text && Char == o.Char && Para == o.Para; }
};

class RichView : public ReportObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Rich;
  RichView() : ReportObject(kKind, QStringLiteral("TfrxRichView")) {}
  REPORT_OBJECT_CLONE(RichView)

  // Removes all paragraphs; the default formats stay.
  void Clear() { Paragraphs.clear(); }
  // Appends `text` as paragraphs in the default formats: each CR LF, CR or LF starts a new one.
  // An empty text adds one empty paragraph.
  void AddText(const QString& text);
  // Sets font name and size of every paragraph.
  void SetFontForAll(const QString& fontName, double size);
  // Sets the indents (twips) of paragraphs first..end of the list.
  void SetIndents(std::size_t first, int leftIndent, int firstIndent, int rightIndent);
  // Removes trailing paragraphs whose text holds nothing but characters up to U+0020.
  void RemoveTrailingBlankParagraphs();

  std::vector<RichParagraph> Paragraphs;
  RichCharFormat DefaultChar;  // the format new text takes
  RichParaFormat DefaultPara;
  double GapX = 2, GapY = 1;  // px between frame and text
  Frame Border;
  QColor Fill;

 protected:
  RichView(const RichView&) = default;
};

}  // namespace report
