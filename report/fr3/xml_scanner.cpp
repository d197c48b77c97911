/*
 * Turns template bytes into a tree of XmlElement in one forward pass. Scanner keeps a byte
 * position p_ and a line count line_. Run skips character data, declarations, comments and CDATA,
 * builds an element for each start tag with ReadAttributes, and keeps the open elements on a stack
 * whose top receives new children. An end tag must match the top of that stack. Every structural
 * fault throws XmlSyntaxError carrying line_ at the moment of the throw.
 */
#include "report/fr3/xml_scanner.h"

#include <cstring>

namespace report {

namespace {

class Scanner {
 public:
  explicit Scanner(const QByteArray& bytes) : s_(bytes.constData()), n_(bytes.size()) {}

  std::unique_ptr<XmlElement> Run() {
    // A UTF-8 byte order mark is stepped over, so it is not taken for text before the root.
    if (n_ >= 3 && uchar(s_[0]) == 0xEF && uchar(s_[1]) == 0xBB && uchar(s_[2]) == 0xBF) p_ = 3;
    std::unique_ptr<XmlElement> root;
    std::vector<XmlElement*> open;
    for (;;) {
      // Character data between tags is not part of a template: skip it.
      while (p_ < n_ && s_[p_] != '<') {
        // Only before the root does non-space text mean the bytes are not XML; text inside
        // elements is skipped.
        if (!root && !IsSpace(s_[p_])) Fail("not an XML file: expected '<'");
        Advance();
      }
      if (p_ >= n_) break;
      if (StartsWith("<?")) { SkipPast("?>"); continue; }
      if (StartsWith("<!--")) { SkipPast("-->"); continue; }
      if (StartsWith("<![CDATA[")) { SkipPast("]]>"); continue; }
      if (StartsWith("<!")) { SkipPast(">"); continue; }
      if (StartsWith("</")) {
        const int line = line_;
        p_ += 2;
        QByteArray name = ReadName();
        SkipSpaces();
        if (p_ >= n_ || s_[p_] != '>') Fail("malformed end tag");
        ++p_;
        if (!open.empty()) open.back()->End = p_;
        if (open.empty() || open.back()->Name != name) {
          // SkipSpaces may have counted newlines inside the end tag, as in "</a\n>", so the error
          // reports the line where the end tag began.
          line_ = line;
          Fail("end tag </" + name + "> does not match " +
               (open.empty() ? QByteArray("any open element") : "<" + open.back()->Name + ">"));
        }
        open.pop_back();
        continue;
      }
      if (root && open.empty()) break;  // anything after the root element is ignored
      auto element = std::make_unique<XmlElement>();
      element->Line = line_;
      element->TagBegin = p_;
      ++p_;
      element->Name = ReadName();
      if (element->Name.isEmpty()) Fail("not an XML file: '<' is not followed by an element name");
      bool selfClosing = ReadAttributes(*element);
      // End starts equal to TagEnd; for an element that is not self-closing, its end tag
      // overwrites End later.
      element->TagEnd = element->End = p_;
      // The pointer stays valid after the unique_ptr moves into root or a parent's Children, so
      // the stack can refer to the element.
      XmlElement* raw = element.get();
      if (!root) {
        root = std::move(element);
      } else {
        open.back()->Children.push_back(std::move(element));
      }
      if (!selfClosing) open.push_back(raw);
      // The check follows the push, so a 257th open element throws.
      if (open.size() > 256) Fail("elements nested too deep");
    }
    if (!root) Fail("not an XML file: no element");
    if (!open.empty()) Fail("unexpected end of file: <" + open.back()->Name + "> is not closed");
    return root;
  }

 private:
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  // The line reported is whatever line_ holds at the call, so callers set it first when it must
  // differ.
  [[noreturn]] void Fail(const QByteArray& message) { throw XmlSyntaxError{line_, message}; }
  bool StartsWith(const char* t) const {
    qsizetype i = 0;
    for (; t[i]; ++i) {
      if (p_ + i >= n_ || s_[p_ + i] != t[i]) return false;
    }
    return true;
  }
  void Advance() {
    if (s_[p_] == '\n') ++line_;
    ++p_;
  }
  void SkipPast(const char* t) {
    while (p_ < n_ && !StartsWith(t)) Advance();
    // Reaching the end without the terminator throws; otherwise p_ ends just past it.
    if (p_ >= n_) Fail(QByteArray("unexpected end of file: missing '") + t + "'");
    p_ += qsizetype(strlen(t));
  }
  void SkipSpaces() {
    while (p_ < n_ && IsSpace(s_[p_])) Advance();
  }
  QByteArray ReadName() {
    const qsizetype start = p_;
    while (p_ < n_ && !IsSpace(s_[p_]) && s_[p_] != '/' && s_[p_] != '>' && s_[p_] != '=' && s_[p_] != '<') ++p_;
    return QByteArray(s_ + start, p_ - start);
  }
  // Reads the attributes up to '>' or '/>'; returns true for '/>'.
  bool ReadAttributes(XmlElement& element) {
    for (;;) {
      SkipSpaces();
      if (p_ >= n_) Fail("unexpected end of file inside <" + element.Name + ">");
      if (s_[p_] == '>') { ++p_; return false; }
      if (StartsWith("/>")) { p_ += 2; return true; }
      const qsizetype nameStart = p_;
      QByteArray name = ReadName();
      if (name.isEmpty()) Fail("malformed attribute in <" + element.Name + ">");
      SkipSpaces();
      if (p_ >= n_ || s_[p_] != '=') Fail("attribute " + name + " has no value");
      ++p_;
      SkipSpaces();
      if (p_ >= n_ || (s_[p_] != '"' && s_[p_] != '\'')) Fail("value of attribute " + name + " is not quoted");
      const char quote = s_[p_++];
      const qsizetype start = p_;
      while (p_ < n_ && s_[p_] != quote) Advance();
      if (p_ >= n_) Fail("unexpected end of file in the value of attribute " + name);
      // The value has its references resolved but keeps its bytes undecoded, leaving the choice
      // between UTF-8 and GBK to the reader.
      element.Attributes.emplace_back(name, Unescape(QByteArray(s_ + start, p_ - start)));
      ++p_;
      // The span runs from the attribute's name to just past its closing quote.
      element.AttributeSpans.emplace_back(nameStart, p_);
    }
  }

  static void AppendUtf8(QByteArray& out, uint cp) {
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      // Example: U+00E9 gives 0xC3 0xA9, since 0xE9 >> 6 is 3 and 0xE9 & 0x3F is 0x29.
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | (cp >> 18));
      out += char(0x80 | ((cp >> 12) & 0x3F));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }

  // Resolves character and the five predefined entity references; anything else stays as written.
  static QByteArray Unescape(const QByteArray& raw) {
    if (!raw.contains('&')) return raw;
    QByteArray out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') { out += raw[i]; continue; }
      const qsizetype semi = raw.indexOf(';', i);
      // Without a ';' within 12 bytes the '&' is copied as a plain byte; "a&b" stays "a&b".
      if (semi < 0 || semi - i > 12) { out += raw[i]; continue; }
      const QByteArray ref = raw.mid(i + 1, semi - i - 1);
      bool ok = false;
      uint cp = 0;
      // "&#x41;" yields ref "#x41" and code point 0x41, 'A'; an empty number leaves ok false.
      if (ref.startsWith("#x") || ref.startsWith("#X")) cp = ref.mid(2).toUInt(&ok, 16);
      else if (ref.startsWith('#')) cp = ref.mid(1).toUInt(&ok, 10);
      else if (ref == "lt") { cp = '<'; ok = true; }
      else if (ref == "gt") { cp = '>'; ok = true; }
      else if (ref == "amp") { cp = '&'; ok = true; }
      else if (ref == "quot") { cp = '"'; ok = true; }
      else if (ref == "apos") { cp = '\''; ok = true; }
      // An unknown name, an unparsable number, or a code point outside Unicode or among the
      // surrogates copies only the '&', and the rest of the reference follows as plain bytes.
      if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { out += raw[i]; continue; }
      AppendUtf8(out, cp);
      // Setting i to the ';' lets the loop's ++i step past it.
      i = semi;
    }
    return out;
  }

  const char* s_;
  qsizetype n_;
  // p_ indexes the next unread byte; line_ counts from 1 and only Advance raises it.
  qsizetype p_ = 0;
  int line_ = 1;
};

}  // namespace

std::unique_ptr<XmlElement> ParseXml(const QByteArray& bytes) { return Scanner(bytes).Run(); }

}  // namespace report
