// Fuzzes the checks of a photo before it is drawn: the size read from the header, the end of a
// JPEG, the decoding. Any bytes must be judged without fault, the reason given in valid UTF-8; a
// JPEG judged whole stays whole whatever follows its end, and bytes that do not begin as a JPEG
// are never judged cut short.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/io/printable_text.h"
#include "form/form_file_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const bool jpeg = size >= 2 && data[0] == 0xFF && data[1] == 0xD8;
  const bool cut = report::JpegIsCutShort(bytes);
  if (cut && !jpeg) std::abort();
  if (jpeg && !cut && report::JpegIsCutShort(bytes + QByteArray("\xFF\xD8\x00 trailing", 11))) std::abort();
  const std::string problem = report::PhotoProblem(bytes);
  if (!rp::IsValidUtf8(problem)) std::abort();
  if (cut && problem.empty()) std::abort();  // a JPEG cut short is never drawn
  return 0;
}
