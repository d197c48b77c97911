#include "export/rtf_export.h"

#include <QColor>
#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "core/io/rosterpad_error.h"
#include "export/export_file.h"
#include "export/line_fit.h"
#include "export/page_cells.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/rich_view.h"
#include "report/render/page_renderer.h"

namespace report {

namespace {

constexpr double kTwipsPerMm = 1440 / 25.4;
constexpr double kTwipsPerPx = 15;  // 1440 / 96
constexpr double kMmPerPx = 25.4 / 96;
constexpr double kPictureDpi = 150;

int Twips(double mm) { return static_cast<int>(std::lround(mm * kTwipsPerMm)); }

// Plain text as RTF: \ { } escaped, everything outside ASCII as \uN? (UTF-16 units, signed).
// `cellText`: each space of a run of spaces a group of its own, which a word processor sets as
// wide as the font's space, where it may widen the spaces of a run.
QByteArray Escape(const QString& text, bool cellText = false) {
  QByteArray out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const ushort u = text[i].unicode();
    const bool inRun =
        (i > 0 && text[i - 1] == QLatin1Char(' ')) || (i + 1 < text.size() && text[i + 1] == QLatin1Char(' '));
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u == ' ' && cellText && inRun) {
      out += "{ }";
    } else if (u < 0x20) {
      continue;
    } else if (u < 0x80) {
      out += static_cast<char>(u);
    } else {
      out += "\\u" + QByteArray::number(static_cast<short>(u)) + '?';
    }
  }
  return out;
}

// Text with CR LF breaks: the lines joined by \line.
QByteArray EscapeLines(const QString& text) {
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  QByteArrayList escaped;
  for (const QString& line : lines) escaped << Escape(line, true);
  return escaped.join("\\line ");
}

class RtfWriter {
 public:
  QByteArray Document(const PreparedPages& pages) {
    std::vector<PageGrid> grids;
    for (const PreparedPage& page : pages.Pages) grids.push_back(BuildGrid(page));
    const Margins margins = CommonMargins(pages, grids);
    QByteArray body;
    for (std::size_t i = 0; i < pages.Pages.size(); ++i) {
      // Each page a section, which starts a new page. A word processor may keep the first
      // section's margins for all pages of the same paper, so all sections share margins and each
      // table is moved to its page's place.
      if (i > 0) body += "\\sect ";
      body += Section(pages.Pages[i], margins);
      body += Page(pages.Pages[i], grids[i], margins);
    }
    if (fonts_.isEmpty()) fonts_ << QStringLiteral("宋体");
    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\uc1\\deff0\n{\\fonttbl";
    for (int i = 0; i < fonts_.size(); ++i) {
      // The family the page is drawn with, the template's name as the alternative where that
      // family is missing: the page's letters and digits are narrower than a substitute's.
      const QString drawn = DrawnFamily(fonts_[i]);
      out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset134 " + Escape(drawn);
      if (drawn != fonts_[i]) out += "{\\*\\falt " + Escape(fonts_[i]) + '}';
      out += ";}";
    }
    out += "}\n{\\colortbl;";
    for (const QColor& c : colors_) {
      out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
             QByteArray::number(c.blue()) + ';';
    }
    out += "}\n{\\info{\\title " + Escape(QStringLiteral("干部任免审批表")) + "}{\\doccomm Rosterpad}}\n";
    out += body;
    out += "}\n";
    return out;
  }

 private:
  int FontIndex(const QString& name) {
    int i = static_cast<int>(fonts_.indexOf(name));
    if (i < 0) {
      fonts_ << name;
      i = static_cast<int>(fonts_.size()) - 1;
    }
    return i;
  }
  int ColorIndex(const QColor& color) {
    const QColor rgb = color.isValid() ? color.toRgb() : QColor(Qt::black);
    auto it = std::find(colors_.begin(), colors_.end(), rgb);
    if (it != colors_.end()) return static_cast<int>(it - colors_.begin()) + 1;
    colors_.push_back(rgb);
    return static_cast<int>(colors_.size());
  }

  // Exact line spacing of `extraPx` plus the height of the font's lines as the page lays them out,
  // whatever font the word processor puts in its place.
  static QByteArray LineSpacing(const QString& fontName, double size, double extraPx) {
    FontSpec font;
    font.Name = fontName;
    font.Size = size;
    const double px = QFontMetricsF(MakeFont(font), TextLayoutDevice()).height() + extraPx;
    return "\\sb0\\sa0\\sl-" + QByteArray::number(std::max(1L, std::lround(px * kTwipsPerPx))) + "\\slmult0";
  }

  // A font size as a word processor takes it: whole half points, the rest as a horizontal scale
  // (whole percent, never wider than the size). `Narrowing` is what the scale's rounding leaves:
  // a line of width w at the page's size is w * Narrowing wide in the document.
  struct Sizing {
    long HalfPoints = 18;
    long Scale = 100;
    double Narrowing = 1;
  };
  static Sizing SizeFor(const QString& fontName, double size) {
    const double points = DrawnPoints(fontName, size > 0 ? size : 9);
    Sizing s;
    s.HalfPoints = std::max(2L, static_cast<long>(std::floor(points * 2 + 1e-6)));
    s.Scale = std::max(100L, static_cast<long>(std::floor(points * 200 / static_cast<double>(s.HalfPoints) + 1e-6)));
    s.Narrowing = std::min(1.0, static_cast<double>(s.HalfPoints) * static_cast<double>(s.Scale) / 200 / points);
    return s;
  }

  // The indents (twips) that give a text of the page's column `columnPx` wide, which breaks as
  // `fit` tells, a column in which the document breaks it into the same lines: the middle of the
  // widths that keep the lines, in the document's narrower letters (`sizing`). The room taken
  // goes to the side the alignment leaves free.
  struct Indents {
    long Left = 0, Right = 0;
  };
  static Indents ColumnIndents(double columnPx, const LineFit& fit, const Sizing& sizing, bool centered,
                               bool rightAligned) {
    double target = std::isfinite(fit.Widest) ? fit.Middle() : std::max(columnPx, fit.Narrowest);
    target = std::min(target * sizing.Narrowing, columnPx);
    const long room = std::max(0L, std::lround((columnPx - target) * kTwipsPerPx));
    if (centered) return {room / 2, room - room / 2};
    if (rightAligned) return {room, 0};
    return {0, room};
  }

  // The character format of one paragraph, from \plain on: nothing of the paragraph before it
  // (the title's bold above all) carries over. Every script in the family the page draws it in.
  QByteArray CharFormat(const QString& fontName, const Sizing& sizing, bool bold, bool italic, bool underline,
                        const QColor& color) {
    const QByteArray font = QByteArray::number(FontIndex(fontName));
    QByteArray f = "\\plain\\loch\\f" + font + "\\hich\\af" + font + "\\dbch\\af" + font + "\\fs" +
                   QByteArray::number(sizing.HalfPoints) + "\\cf" + QByteArray::number(ColorIndex(color));
    if (sizing.Scale > 100) f += "\\charscalex" + QByteArray::number(sizing.Scale);
    if (bold) f += "\\b";
    if (italic) f += "\\i";
    if (underline) f += "\\ul";
    return f + ' ';
  }

  static QByteArray Border(const char* side, const FrameLine& line) {
    const long width = std::clamp(std::lround(line.Width * kTwipsPerPx), 2L, 75L);
    return QByteArray("\\clbrdr") + side + "\\brdrs\\brdrw" + QByteArray::number(width);
  }

  // The cell definition for the columns c0..c1-1 of one row.
  QByteArray CellDef(const PageGrid& grid, const GridItem* item, int row, int c1, int shift) {
    QByteArray def;
    if (item) {
      if (item->Row1 - item->Row0 > 1) def += row == item->Row0 ? "\\clvmgf" : "\\clvmrg";
      VAlign v = VAlign::Top;
      if (item->TextObject->Kind() == ObjectKind::Memo && !TextElsewhere(*item))
        v = static_cast<const MemoView&>(*item->TextObject).VertAlign;
      if (item->Object->Kind() == ObjectKind::Picture) v = VAlign::Center;
      def += v == VAlign::Center ? "\\clvertalc" : v == VAlign::Bottom ? "\\clvertalb" : "\\clvertalt";
      const Frame* frame = nullptr;
      switch (item->Object->Kind()) {
        case ObjectKind::Memo: frame = &static_cast<const MemoView&>(*item->Object).Border; break;
        case ObjectKind::Rich: frame = &static_cast<const RichView&>(*item->Object).Border; break;
        case ObjectKind::Picture: frame = &static_cast<const PictureView&>(*item->Object).Border; break;
        default: break;
      }
      // The text keeps the view's distance from its frame.
      double gapX = 0, gapY = 0;
      if (item->TextObject->Kind() == ObjectKind::Memo) {
        gapX = static_cast<const MemoView&>(*item->TextObject).GapX;
        gapY = static_cast<const MemoView&>(*item->TextObject).GapY;
      } else if (item->TextObject->Kind() == ObjectKind::Rich) {
        gapX = static_cast<const RichView&>(*item->TextObject).GapX;
        gapY = static_cast<const RichView&>(*item->TextObject).GapY;
      }
      const QByteArray padX = QByteArray::number(std::lround(gapX * kTwipsPerPx));
      const QByteArray padY = QByteArray::number(std::lround(gapY * kTwipsPerPx));
      def += "\\clpadl" + padX + "\\clpadfl3\\clpadr" + padX + "\\clpadfr3\\clpadt" + padY + "\\clpadft3\\clpadb" +
             padY + "\\clpadfb3";
      if (frame) {
        // Top and bottom only on the first and last row of a merged cell.
        if ((frame->Typ & Frame::Top) && row == item->Row0) def += Border("t", frame->TopLine);
        if (frame->Typ & Frame::Left) def += Border("l", frame->LeftLine);
        if ((frame->Typ & Frame::Bottom) && row == item->Row1 - 1) def += Border("b", frame->BottomLine);
        if (frame->Typ & Frame::Right) def += Border("r", frame->RightLine);
      }
    }
    def += "\\cellx" + QByteArray::number(shift + Twips(grid.Xs[static_cast<std::size_t>(c1)] - grid.Xs.front()));
    return def + '\n';
  }

  // Whether the item shows the text of a view lying inside it rather than its own.
  static bool TextElsewhere(const GridItem& item) {
    const QRectF& a = item.TextRect;
    const QRectF& b = item.Rect;
    return a.isValid() &&
           (std::fabs(a.left() - b.left()) > kEdgeTolerance || std::fabs(a.top() - b.top()) > kEdgeTolerance ||
            std::fabs(a.right() - b.right()) > kEdgeTolerance || std::fabs(a.bottom() - b.bottom()) > kEdgeTolerance);
  }

  // The space (twips) above a memo's text shown in a larger cell (TextElsewhere) that puts its
  // lines where the memo draws them (a line per line of the text; the cell aligns to its top).
  static long SpaceAbove(const GridItem& item, const MemoView& memo) {
    const double lineMm = QFontMetricsF(MakeFont(memo.Font), TextLayoutDevice()).height() * kMmPerPx;
    const auto lines = static_cast<double>(item.Text.count(QStringLiteral("\r\n")) + 1);
    const double blockMm = lines * lineMm + (lines - 1) * memo.LineSpacing * kMmPerPx;
    const QRectF inner = item.TextRect.adjusted(0, memo.GapY * kMmPerPx, 0, -memo.GapY * kMmPerPx);
    double top = inner.top();
    if (memo.VertAlign == VAlign::Center)
      top += (inner.height() - blockMm) / 2;
    else if (memo.VertAlign == VAlign::Bottom)
      top += inner.height() - blockMm;
    return std::max(0, Twips(top - item.Rect.top() - memo.GapY * kMmPerPx));
  }

  QByteArray CellText(const GridItem& item) {
    const ReportObject& object = *item.TextObject;
    if (object.Kind() == ObjectKind::Memo) {
      const auto& memo = static_cast<const MemoView&>(object);
      const char* align = memo.HorzAlign == HAlign::Center  ? "\\qc"
                          : memo.HorzAlign == HAlign::Right ? "\\qr"
                          : memo.HorzAlign == HAlign::Block ? "\\qj"
                                                            : "\\ql";
      // The text's column: the memo's own box (another view's inside the cell) less its gaps.
      const bool elsewhere = TextElsewhere(item);
      const QRectF text = elsewhere ? item.TextRect : item.Rect;
      const Sizing sizing = SizeFor(memo.Font.Name, memo.Font.Size);
      const double columnPx = text.width() / kMmPerPx - 2 * memo.GapX;
      const Indents indents =
          ColumnIndents(columnPx, FitLines(item.Text, MakeFont(memo.Font), columnPx, 0, memo.WordWrap), sizing,
                        memo.HorzAlign == HAlign::Center, memo.HorzAlign == HAlign::Right);
      const long left = (elsewhere ? std::max(0, Twips(text.left() - item.Rect.left())) : 0) + indents.Left;
      const long right = (elsewhere ? std::max(0, Twips(item.Rect.right() - text.right())) : 0) + indents.Right;
      QByteArray para = "\\pard\\intbl" + LineSpacing(memo.Font.Name, memo.Font.Size, memo.LineSpacing);
      if (elsewhere) para += "\\sb" + QByteArray::number(SpaceAbove(item, memo));
      para += "\\li" + QByteArray::number(left) + "\\ri" + QByteArray::number(right) + align + ' ';
      return para +
             CharFormat(memo.Font.Name, sizing, memo.Font.Bold, memo.Font.Italic, memo.Font.Underline,
                        memo.Font.Color) +
             EscapeLines(item.Text) + "\\cell\n";
    }
    if (object.Kind() == ObjectKind::Rich) {
      const auto& rich = static_cast<const RichView&>(object);
      QByteArray out;
      std::size_t last = rich.Paragraphs.size();
      while (last > 0 && rich.Paragraphs[last - 1].Text.trimmed().isEmpty()) --last;
      if (last == 0) return "\\pard\\intbl\\cell\n";
      for (std::size_t i = 0; i < last; ++i) {
        const RichParagraph& p = rich.Paragraphs[i];
        const char* align = p.Para.Align == RichAlign::Center  ? "\\qc"
                            : p.Para.Align == RichAlign::Right ? "\\qr"
                            : p.Para.Align == RichAlign::Justify ? "\\qj"
                                                                 : "\\ql";
        const Sizing sizing = SizeFor(p.Char.FontName, p.Char.Size);
        const double columnPx =
            item.Rect.width() / kMmPerPx - 2 * rich.GapX - (p.Para.LeftIndent + p.Para.RightIndent) / kTwipsPerPx;
        FontSpec font;
        font.Name = p.Char.FontName;
        font.Size = p.Char.Size;
        font.Bold = p.Char.Bold;
        font.Italic = p.Char.Italic;
        const Indents indents =
            ColumnIndents(columnPx, FitLines(p.Text, MakeFont(font), columnPx, -p.Para.FirstIndent / kTwipsPerPx, true),
                          sizing, p.Para.Align == RichAlign::Center, p.Para.Align == RichAlign::Right);
        out += QByteArray("\\pard\\intbl") + LineSpacing(p.Char.FontName, p.Char.Size, 0) + align + "\\li" +
               QByteArray::number(p.Para.LeftIndent + indents.Left) + "\\fi" + QByteArray::number(p.Para.FirstIndent) +
               "\\ri" + QByteArray::number(p.Para.RightIndent + indents.Right) + ' ' +
               CharFormat(p.Char.FontName, sizing, p.Char.Bold, p.Char.Italic, p.Char.Underline, Qt::black) +
               Escape(p.Text, true) + (i + 1 == last ? "\\cell\n" : "\\par\n");
      }
      return out;
    }
    // A picture, shrunk by its cell's padding so that its row needs no more than its own height.
    const QRectF box = item.Rect.adjusted(0.5, 0.5, -0.5, -0.5);
    if (box.width() <= 0 || box.height() <= 0) return "\\pard\\intbl\\cell\n";
    const QByteArray png = PictureCellPng(*item.Object, box, kPictureDpi);
    const int pw = std::max(1, qRound(box.width() / 25.4 * kPictureDpi));
    const int ph = std::max(1, qRound(box.height() / 25.4 * kPictureDpi));
    return "\\pard\\intbl\\qc\\sb0\\sa0\\sl0 \\plain\\fs2 {\\pict\\pngblip\\picw" + QByteArray::number(pw) + "\\pich" +
           QByteArray::number(ph) + "\\picwgoal" + QByteArray::number(Twips(box.width())) + "\\pichgoal" +
           QByteArray::number(Twips(box.height())) + '\n' + png.toHex() + "}\\cell\n";
  }

  // The room around the tables, shared by all pages (mm): the smallest left and top edge of any
  // page's grid, and the smallest room right of any grid.
  struct Margins {
    double Left = 0, Top = 0, Right = 0;
  };
  static Margins CommonMargins(const PreparedPages& pages, const std::vector<PageGrid>& grids) {
    Margins m{1e9, 1e9, 1e9};
    for (std::size_t i = 0; i < pages.Pages.size(); ++i) {
      const PreparedPage& page = pages.Pages[i];
      const PageGrid& grid = grids[i];
      m.Left = std::min(m.Left, grid.Xs.empty() ? page.LeftMargin : grid.Xs.front());
      m.Top = std::min(m.Top, grid.Ys.empty() ? page.TopMargin : grid.Ys.front());
      m.Right = std::min(m.Right, grid.Xs.empty() ? page.RightMargin : std::max(0.0, page.PaperWidth - grid.Xs.back()));
    }
    return m;
  }

  static QByteArray Section(const PreparedPage& page, const Margins& margins) {
    QByteArray out = "\\sectd\\sbkpage\\pgwsxn" + QByteArray::number(Twips(page.PaperWidth)) + "\\pghsxn" +
                     QByteArray::number(Twips(page.PaperHeight));
    if (page.PaperWidth > page.PaperHeight) out += "\\lndscpsxn";
    return out + "\\marglsxn" + QByteArray::number(Twips(margins.Left)) + "\\margrsxn" +
           QByteArray::number(Twips(margins.Right)) + "\\margtsxn" + QByteArray::number(Twips(margins.Top)) +
           "\\margbsxn0\\headery0\\footery0\n";
  }

  // One page's table. Rows have their exact heights and the table starts at the page's first
  // view, so that every cell lies where the page draws it.
  QByteArray Page(const PreparedPage& page, const PageGrid& grid, const Margins& margins) {
    QByteArray out;
    const double top = grid.Ys.empty() ? page.TopMargin : grid.Ys.front();
    const double left = grid.Xs.empty() ? page.LeftMargin : grid.Xs.front();
    const int shift = Twips(left) - Twips(margins.Left);
    const int above = Twips(top) - Twips(margins.Top);
    if (above > 0) {
      out += "\\pard\\plain\\sb0\\sa0\\sl-" + QByteArray::number(above) + "\\slmult0\\fs2\\par\n";
    }
    for (int r = 0; r < grid.Rows(); ++r) {
      // Heights rounded from the table's top, so that the rounding does not add up down the page.
      const int height = Twips(grid.Ys[static_cast<std::size_t>(r + 1)] - grid.Ys.front()) -
                         Twips(grid.Ys[static_cast<std::size_t>(r)] - grid.Ys.front());
      QByteArray defs = "\\trowd\\trgaph0\\trleft" + QByteArray::number(shift) + "\\trrh-" +
                        QByteArray::number(std::max(1, height)) +
                        "\\trpaddl0\\trpaddr0\\trpaddt0\\trpaddb0\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3\n";
      QByteArray cells;
      int c = 0;
      while (c < grid.Cols()) {
        const int owner = grid.OwnerAt(r, c);
        int end = c + 1;
        if (owner >= 0) {
          const GridItem& item = grid.Items[static_cast<std::size_t>(owner)];
          end = item.Col1;
          defs += CellDef(grid, &item, r, end, shift);
          cells += r == item.Row0 ? CellText(item) : QByteArray("\\pard\\intbl\\cell\n");
        } else {
          while (end < grid.Cols() && grid.OwnerAt(r, end) < 0) ++end;
          defs += CellDef(grid, nullptr, r, end, shift);
          cells += "\\pard\\intbl\\cell\n";
        }
        c = end;
      }
      out += defs + cells + "\\row\n";
    }
    // The paragraph that closes the page, as small as possible so that it stays on the page.
    return out + "\\pard\\plain\\fs2\\sb0\\sa0\\sl-20\\slmult0\\par\n";
  }

  QStringList fonts_;
  std::vector<QColor> colors_;
};

}  // namespace

QByteArray RenderRtf(const PreparedPages& pages) {
  if (pages.Pages.empty()) throw rp::RosterpadError("没有可输出的页面");
  RtfWriter writer;
  return writer.Document(pages);
}

void ExportRtf(const PreparedPages& pages, const QString& path, const rp::WriteRule& rule) {
  ExportFile(path, [&] { return RenderRtf(pages); }, rule);
}

}  // namespace report
