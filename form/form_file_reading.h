#pragma once
// Reading a form's file for a fill outside the editor: its record, told apart from a file that is
// no form, and the photo beside it, checked before it is drawn. The command line's fill, render
// and batch and the check of many forms read forms this one way.

#include <QByteArray>

#include <string>
#include <vector>

#include "core/rmspb_record.h"

namespace report {

// The largest photo the fill takes, in pixels (width times height).
constexpr long long kLargestPhotoPixels = 50'000'000;

// Why `bytes` cannot be the photo (UTF-8), or empty when they can: they must decode as a picture of
// at most kLargestPhotoPixels. The size is read from the header first, so that a huge picture is
// refused without being decoded.
std::string PhotoProblem(const QByteArray& bytes);

// The record of the form at `form` (bytes, as the file calls take it). Raises rp::RosterpadError
// naming the file and the reason when it cannot be read or is no form (rp::ReadLrmForm: empty,
// truncated, not this format). Fields whose bytes are not GBK add one line to `warnings`; the
// record is returned all the same.
rp::TRmspbRecord ReadFormRecord(const std::string& form, std::vector<std::string>& warnings);

// The photo of the form at `form`: the bytes of its sidecar (rp::PhotoFileNameFor) when that is a
// regular file, else of `nonPhotoPath` when that is one, else nothing. A picture that PhotoProblem
// refuses is left out (empty) and adds "<file>：照片<reason>，不印照片" to `warnings`. Raises
// rp::RosterpadError when the chosen file cannot be read.
QByteArray ReadFormPhoto(const std::string& form, const std::string& nonPhotoPath, std::vector<std::string>& warnings);

}  // namespace report
