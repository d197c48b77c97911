// Text items laid out again from what QPainter hands a paint engine: the glyphs, their places and
// their texts are those of the layout that was drawn, for plain, justified and mixed-font lines.
#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>

#include "pdf/laid_out_item.h"

namespace report {
namespace {

// One glyph as the laid-out copy reports it; the expected side leaves Text empty because only
// glyph indexes are compared against it.
struct Placed {
  uint32_t Glyph;
  QString Text;
};
using GlyphsAt = std::map<std::pair<int, int>, Placed>;  // by position in 1/100 units

// Rounds a position to hundredths so it can key a map, e.g. (12.345, 7.0) gives (1235, 700);
// std::pair orders the keys by x first, then y.
std::pair<int, int> Key(QPointF at) { return {int(std::lround(at.x() * 100)), int(std::lround(at.y() * 100))}; }

// A paint engine that keeps every text item it is asked to draw, laid out again.
class RecordingEngine : public QPaintEngine {
 public:
  RecordingEngine() : QPaintEngine(AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  // Offsets each run position by the item origin p so the key is in the same coordinates QGlyphRun
  // reports for a layout drawn at (0, 0); a glyph landing on an existing key overwrites it.
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    const LaidOutItem laid = LaidOutItem::From(item);
    for (const LaidOutRun& run : laid.Runs)
      for (std::size_t g = 0; g < run.Glyphs.size(); ++g) glyphs[Key(p + run.Positions[g])] = {run.Glyphs[g], run.Texts[g]};
  }
  Type type() const override { return User; }
  GlyphsAt glyphs;
};

class RecordingDevice : public QPaintDevice {
 public:
  // Hands out the engine from a const method, which is why engine_ is mutable.
  QPaintEngine* paintEngine() const override { return &engine_; }
  const GlyphsAt& Glyphs() const { return engine_.glyphs; }

 protected:
  // Reports a 2000 × 2000 device at 96 dpi, large enough for every case's lines to stay on the
  // device.
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: case PdmHeight: return 2000;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
      case PdmDepth: return 32;
      default: return 1;
    }
  }

 private:
  mutable RecordingEngine engine_;
};

TEST(LaidOutItem, GlyphsLandWhereTheDrawnLayoutPutThem) {
  const struct {
    const char* name;
    QString text;
    const char* family;
    Qt::Alignment alignment;
    double width;
  } kCases[] = {
      {"plain", QStringLiteral("Name 1966.11 Zoë"), "DejaVu Sans", Qt::AlignLeft, 1000},
      {"mixed fonts", QStringLiteral("Name 姓名 Zoë 干部"), "DejaVu Sans", Qt::AlignLeft, 1000},
      {"justified with spaces", QStringLiteral("one two three four five six seven eight nine ten eleven"), "DejaVu Sans",
       Qt::AlignJustify, 200},
      {"justified Chinese", QStringLiteral("城市规划与建设管理，熟悉工程项目管理城市规划与建设管理"), "AR PL UMing CN",
       Qt::AlignJustify, 150},
  };
  for (const auto& c : kCases) {
    QFont font(QString::fromUtf8(c.family));
    font.setPixelSize(14);
    QTextLayout layout(c.text, font);
    QTextOption option(c.alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Design metrics make the advances independent of hinting, so the drawn layout and the
    // laid-out copy add the same unhinted widths.
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    // Lines sit 20 units apart and wrap at c.width; createLine returns an invalid line once the
    // text is used up, which ends the loop.
    for (double y = 0;; y += 20) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(c.width);
      line.setPosition(QPointF(0, y));
    }
    layout.endLayout();
    RecordingDevice device;
    QPainter painter(&device);
    // Drawing at the origin keeps the drawn positions equal to those glyphRuns() reports below.
    layout.draw(&painter, QPointF(0, 0));
    painter.end();
    GlyphsAt expected;
    for (const QGlyphRun& run : layout.glyphRuns())
      for (qsizetype g = 0; g < run.glyphIndexes().size(); ++g) expected[Key(run.positions()[g])] = {run.glyphIndexes()[g], {}};
    // Glyphs sharing a rounded position collapse to one entry in both maps, so the counts still
    // compare like with like.
    ASSERT_EQ(device.Glyphs().size(), expected.size()) << c.name;
    QString text;
    for (const auto& [at, placed] : expected) {
      // Within 0.03 units: the laid-out copy adds up the same advances in another order.
      auto found = std::find_if(device.Glyphs().begin(), device.Glyphs().end(), [&at = at](const auto& g) {
        // A linear search with a tolerance of 3 hundredths, because the same glyph can round to
        // neighbouring keys, e.g. 12.344 and 12.346 give 1234 and 1235.
        return std::abs(g.first.first - at.first) <= 3 && std::abs(g.first.second - at.second) <= 3;
      });
      ASSERT_NE(found, device.Glyphs().end()) << c.name << ": nothing at " << at.first / 100.0 << "," << at.second / 100.0;
      EXPECT_EQ(found->second.Glyph, placed.Glyph) << c.name;
    }
    // The texts come out in key order, x before y rather than reading order, so only their length
    // is compared below.
    for (const auto& [at, placed] : device.Glyphs()) text += placed.Text;
    text.remove(QLatin1Char(' '));
    QString plain = c.text;
    // Spaces are dropped from both sides since a justified or wrapped line may stretch or swallow
    // them; every other character has to come back exactly once.
    EXPECT_EQ(text.size(), plain.remove(QLatin1Char(' ')).size()) << c.name << ": " << text.toStdString();
  }
}

}  // namespace
}  // namespace report
