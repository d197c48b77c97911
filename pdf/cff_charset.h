#pragma once
// The glyph-to-CID map of a CFF font program (the "CFF " table of an OpenType font), which a PDF
// needs to name the glyphs of a CID-keyed CFF font by their CIDs.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace report {

struct CffCharset {
  bool CidKeyed = false;      // the Top DICT starts with ROS
  int GlyphCount = 0;         // entries of the CharStrings INDEX
  std::vector<uint16_t> Cids;  // by glyph id, for a CID-keyed font; empty otherwise
};

// Reads the header, Top DICT (ROS, charset, CharStrings) and charset of `cff`. Throws
// rp::RosterpadError with the reason when the table is damaged or uses a charset format other than
// 0, 1 and 2 (a CID-keyed font always has one of those).
CffCharset ReadCffCharset(const QByteArray& cff);

}  // namespace report
