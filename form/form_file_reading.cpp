#include "form/form_file_reading.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cerrno>

#include "core/io/file_bytes.h"
#include "core/io/file_reason.h"
#include "core/io/file_system_entries.h"
#include "core/io/printable_text.h"
#include "core/lrm_file.h"
#include "core/lrm_form_check.h"

namespace report {

bool JpegIsCutShort(const QByteArray& bytes) {
  const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
  const qsizetype size = bytes.size();
  if (size < 2 || at(0) != 0xFF || at(1) != 0xD8) return false;
  qsizetype i = 2;
  for (;;) {
    // A marker: 0xFF (any number of them), then its code.
    if (i >= size || at(i) != 0xFF) return true;
    while (i < size && at(i) == 0xFF) ++i;
    if (i >= size) return true;
    const unsigned char code = at(i++);
    if (code == 0xD9) return false;                                      // the end of the image
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;        // markers without a length
    if (i + 2 > size) return true;
    const qsizetype length = (static_cast<qsizetype>(at(i)) << 8) | at(i + 1);
    if (length < 2) return true;
    i += length;
    if (i > size) return true;
    if (code != 0xDA) continue;
    // After the start of a scan comes its coded data, up to the next marker that is not a stuffed
    // 0xFF (0xFF 0x00) or a restart marker.
    for (;;) {
      if (i + 1 >= size) return true;
      if (at(i) == 0xFF && at(i + 1) != 0x00 && !(at(i + 1) >= 0xD0 && at(i + 1) <= 0xD7) && at(i + 1) != 0xFF) break;
      ++i;
    }
  }
}

std::string PhotoProblem(const QByteArray& bytes) {
  const auto tooLarge = [](QSize size) {
    return "有 " + std::to_string(size.width()) + "×" + std::to_string(size.height()) + " 像素，超过 " +
           std::to_string(kLargestPhotoPixels / 10'000) + " 万像素";
  };
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  if (size.isValid() && static_cast<long long>(size.width()) * size.height() > kLargestPhotoPixels) {
    return tooLarge(size);
  }
  // The decoder fills what is missing of a JPEG cut short with grey, without a word.
  if (JpegIsCutShort(bytes)) return "不完整（JPEG 数据在图片结尾之前中断，文件可能没有复制完）";
  QImage image;
  if (!reader.read(&image)) {
    return "不是能解码的图片（" + rp::PrintableText(reader.errorString().toStdString()) + "）";
  }
  if (static_cast<long long>(image.width()) * image.height() > kLargestPhotoPixels) return tooLarge(image.size());
  return std::string();
}

std::string NotAFileReason(const std::string& path) {
  const rp::PathStatus status = rp::StatPath(path, true);
  if (status.error != 0) {
    if (status.link && status.error == ENOENT) return "是指向不存在的文件的符号链接";
    if (status.error == ELOOP) return "是循环的符号链接";
    if (status.error == ENOENT || status.error == ENOTDIR) return "不存在";
    return "无法查看（" + rp::ErrorReason(status.error) + "）";
  }
  switch (status.kind) {
    case rp::PathKind::Regular: return std::string();
    case rp::PathKind::Folder: return "是文件夹";
    case rp::PathKind::Other: return "是管道、设备或套接字，不是普通文件";
    case rp::PathKind::Missing: break;
  }
  return "不存在";
}

rp::TRmspbRecord ReadFormRecord(const std::string& form, std::vector<std::string>& warnings) {
  rp::LrmFormCheck check;
  rp::TRmspbRecord record = rp::ReadLrmForm(form, &check);
  const std::string nonGbk = check.NonGbkWarning(form);
  if (!nonGbk.empty()) warnings.push_back(nonGbk);
  return record;
}

QByteArray ReadFormPhoto(const std::string& form, const std::string& nonPhotoPath, std::vector<std::string>& warnings) {
  // By the bytes of the names: a sidecar named in GBK is as much the form's photo as any.
  const std::string sidecar = rp::PhotoFileNameFor(form);
  for (const std::string& candidate : {sidecar, nonPhotoPath}) {
    if (const std::string reason = NotAFileReason(candidate); !reason.empty()) {
      if (candidate == sidecar && reason != "不存在") {
        warnings.push_back(rp::PrintableText(candidate) + " " + reason + "，不能作为照片");
      }
      continue;
    }
    QByteArray photo = QByteArray::fromStdString(rp::ReadFileBytes(candidate, rp::kPhotoFileLimit));
    const std::string problem = PhotoProblem(photo);
    if (!problem.empty()) {
      warnings.push_back(rp::PrintableText(candidate) + "：照片" + problem + "，不印照片");
      photo.clear();
    }
    return photo;
  }
  return QByteArray();
}

}  // namespace report
