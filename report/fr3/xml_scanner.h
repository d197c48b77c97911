#pragma once
// A lenient reader for the XML of template files. It works on bytes: attribute values come out with
// their character references resolved but otherwise as the file holds them, so that the template
// reader can decide between UTF-8 and GBK for each value. It never fails for the bytes of a value.

#include <QByteArray>

#include <memory>
#include <utility>
#include <vector>

#include "core/io/rosterpad_error.h"

namespace report {

struct XmlElement {
  QByteArray Name;
  std::vector<std::pair<QByteArray, QByteArray>> Attributes;  // in file order, references resolved
  int Line = 0;                                               // line of the start tag, from 1
  // Where the element stands in the bytes: the start tag from '<' to after its '>', then the end
  // of the element (after its end tag, or the start tag's end when it closes itself), and for each
  // attribute the span from its name to after its closing quote.
  qsizetype TagBegin = 0, TagEnd = 0, End = 0;
  std::vector<std::pair<qsizetype, qsizetype>> AttributeSpans;
  std::vector<std::unique_ptr<XmlElement>> Children;
};

// Parses `bytes` into the root element. A structural fault (the file is not XML, a tag that is not
// closed, a mismatched end tag) raises XmlSyntaxError with the line of the fault.
std::unique_ptr<XmlElement> ParseXml(const QByteArray& bytes);

// what() is the message without the line; the template reader adds the file and the line.
struct XmlSyntaxError : rp::RosterpadError {
  XmlSyntaxError(int line, const QByteArray& message)
      : rp::RosterpadError(message.toStdString()), Line(line), Message(message) {}
  int Line;
  QByteArray Message;
};

}  // namespace report
