#pragma once
// Saving an edited template as the changes to its file: the file's bytes stay as they are, and only
// what the edit changed is written into them. So a template keeps its layout, its attribute order,
// the attributes and elements the reader does not model, and anything a form's fill put into the
// report in memory (texts, fonts, margins, paragraphs), which is the same before and after the edit.

#include <QByteArray>

#include "report/model/report.h"

namespace report {

// `original` with the changes from `before` to `edited` written into it. `before` is the report as
// it stood when the edit began (read from `original`, possibly filled since); `edited` is that
// report now. Objects are matched by name among the children of the same parent (pages among the
// pages). For each object in both, the attributes whose written value differs between `before` and
// `edited` are replaced in place, added at the end of the start tag, or removed; everything else of
// its element keeps its bytes. An object of `before` that `edited` no longer holds is removed with
// its line; an object of `edited` that `before` did not hold is written as the template writer
// writes it, after the object it follows in `edited`; children keep the order of `edited`.
// Elements of `original` that `before` does not hold (data sets, variables) stay as they are.
// Without changes the result equals `original` byte for byte. `original` that cannot be parsed
// raises rp::RosterpadError.
QByteArray WriteTemplateChanges(const QByteArray& original, const Report& before, const Report& edited);

}  // namespace report
