#include "form/fill/resume_filler.h"

#include <QString>

#include <algorithm>

#include "form/fill/binding_table.h"
#include "report/model/gbk_text.h"
#include "report/render/rich_text_layout.h"

namespace report {

namespace {

constexpr int kTwipsPerPoint = 20;

// The texts of the display lines of paragraph `index` of `rich` in the editing box.
std::vector<QString> ParagraphLines(const RichView& rich, std::size_t index, LineBreakCache& lineBreaks) {
  RichView one;
  one.Paragraphs.push_back(rich.Paragraphs[index]);
  std::vector<QString> lines;
  for (const RichDisplayLine& l : RichDisplayLines(one, kResumeBoxTextWidthPx, &lineBreaks)) {
    lines.push_back(one.Paragraphs[0].Text.mid(l.Start, l.Length));
  }
  return lines;
}

bool IsBlank(const QString& line) {
  for (QChar c : line) {
    if (c.unicode() > 0x20) return false;
  }
  return true;
}

bool StartsWithDigit(const QString& line) {
  for (QChar c : line) {
    if (c.unicode() <= 0x20) continue;
    return c.unicode() >= '0' && c.unicode() <= '9';
  }
  return false;
}

// The resume without its trailing bytes up to 0x20 (spaces, tabs, line breaks).
std::string TrimTrailing(const std::string& gbk) {
  size_t end = gbk.size();
  while (end > 0 && static_cast<unsigned char>(gbk[end - 1]) <= 0x20) --end;
  return gbk.substr(0, end);
}

// The built-in tables, for entries the settings file left uncovered.
int DefaultSize(ViewMode viewMode, Paper paper, int entry) {
  static const LayoutSettings defaults = [] {
    LayoutSettings s;
    ReadLayoutSettings(std::string(), s);  // no file: every built-in pair
    return s;
  }();
  const FontSizeTable& table = viewMode == ViewMode::Register ? defaults.FRegisterSizeA4
                               : paper == Paper::A4            ? defaults.FResumeSizeA4
                                                               : defaults.FResumeSizeB5;
  return table.Entry(entry);
}

}  // namespace

int ResumeFontSize(int lineCount, ViewMode viewMode, Paper paper, const LayoutSettings& settings) {
  if (viewMode != ViewMode::Front && viewMode != ViewMode::Register) return 8;
  const int entry = std::clamp(lineCount / 2, FontSizeTable::kFirstEntry, FontSizeTable::kLastEntry);
  const FontSizeTable& table = viewMode == ViewMode::Register ? settings.FRegisterSizeA4
                               : paper == Paper::A4            ? settings.FResumeSizeA4
                                                               : settings.FResumeSizeB5;
  const int size = table.Entry(entry);
  return size != 0 ? size : DefaultSize(viewMode, paper, entry);
}

int ResumeLineCount(const RichView& rich, const std::string& gzjl, LineBreakCache* lineBreaks) {
  RichView fresh;
  fresh.DefaultChar = rich.DefaultChar;
  fresh.DefaultPara = rich.DefaultPara;
  fresh.AddText(FromGbk(TrimTrailing(gzjl)));
  return RichLineCount(fresh, kResumeBoxTextWidthPx, lineBreaks);
}

void FillResume(Report& report, const std::string& gzjl, ViewMode viewMode, Paper paper,
                const LayoutSettings& settings, LineBreakCache* lineBreaks) {
  ReportObject* object = report.FindObject(QString::fromLatin1(objects::kResume));
  if (!object) return;
  auto& rich = ObjectCast<RichView>(*object);

  LineBreakCache forThisFill;
  LineBreakCache& breaks = lineBreaks ? *lineBreaks : forThisFill;
  const int size = ResumeFontSize(ResumeLineCount(rich, gzjl, &breaks), viewMode, paper, settings);
  rich.Clear();
  rich.AddText(FromGbk(TrimTrailing(gzjl)));

  // Line 0 is empty exactly when the first paragraph is: a paragraph with text starts its first line.
  if (size == 11 && !rich.Paragraphs.empty() && !rich.Paragraphs[0].Text.isEmpty()) {
    RichParagraph space;
    space.Text = QStringLiteral(" ");
    space.Char = rich.DefaultChar;
    space.Para = rich.DefaultPara;
    rich.Paragraphs.insert(rich.Paragraphs.begin(), space);
  }

  // Every entry: its first line at 5 pt, the following lines 9 x size further right, 5 pt from
  // the right edge.
  rich.SetFontForAll(QStringLiteral("宋体"), size);
  const int offset = 9 * size * kTwipsPerPoint;
  const int start = 5 * kTwipsPerPoint;
  rich.SetIndents(0, start + offset, -offset, 5 * kTwipsPerPoint);

  rich.RemoveTrailingBlankParagraphs();

  // A closing block: the lines after the last blank line, unless one of them starts with a digit.
  // Paragraphs are laid out from the last one up, only as far as the search goes.
  bool nextIsFirstOfBlock = false;  // the line after the current one starts the closing block
  std::size_t nextParagraph = 0;
  for (std::size_t p = rich.Paragraphs.size(); p-- > 0;) {
    const std::vector<QString> lines = ParagraphLines(rich, p, breaks);
    for (std::size_t i = lines.size(); i-- > 0;) {
      if (IsBlank(lines[i])) {
        // The block begins with the line after this one: in this paragraph, or the next one.
        const bool lastLineOfParagraph = i + 1 == lines.size();
        if (!lastLineOfParagraph || nextIsFirstOfBlock) {
          rich.SetIndents(lastLineOfParagraph ? nextParagraph : p, 25 * kTwipsPerPoint, -5 * kTwipsPerPoint,
                          5 * kTwipsPerPoint);
        }
        return;
      }
      if (StartsWithDigit(lines[i])) return;
      nextIsFirstOfBlock = true;
      nextParagraph = p;
    }
  }
}

}  // namespace report
