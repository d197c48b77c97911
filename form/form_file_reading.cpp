#include "form/form_file_reading.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include "core/io/file_bytes.h"
#include "core/io/file_system_entries.h"
#include "core/io/printable_text.h"
#include "core/lrm_file.h"
#include "core/lrm_form_check.h"

namespace report {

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
  QImage image;
  if (!reader.read(&image)) {
    return "不是能解码的图片（" + rp::PrintableText(reader.errorString().toStdString()) + "）";
  }
  if (static_cast<long long>(image.width()) * image.height() > kLargestPhotoPixels) return tooLarge(image.size());
  return std::string();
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
  for (const std::string& candidate : {rp::PhotoFileNameFor(form), nonPhotoPath}) {
    if (rp::StatPath(candidate, true).kind != rp::PathKind::Regular) continue;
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
