#include "pdf/laid_out_item.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <cmath>
#include <map>
#include <memory>

namespace report {

namespace {

// One line of `text` in `font`, unwrapped, its first glyph at x = 0.
std::unique_ptr<QTextLayout> LayOut(const QString& text, const QFont& font, bool designMetrics, bool rightToLeft) {
  auto layout = std::make_unique<QTextLayout>(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setUseDesignMetrics(designMetrics);
  option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  layout->beginLayout();
  QTextLine line = layout->createLine();
  if (line.isValid()) {
    line.setLineWidth(1e6);
    line.setPosition(QPointF(0, 0));
  }
  layout->endLayout();
  return layout;
}

double NaturalWidth(const QTextLayout& layout) {
  return layout.lineCount() ? layout.lineAt(0).horizontalAdvance() : 0;
}

// The code points of `text`, each with where it starts and how many UTF-16 units it takes.
struct CodePoint {
  int At;
  int Length;
};
std::vector<CodePoint> CodePoints(const QString& text) {
  std::vector<CodePoint> points;
  for (int i = 0; i < text.size();) {
    const int n = (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
    points.push_back({i, n});
    i += n;
  }
  return points;
}

// Gives each glyph of `run` the character its font maps to that glyph, taking characters in text
// order. False when some glyph is not the font's glyph of a character left in the text (ligatures,
// contextual forms, one character drawn with several glyphs).
bool TextsFromCharacterMap(const QString& text, const std::vector<CodePoint>& points, LaidOutRun& run) {
  std::vector<quint32> mapped(points.size());
  for (std::size_t k = 0; k < points.size(); ++k) {
    int count = 1;
    quint32 glyphs[2] = {0, 0};
    run.Font.glyphIndexesForChars(text.constData() + points[k].At, points[k].Length, glyphs, &count);
    mapped[k] = glyphs[0];
  }
  run.Texts.assign(run.Glyphs.size(), QString());
  std::size_t next = 0;
  for (std::size_t g = 0; g < run.Glyphs.size(); ++g) {
    std::size_t k = next;
    while (k < points.size() && mapped[k] != run.Glyphs[g]) ++k;
    if (k == points.size() || run.Glyphs[g] == 0) return false;
    run.Texts[g] = text.mid(points[k].At, points[k].Length);
    next = k + 1;
  }
  return true;
}

// The exact clusters: each character's glyphs as Qt reports them for that character alone. A glyph
// shared by several characters holds them all; a character's later glyphs hold nothing.
void TextsFromClusters(const QTextLayout& layout, const std::vector<CodePoint>& points, std::vector<LaidOutRun>& runs) {
  std::map<std::pair<std::size_t, std::pair<qreal, qreal>>, std::size_t> byPlace;  // (run, position) -> glyph
  for (std::size_t r = 0; r < runs.size(); ++r) {
    runs[r].Texts.assign(runs[r].Glyphs.size(), QString());
    for (std::size_t g = 0; g < runs[r].Glyphs.size(); ++g)
      byPlace.emplace(std::make_pair(r, std::make_pair(runs[r].Positions[g].x(), runs[r].Positions[g].y())), g);
  }
  const QString& text = layout.text();
  const double baseline = layout.lineAt(0).ascent();
  for (const CodePoint& point : points) {
    const QString character = text.mid(point.At, point.Length);
    bool first = true;
    for (const QGlyphRun& piece : layout.glyphRuns(point.At, point.Length)) {
      std::size_t r = 0;
      while (r < runs.size() && !(runs[r].Font == piece.rawFont())) ++r;
      if (r == runs.size()) continue;
      const QList<QPointF> positions = piece.positions();
      for (const QPointF& at : positions) {
        auto hit = byPlace.find(std::make_pair(r, std::make_pair(at.x(), at.y() - baseline)));
        if (hit == byPlace.end()) continue;
        QString& t = runs[r].Texts[hit->second];
        if (first || !t.isEmpty()) t += character;
        first = false;
      }
    }
  }
}

// Spreads `extra` (item units) over the justification points of `runs`: the spaces, or every glyph
// but the last when there is no space.
void Justify(std::vector<LaidOutRun>& runs, double extra) {
  std::vector<std::pair<double, bool>> glyphs;  // x, is a space, over all runs
  for (const LaidOutRun& run : runs)
    for (std::size_t g = 0; g < run.Glyphs.size(); ++g) glyphs.emplace_back(run.Positions[g].x(), run.Texts[g] == QLatin1String(" "));
  std::sort(glyphs.begin(), glyphs.end());
  if (glyphs.size() < 2) return;
  int spaces = 0;
  for (std::size_t i = 0; i + 1 < glyphs.size(); ++i) spaces += glyphs[i].second;
  const bool bySpace = spaces > 0;
  const double step = extra / (bySpace ? spaces : double(glyphs.size() - 1));
  for (LaidOutRun& run : runs) {
    for (QPointF& at : run.Positions) {
      int before = 0;  // justification points left of this glyph
      for (std::size_t i = 0; i < glyphs.size() && glyphs[i].first < at.x(); ++i)
        before += bySpace ? glyphs[i].second : 1;
      at.rx() += before * step;
    }
  }
}

}  // namespace

LaidOutItem LaidOutItem::From(const QTextItem& item) {
  LaidOutItem out;
  out.Text = item.text();
  if (out.Text.isEmpty()) return out;
  const bool rtl = item.renderFlags() & QTextItem::RightToLeft;
  std::unique_ptr<QTextLayout> layout = LayOut(out.Text, item.font(), true, rtl);
  if (std::fabs(NaturalWidth(*layout) - item.width()) > 0.01) {
    std::unique_ptr<QTextLayout> hinted = LayOut(out.Text, item.font(), false, rtl);
    if (std::fabs(NaturalWidth(*hinted) - item.width()) < std::fabs(NaturalWidth(*layout) - item.width()))
      layout = std::move(hinted);
  }
  if (layout->lineCount() == 0) return out;
  const double baseline = layout->lineAt(0).ascent();
  for (const QGlyphRun& glyphRun : layout->glyphRuns()) {
    LaidOutRun run;
    run.Font = glyphRun.rawFont();
    for (quint32 g : glyphRun.glyphIndexes()) run.Glyphs.push_back(g);
    for (const QPointF& at : glyphRun.positions()) run.Positions.emplace_back(at.x(), at.y() - baseline);
    if (!run.Glyphs.empty() && run.Glyphs.size() == run.Positions.size()) out.Runs.push_back(std::move(run));
  }
  const std::vector<CodePoint> points = CodePoints(out.Text);
  bool mapped = true;
  for (LaidOutRun& run : out.Runs) mapped = mapped && TextsFromCharacterMap(out.Text, points, run);
  if (!mapped) TextsFromClusters(*layout, points, out.Runs);
  const double extra = item.width() - NaturalWidth(*layout);
  if (std::fabs(extra) > 0.01) Justify(out.Runs, extra);
  return out;
}

}  // namespace report
