#pragma once
// A TrueType font program with one empty glyph, for the invisible text a PDF lays over text drawn as
// outlines: it gives viewers a font to select, search and copy that text with, and draws nothing.

#include <QByteArray>

namespace report {

// The font program (units per em 1000, glyph 0 empty with advance 1000); the same bytes every call.
QByteArray GlyphlessTrueType();

}  // namespace report
