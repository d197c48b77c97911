#pragma once
// The Qt side of GBK: QString and the GBK bytes the core keeps (core/io/gbk.h does the
// conversion). Every QString that comes from or goes to GBK bytes crosses here, under one rule:
//
// - Decoding never fails and never changes the bytes it was given: each byte sequence that is not
//   GBK becomes one U+FFFD (the record keeps its bytes; only what is shown has U+FFFD).
// - Encoding never turns a character into something else unseen. EncodeGbk lists every character
//   GBK cannot hold and leaves it out, for callers that refuse such text and name the character
//   (saving the layout settings, a GBK CSV, the command line's texts) or that check what the text
//   would be (the editor's field marks). GbkOrQuestionMarks writes "?" in its place, for texts that
//   only feed what is drawn or were checked before (the appointment matters filled into the
//   preview, the settings text after its check): two functions, because a preview must show what
//   is typed while a save must refuse it.
// - A lone surrogate is a character GBK cannot hold. That includes U+DC80..U+DCFF, which
//   report::LocalPath uses to keep a file name's bytes that are not UTF-8: such a byte is never
//   written back into GBK text (it would make a lead byte without its pair).

#include <QByteArray>
#include <QString>

#include <string>

#include "core/io/gbk.h"

namespace report {

// GBK bytes as text; U+FFFD for each byte sequence that is not GBK.
QString FromGbk(const std::string& gbk);
QString FromGbk(const QByteArray& gbk);

// `text` as GBK: the encodable characters in `gbk`, every other one in `unencodable` (offsets in
// text.toUtf8(); `character` is the character as UTF-8, or a lone surrogate U+DC80..U+DCFF as the
// byte it stands for, "\x81", and any other lone surrogate as "\uD800").
rp::GbkEncoding EncodeGbk(const QString& text);

// `text` as GBK with "?" for each character EncodeGbk lists.
std::string GbkOrQuestionMarks(const QString& text);

}  // namespace report
