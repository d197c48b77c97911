#pragma once
// The rich text of a RichView as RTF, as template files store it.

#include <QByteArray>

namespace report {

class RichView;

// Replaces the paragraphs and default formats of `view` by those of `rtf`: the font table, font,
// size (\fs), bold/italic/underline, indents (\li, \fi, \ri), alignment and the plain text
// (Unicode \uN and \'hh in the document's or the font's code page); paragraphs end at \par. The
// default formats come from {\*\defchp} and {\*\defpap} when present, else from the first
// paragraph. Never fails: what it does not understand is skipped.
void ReadRtf(const QByteArray& rtf, RichView& view);

// The content of `view` as RTF (code page 936, non-ASCII text as \uN), which ReadRtf reads back to
// the same paragraphs and default formats.
QByteArray WriteRtf(const RichView& view);

}  // namespace report
