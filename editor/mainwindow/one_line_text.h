#pragma once
// One-line editors keep one line and every character: a text with line breaks or tabs (pasted from
// a spreadsheet cell, a web page, a letter) becomes one line, and no editor cuts a long text.

#include <QString>

class QLineEdit;

namespace ui {

// `text` as one line: each run of line breaks, tabs and other line-ending characters (CR, LF, TAB,
// VT, FF, U+0085, U+2028, U+2029) becomes one space, and spaces at either end of a text that had such
// a run are trimmed. A text without them is returned as it is, spaces included.
QString OneLineText(const QString& text);

// Makes `edit` a one-line editor that keeps every character: its length limit is lifted (Qt cuts
// at 32,767 characters by default, which would shorten a long field on the next save), and whatever
// the user pastes or drops into it is turned into OneLineText at once. The program's own setText is
// left as it is.
void KeepOneLine(QLineEdit* edit);

}  // namespace ui
