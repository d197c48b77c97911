/*
 * Converts between RTF bytes and a RichView's paragraphs, each with one character format and one
 * paragraph format. ReadRtf drives RtfParser, which reads the bytes once and keeps a stack of
 * State copies, one per open group, so each '}' restores the formatting and destination that held
 * before its '{'. Text bytes collect in pending_ and are decoded as Latin-1 or GBK only when a
 * later token or group boundary calls Flush. The font table, the default-format groups and skipped
 * groups send the same tokens to other places. WriteRtf writes the reverse: a font table,
 * {\*\defchp} and {\*\defpap} groups, then one \pard ... \par line per paragraph.
 */
#include "report/fr3/rich_text_codec.h"

#include <QMap>

#include <string>
#include <vector>

#include "report/model/gbk_text.h"
#include "report/model/rich_view.h"

namespace report {

namespace {

// A font name as the font table can hold it: no control characters, no ';', no outer spaces.
QString CleanFontName(const QString& name) {
  // Characters below U+0020 (tab included) and ';' are dropped before trimming, so " Arial;"
  // becomes "Arial"; a ';' left in would end the entry early when Flush reads the table back.
  QString out;
  for (QChar c : name) {
    if (c.unicode() >= 0x20 && c != QLatin1Char(';')) out += c;
  }
  return out.trimmed();
}

// Where tokens go: Text builds paragraphs, FontTable builds font entries, Skip drops everything,
// and DefChp/DefPap only change the state whose format EndGroup captures at the group's end.
enum class Dest { Text, FontTable, Skip, DefChp, DefPap };

struct State {
  Dest dest = Dest::Text;
  int font = -1;  // -1: the default font
  // 24 half-points is 12 pt once CharOf halves it.
  int halfPoints = 24;
  bool bold = false, italic = false, underline = false;
  RichParaFormat para;
  int uc = 1;
};

struct FontEntry {
  QByteArray nameBytes;  // \'hh bytes and plain characters
  QString name;          // \uN characters already decoded are appended to name directly
  int charset = 0;
};

// Holds references to the input and the view, so both must outlive Run; Run does not reset p_ or
// the collected paragraphs, so each parser reads only once.
class RtfParser {
 public:
  RtfParser(const QByteArray& rtf, RichView& view) : s_(rtf), view_(view) {}

  // Reads the whole RTF into the view given to the constructor.
  void Run() {
    const qsizetype n = s_.size();
    // Reading also stops at a NUL byte, even when bytes follow it.
    while (p_ < n && s_[p_] != '\0') {
      const char c = s_[p_];
      if (c == '{') {
        OpenGroup();
        continue;
      }
      if (c == '}') {
        if (!CloseGroup()) break;
        continue;
      }
      // groupStart_ is true only for the first token after a '{'; it is captured, then cleared, so
      // destination words such as \fonttbl or \* count only in that position.
      const bool wasGroupStart = groupStart_;
      groupStart_ = false;
      if (c == '\r' || c == '\n') {
        ++p_;
      } else if (c != '\\') {
        PlainByte(c);
      } else if (++p_ < n) {
        const char d = s_[p_];
        if (d == '\'') HexByte();
        else if (!IsLetter(d)) ControlSymbol(d, wasGroupStart);
        else ControlWord(wasGroupStart);
      }
    }
    Flush(st_);
    Finish(st_);
  }

 private:
  static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

  // Pending bytes are flushed under the outer state before it is saved, so text read before the
  // '{' is decoded with the font it was read under.
  void OpenGroup() {
    Flush(st_);
    stack_.push_back(st_);
    ++p_;
    groupStart_ = true;
  }
  // Ends the group at p_; false when it closes the document.
  bool CloseGroup() {
    // Flush and EndGroup run while the inner state is still current, so a default group or font
    // entry is finished before the outer state comes back; a '}' with no saved state ends reading.
    Flush(st_);
    EndGroup(st_);
    if (stack_.empty()) return false;
    st_ = stack_.back();
    stack_.pop_back();
    ++p_;
    groupStart_ = false;
    return true;
  }
  // A byte of text (or the fallback of a \uN, which is skipped).
  void PlainByte(char c) {
    ++p_;
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    AddByte(st_, c);
  }
  // \'hh at p_ (on the quote).
  void HexByte() {
    bool ok = false;
    // The two hex digits follow the quote; p_ moves past three bytes even when they are not hex,
    // and then nothing is added. Each \'hh counts as one fallback character.
    const int byte = s_.mid(p_ + 1, 2).toInt(&ok, 16);
    p_ += 3;
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    if (ok) AddByte(st_, char(byte));
  }
  // A control symbol: \* (an ignorable destination at the start of a group), escaped braces and
  // backslash, non-breaking space and hyphen.
  void ControlSymbol(char d, bool groupStart) {
    ++p_;
    if (d == '*') {
      // A \* that is not first in its group is ignored.
      if (groupStart) IgnorableDestination();
      return;
    }
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    // Any other control symbol adds nothing.
    if (d == '\\' || d == '{' || d == '}') AddByte(st_, d);
    else if (d == '~') AddChar(st_, QChar(0xA0));
    else if (d == '_') AddChar(st_, QChar(0x2011));
  }
  // After {\*: the default formats are read, every other such destination is skipped.
  void IgnorableDestination() {
    qsizetype q = p_;
    while (q < s_.size() && (s_[q] == ' ' || s_[q] == '\r' || s_[q] == '\n')) ++q;
    if (s_.mid(q, 7) == "\\defchp") {
      Flush(st_);
      st_.dest = Dest::DefChp;
      // The character fields start from the \plain values here instead of being inherited from the
      // outer group.
      st_.font = -1;
      st_.halfPoints = 24;
      st_.bold = st_.italic = st_.underline = false;
    } else if (s_.mid(q, 7) == "\\defpap") {
      Flush(st_);
      st_.dest = Dest::DefPap;
      st_.para = RichParaFormat();
    } else {
      // Skip is set on the current group's state; nested groups copy it at their '{', and the
      // outer state returns at the matching '}'.
      st_.dest = Dest::Skip;
    }
  }
  // A control word at p_ with its optional numeric argument and the space that ends it.
  void ControlWord(bool groupStart) {
    const qsizetype n = s_.size();
    const qsizetype wordStart = p_;
    while (p_ < n && IsLetter(s_[p_])) ++p_;
    const QByteArray word = s_.mid(wordStart, p_ - wordStart);
    bool hasArg = false;
    int arg = 0;
    const qsizetype argStart = p_;
    // The argument is an optional '-' and then digits: "\fs24" gives 24 and "\b0" gives 0; a bare
    // "-" fails toInt and leaves hasArg false.
    if (p_ < n && (s_[p_] == '-' || (s_[p_] >= '0' && s_[p_] <= '9'))) {
      ++p_;
      while (p_ < n && s_[p_] >= '0' && s_[p_] <= '9') ++p_;
      arg = s_.mid(argStart, p_ - argStart).toInt(&hasArg);
    }
    // The single space that ends a control word is a delimiter, not text.
    if (p_ < n && s_[p_] == ' ') ++p_;
    if (word == "u") {
      Flush(st_);
      if (hasArg) AddChar(st_, QChar(char16_t(arg < 0 ? arg + 65536 : arg)));
      skipChars_ = st_.uc;
      return;
    }
    skipChars_ = 0;  // a control word ends the fallback of a \uN
    Control(st_, word, hasArg, arg, groupStart);
  }

  void Control(State& st, const QByteArray& w, bool hasArg, int arg, bool groupStart) {
    // A skipped group ignores every control word, including destinations in nested groups.
    if (st.dest == Dest::Skip) return;
    if (groupStart) {
      // These words count as destinations only at the start of a group, so "{\info ...}" is
      // dropped while \fonttbl switches to font reading.
      static const char* const kSkip[] = {"colortbl", "stylesheet", "info",   "pict",     "object",
                                          "header",   "footer",     "footnote", "listtable", "listoverridetable",
                                          "rsidtbl",  "generator",  "themedata", "fldinst", "xmlnstbl"};
      for (const char* k : kSkip) {
        if (w == k) { st.dest = Dest::Skip; return; }
      }
      if (w == "fonttbl") { st.dest = Dest::FontTable; return; }
    }
    if (st.dest == Dest::FontTable) {
      // Indexing fonts_ with [] creates the entry, so a font with no name still exists; \fcharset
      // applies to the last \f seen, or to 0 before any.
      if (w == "f" && hasArg) { currentFont_ = arg; fonts_[arg]; }
      else if (w == "fcharset" && hasArg) fonts_[currentFont_].charset = arg;
      return;
    }
    // Text read under the old formatting is decoded and placed before any format change below
    // takes effect.
    Flush(st);
    if (w == "par") { EndParagraph(st); return; }
    if (w == "line") { AddChar(st, QChar(0x2028)); return; }
    if (w == "tab") { AddChar(st, QLatin1Char('\t')); return; }
    if (w == "ansicpg" && hasArg) { codePage_ = arg; return; }
    if (w == "deff" && hasArg) { defaultFont_ = arg; return; }
    if (w == "uc" && hasArg) { st.uc = arg < 0 ? 0 : arg; return; }
    if (w == "pard") { st.para = RichParaFormat(); return; }
    if (w == "plain") { st.font = -1; st.halfPoints = 24; st.bold = st.italic = st.underline = false; return; }
    if (w == "f" && hasArg) { st.font = arg; return; }
    // A size of zero or less is ignored and the previous size kept.
    if (w == "fs" && hasArg) { if (arg > 0) st.halfPoints = arg; return; }
    if (w == "b") { st.bold = !hasArg || arg != 0; return; }
    if (w == "i") { st.italic = !hasArg || arg != 0; return; }
    if (w == "ul") { st.underline = !hasArg || arg != 0; return; }
    if (w == "ulnone") { st.underline = false; return; }
    if (w == "li" && hasArg) { st.para.LeftIndent = arg; return; }
    if (w == "fi" && hasArg) { st.para.FirstIndent = arg; return; }
    if (w == "ri" && hasArg) { st.para.RightIndent = arg; return; }
    if (w == "ql") { st.para.Align = RichAlign::Left; return; }
    if (w == "qc") { st.para.Align = RichAlign::Center; return; }
    if (w == "qr") { st.para.Align = RichAlign::Right; return; }
    if (w == "qj") { st.para.Align = RichAlign::Justify; return; }
  }

  RichCharFormat CharOf(const State& st) const {
    RichCharFormat f;
    // Font -1 means \deff. The name comes from that entry, else from the first non-empty entry in
    // fonts_ (the lowest number, by QMap order), else FontName keeps its default.
    const int index = st.font >= 0 ? st.font : defaultFont_;
    auto it = fonts_.find(index);
    if (it != fonts_.end() && !CleanFontName(it->name).isEmpty()) f.FontName = CleanFontName(it->name);
    else if (!fonts_.isEmpty() && !CleanFontName(fonts_.first().name).isEmpty()) f.FontName = CleanFontName(fonts_.first().name);
    f.Size = st.halfPoints / 2.0;
    f.Bold = st.bold;
    f.Italic = st.italic;
    f.Underline = st.underline;
    return f;
  }

  void AddByte(State& st, char b) {
    // Bytes inside skipped or default groups are dropped; font-table bytes are kept for Flush to
    // split into names.
    if (st.dest == Dest::Skip || st.dest == Dest::DefChp || st.dest == Dest::DefPap) return;
    pending_ += b;
  }
  void AddChar(State& st, QChar ch) {
    if (st.dest == Dest::FontTable) {
      FontEntry& f = fonts_[currentFont_];
      DecodeFontBytes(f);
      f.name += ch;
      return;
    }
    if (st.dest != Dest::Text) return;
    Touch(st);
    text_ += ch;
  }
  // Marks the paragraph as begun: its character format is the one at its first character.
  void Touch(const State& st) {
    // Only the format at a paragraph's first text is kept; a change later in the paragraph shows
    // only in the next paragraph that begins.
    if (!begun_) {
      begun_ = true;
      paraChar_ = CharOf(st);
    }
  }
  bool IsGbk(const State& st) const {
    const int index = st.font >= 0 ? st.font : defaultFont_;
    auto it = fonts_.find(index);
    // A charset other than 0 or 1 decides alone (134 or 136 mean GBK, any other Latin-1); charset
    // 0 or 1, or a font missing from the table, falls back to \ansicpg being 936.
    if (it != fonts_.end() && it->charset != 0 && it->charset != 1) return it->charset == 134 || it->charset == 136;
    return codePage_ == 936;
  }
  QString Decode(const QByteArray& bytes, bool gbk) const {
    if (!gbk) return QString::fromLatin1(bytes);
    return FromGbk(bytes);
  }
  // Moves the undecoded bytes of a font name into its name.
  void DecodeFontBytes(FontEntry& f) const {
    if (f.nameBytes.isEmpty()) return;
    // Uses the same rule as IsGbk, applied to the entry's own charset.
    f.name += Decode(f.nameBytes, f.charset == 134 || f.charset == 136 || (f.charset <= 1 && codePage_ == 936));
    f.nameBytes.clear();
  }
  void Flush(State& st) {
    if (pending_.isEmpty()) return;
    QByteArray bytes;
    bytes.swap(pending_);
    if (st.dest == Dest::FontTable) {
      FontEntry& f = fonts_[currentFont_];
      for (char b : bytes) {
        // Bytes up to a ';' make the current entry's name, which is decoded and cleaned at the
        // ';'.
        if (b == ';') {
          DecodeFontBytes(f);
          f.name = CleanFontName(f.name);
        } else {
          f.nameBytes += b;
        }
      }
      return;
    }
    // Bytes in skipped or default groups are discarded here.
    if (st.dest != Dest::Text) return;
    Touch(st);
    text_ += Decode(bytes, IsGbk(st));
  }
  void EndGroup(State& st) {
    if (st.dest == Dest::DefChp) { defChar_ = CharOf(st); hasDefChar_ = true; }
    if (st.dest == Dest::DefPap) { defPara_ = st.para; hasDefPara_ = true; }
    // An entry whose name has no ';' is finished at the end of its group.
    if (st.dest == Dest::FontTable && !fonts_[currentFont_].nameBytes.isEmpty()) {
      FontEntry& f = fonts_[currentFont_];
      DecodeFontBytes(f);
      f.name = CleanFontName(f.name);
    }
  }
  void EndParagraph(State& st) {
    if (st.dest != Dest::Text) return;
    Touch(st);
    // A \par with no text before it still gives an empty paragraph that carries the current
    // formats.
    paragraphs_.push_back(RichParagraph{text_, paraChar_, st.para});
    text_.clear();
    begun_ = false;
  }
  void Finish(State& st) {
    // Trailing text without a \par becomes a last paragraph; an empty tail adds none.
    if (!text_.isEmpty()) EndParagraph(st);
    view_.Paragraphs = paragraphs_;
    if (hasDefChar_) view_.DefaultChar = defChar_;
    else view_.DefaultChar = paragraphs_.empty() ? CharOf(st) : paragraphs_.front().Char;
    if (hasDefPara_) view_.DefaultPara = defPara_;
    else view_.DefaultPara = paragraphs_.empty() ? st.para : paragraphs_.front().Para;
  }

  const QByteArray& s_;
  RichView& view_;
  qsizetype p_ = 0;           // the next byte to read
  std::vector<State> stack_;  // the states of the groups around p_
  State st_;
  int skipChars_ = 0;         // fallback characters of a \uN still to skip
  bool groupStart_ = false;   // the previous token opened a group
  // Keyed by \f number, so first() is the lowest-numbered font.
  QMap<int, FontEntry> fonts_;
  int currentFont_ = 0;
  int defaultFont_ = 0;
  // Until \ansicpg says otherwise, bytes are decoded as Latin-1 unless a font's charset asks for
  // GBK.
  int codePage_ = 1252;
  QByteArray pending_;
  QString text_;
  bool begun_ = false;
  RichCharFormat paraChar_;
  std::vector<RichParagraph> paragraphs_;
  RichCharFormat defChar_;
  RichParaFormat defPara_;
  bool hasDefChar_ = false, hasDefPara_ = false;
};

void AppendText(QByteArray& out, const QString& text) {
  for (QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u == '\\' || u == '{' || u == '}') { out += '\\'; out += char(u); }
    else if (u == '\t') out += "\\tab ";
    else if (u == 0x2028) out += "\\line ";
    else if (u >= 0x20 && u < 0x80) out += char(u);
    else if (u < 0x20) out += "\\'" + QByteArray::number(int(u), 16).rightJustified(2, '0');
    else out += "\\u" + QByteArray::number(int(int16_t(u))) + '?';
  }
}

QByteArray CharCodes(const RichCharFormat& f, int fontIndex) {
  // The size is written in half-points, rounded: 10.5 pt becomes \fs21.
  QByteArray out = "\\f" + QByteArray::number(fontIndex) + "\\fs" + QByteArray::number(qRound(f.Size * 2));
  if (f.Bold) out += "\\b";
  if (f.Italic) out += "\\i";
  if (f.Underline) out += "\\ul";
  return out;
}

// All three indents are always written, so the paragraph format read back does not depend on the
// defaults.
QByteArray ParaCodes(const RichParaFormat& p) {
  QByteArray out = "\\li" + QByteArray::number(p.LeftIndent) + "\\fi" + QByteArray::number(p.FirstIndent) + "\\ri" +
                   QByteArray::number(p.RightIndent);
  switch (p.Align) {
    case RichAlign::Left: out += "\\ql"; break;
    case RichAlign::Center: out += "\\qc"; break;
    case RichAlign::Right: out += "\\qr"; break;
    case RichAlign::Justify: out += "\\qj"; break;
  }
  return out;
}

}  // namespace

void ReadRtf(const QByteArray& rtf, RichView& view) {
  // The view is cleared first so none of its earlier content survives, even when the RTF holds
  // nothing.
  view.Paragraphs.clear();
  view.DefaultChar = RichCharFormat();
  view.DefaultPara = RichParaFormat();
  RtfParser(rtf, view).Run();
}

QByteArray WriteRtf(const RichView& view) {
  QStringList fonts;
  // Returns the first index of a name, adding it if new, so equal names share one \f entry.
  auto fontIndex = [&fonts](const QString& name) {
    qsizetype i = fonts.indexOf(name);
    if (i < 0) { fonts << name; i = fonts.size() - 1; }
    return int(i);
  };
  // The default font is registered first, so it gets index 0, which matches \deff0 and the \f0
  // written in the \defchp group.
  fontIndex(view.DefaultChar.FontName);
  for (const auto& p : view.Paragraphs) fontIndex(p.Char.FontName);

  QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang2052\\uc1{\\fonttbl";
  for (int i = 0; i < fonts.size(); ++i) {
    // Every entry is written with charset 134, which the reader decodes as GBK.
    out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset134 ";
    AppendText(out, CleanFontName(fonts[i]));
    out += ";}";
  }
  out += "}\r\n{\\*\\defchp " + CharCodes(view.DefaultChar, 0) + "}{\\*\\defpap " + ParaCodes(view.DefaultPara) + "}\r\n";
  for (const auto& p : view.Paragraphs) {
    // The space after the codes ends the last control word, so text starting with a letter or
    // digit is not read into it.
    out += "\\pard" + ParaCodes(p.Para) + "\\plain" + CharCodes(p.Char, fontIndex(p.Char.FontName)) + ' ';
    AppendText(out, p.Text);
    out += "\\par\r\n";
  }
  out += '}';
  return out;
}

}  // namespace report
