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

// Whether `bytes`, which begin as a JPEG, end before the JPEG's end-of-image marker: a copy cut short.
// False for bytes that are not a JPEG.
bool JpegIsCutShort(const QByteArray& bytes);

// Why `bytes` cannot be the photo (UTF-8), or empty when they can: they must decode as a picture of
// at most kLargestPhotoPixels, and a JPEG must be whole (JpegIsCutShort). The size is read from the
// header first, so that a huge picture is refused without being decoded.
std::string PhotoProblem(const QByteArray& bytes);

// What is at `path` when it is not a regular file, as a message says it after the file's name:
// "不存在", "是文件夹", "是管道、设备或套接字，不是普通文件", "是指向不存在的文件的符号链接",
// "是循环的符号链接", or the reason it cannot be looked at. Empty for a regular file.
std::string NotAFileReason(const std::string& path);

// The record of the form at `form` (bytes, as the file calls take it). Raises rp::RosterpadError
// naming the file and the reason when it cannot be read or is no form (rp::ReadLrmForm: empty,
// truncated, not this format). Fields whose bytes are not GBK add one line to `warnings`; the
// record is returned all the same.
rp::TRmspbRecord ReadFormRecord(const std::string& form, std::vector<std::string>& warnings);

// The photo of the form at `form`: the bytes of its sidecar (rp::PhotoFileNameFor) when that is a
// regular file, else of `nonPhotoPath` when that is one, else nothing. A sidecar that is there but
// no file (a folder, a pipe, a link that leads nowhere or round) adds "<file> <NotAFileReason>，
// 不能作为照片" to `warnings`. A picture that PhotoProblem refuses is left out (empty) and adds
// "<file>：照片<reason>，不印照片" to `warnings`. Raises
// rp::RosterpadError when the chosen file cannot be read.
QByteArray ReadFormPhoto(const std::string& form, const std::string& nonPhotoPath, std::vector<std::string>& warnings);

}  // namespace report
