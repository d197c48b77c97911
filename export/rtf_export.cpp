#include "export/rtf_export.h"

#include <QColor>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "core/io/rosterpad_error.h"
#include "export/export_file.h"
#include "export/page_cells.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/rich_view.h"

namespace report {

namespace {

constexpr double kTwipsPerMm = 1440 / 25.4;
constexpr double kTwipsPerPx = 15;  // 1440 / 96
constexpr double kPictureDpi = 150;

int Twips(double mm) { return static_cast<int>(std::lround(mm * kTwipsPerMm)); }

// Plain text as RTF: \ { } escaped, everything outside ASCII as \uN? (UTF-16 units, signed).
QByteArray Escape(const QString& text) {
  QByteArray out;
  for (const QChar c : text) {
    const ushort u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == '\t') {
      out += "\\tab ";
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
  for (const QString& line : lines) escaped << Escape(line);
  return escaped.join("\\line ");
}

class RtfWriter {
 public:
  QByteArray Document(const PreparedPages& pages) {
    QByteArray body;
    for (std::size_t i = 0; i < pages.Pages.size(); ++i) {
      if (i > 0) body += "\\sect ";
      body += Page(pages.Pages[i]);
    }
    if (fonts_.isEmpty()) fonts_ << QStringLiteral("宋体");
    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\uc1\\deff0\n{\\fonttbl";
    for (int i = 0; i < fonts_.size(); ++i) {
      out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset134 " + Escape(fonts_[i]) + ";}";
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

  // The character format of one paragraph, from \plain on: nothing of the paragraph before it
  // (the title's bold above all) carries over.
  QByteArray CharFormat(const QString& fontName, double size, bool bold, bool italic, bool underline,
                        const QColor& color) {
    QByteArray f = "\\plain\\f" + QByteArray::number(FontIndex(fontName)) + "\\fs" +
                   QByteArray::number(std::max(2L, std::lround((size > 0 ? size : 9) * 2))) + "\\cf" +
                   QByteArray::number(ColorIndex(color));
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
  QByteArray CellDef(const PageGrid& grid, const GridItem* item, int row, int c1) {
    QByteArray def;
    if (item) {
      if (item->Row1 - item->Row0 > 1) def += row == item->Row0 ? "\\clvmgf" : "\\clvmrg";
      VAlign v = VAlign::Top;
      if (item->TextObject->Kind() == ObjectKind::Memo) v = static_cast<const MemoView&>(*item->TextObject).VertAlign;
      if (item->Object->Kind() == ObjectKind::Picture) v = VAlign::Center;
      def += v == VAlign::Center ? "\\clvertalc" : v == VAlign::Bottom ? "\\clvertalb" : "\\clvertalt";
      const Frame* frame = nullptr;
      switch (item->Object->Kind()) {
        case ObjectKind::Memo: frame = &static_cast<const MemoView&>(*item->Object).Border; break;
        case ObjectKind::Rich: frame = &static_cast<const RichView&>(*item->Object).Border; break;
        case ObjectKind::Picture: frame = &static_cast<const PictureView&>(*item->Object).Border; break;
        default: break;
      }
      if (frame) {
        // Top and bottom only on the first and last row of a merged cell.
        if ((frame->Typ & Frame::Top) && row == item->Row0) def += Border("t", frame->TopLine);
        if (frame->Typ & Frame::Left) def += Border("l", frame->LeftLine);
        if ((frame->Typ & Frame::Bottom) && row == item->Row1 - 1) def += Border("b", frame->BottomLine);
        if (frame->Typ & Frame::Right) def += Border("r", frame->RightLine);
      }
    }
    def += "\\cellx" + QByteArray::number(Twips(grid.Xs[static_cast<std::size_t>(c1)] - grid.Xs.front()));
    return def + '\n';
  }

  QByteArray CellText(const GridItem& item) {
    const ReportObject& object = *item.TextObject;
    if (object.Kind() == ObjectKind::Memo) {
      const auto& memo = static_cast<const MemoView&>(object);
      const char* align = memo.HorzAlign == HAlign::Center  ? "\\qc"
                          : memo.HorzAlign == HAlign::Right ? "\\qr"
                          : memo.HorzAlign == HAlign::Block ? "\\qj"
                                                            : "\\ql";
      return QByteArray("\\pard\\intbl\\sl0") + align + ' ' +
             CharFormat(memo.Font.Name, memo.Font.Size, memo.Font.Bold, memo.Font.Italic, memo.Font.Underline,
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
        out += QByteArray("\\pard\\intbl") + align + "\\li" + QByteArray::number(p.Para.LeftIndent) + "\\fi" +
               QByteArray::number(p.Para.FirstIndent) + "\\ri" + QByteArray::number(p.Para.RightIndent) + ' ' +
               CharFormat(p.Char.FontName, p.Char.Size, p.Char.Bold, p.Char.Italic, p.Char.Underline, Qt::black) +
               Escape(p.Text) + (i + 1 == last ? "\\cell\n" : "\\par\n");
      }
      return out;
    }
    // A picture, shrunk by its cell's padding so that its row needs no more than its own height.
    const QRectF box = item.Rect.adjusted(0.5, 0.5, -0.5, -0.5);
    if (box.width() <= 0 || box.height() <= 0) return "\\pard\\intbl\\cell\n";
    const QByteArray png = PictureCellPng(*item.Object, box, kPictureDpi);
    const int pw = std::max(1, qRound(box.width() / 25.4 * kPictureDpi));
    const int ph = std::max(1, qRound(box.height() / 25.4 * kPictureDpi));
    return "\\pard\\intbl\\qc\\sl0 {\\pict\\pngblip\\picw" + QByteArray::number(pw) + "\\pich" +
           QByteArray::number(ph) + "\\picwgoal" + QByteArray::number(Twips(box.width())) + "\\pichgoal" +
           QByteArray::number(Twips(box.height())) + '\n' + png.toHex() + "}\\cell\n";
  }

  QByteArray Page(const PreparedPage& page) {
    const PageGrid grid = BuildGrid(page);
    QByteArray out = "\\sectd\\sbkpage\\pgwsxn" + QByteArray::number(Twips(page.PaperWidth)) + "\\pghsxn" +
                     QByteArray::number(Twips(page.PaperHeight));
    if (page.PaperWidth > page.PaperHeight) out += "\\lndscpsxn";
    // The table starts where the page's first view does; the right margin is the room the page
    // leaves right of its last view.
    const double left = grid.Xs.empty() ? page.LeftMargin : grid.Xs.front();
    const double top = grid.Ys.empty() ? page.TopMargin : grid.Ys.front();
    const double right = grid.Xs.empty() ? page.RightMargin : std::max(0.0, page.PaperWidth - grid.Xs.back());
    out += "\\marglsxn" + QByteArray::number(Twips(left)) + "\\margrsxn" + QByteArray::number(Twips(right)) +
           "\\margtsxn" + QByteArray::number(Twips(top)) + "\\margbsxn0\\headery0\\footery0\n";
    // Each row at least as high as on the page (a positive \trrh): a row whose text needs more
    // room, such as a two-line label in a word processor's font, grows instead of clipping it.
    for (int r = 0; r < grid.Rows(); ++r) {
      const double height = grid.Ys[static_cast<std::size_t>(r + 1)] - grid.Ys[static_cast<std::size_t>(r)];
      QByteArray defs = "\\trowd\\trgaph0\\trleft0\\trrh" + QByteArray::number(std::max(1, Twips(height))) +
                        "\\trpaddl30\\trpaddr30\\trpaddt0\\trpaddb0\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3\n";
      QByteArray cells;
      int c = 0;
      while (c < grid.Cols()) {
        const int owner = grid.OwnerAt(r, c);
        int end = c + 1;
        if (owner >= 0) {
          const GridItem& item = grid.Items[static_cast<std::size_t>(owner)];
          end = item.Col1;
          defs += CellDef(grid, &item, r, end);
          cells += r == item.Row0 ? CellText(item) : QByteArray("\\pard\\intbl\\cell\n");
        } else {
          while (end < grid.Cols() && grid.OwnerAt(r, end) < 0) ++end;
          defs += CellDef(grid, nullptr, r, end);
          cells += "\\pard\\intbl\\cell\n";
        }
        c = end;
      }
      out += defs + cells + "\\row\n";
    }
    // The paragraph that closes the page, as small as possible so that it stays on the page.
    return out + "\\pard\\plain\\fs2\\sl0\\par\n";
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

void ExportRtf(const PreparedPages& pages, const QString& path) {
  ExportFile(path, [&] { return RenderRtf(pages); });
}

}  // namespace report
