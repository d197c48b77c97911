// Fuzzes the .LRM reader, its form check and the writer: any bytes must parse and be checked
// without fault, and a parsed record that the file can hold must write and read back to itself,
// as a form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/lrm_file.h"
#include "core/lrm_form_check.h"
#include "core/lrm_store_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  rp::TRmspbRecord record = rp::ParseLrmBytes(bytes);
  rp::TRmspbRecord cleaned = record;
  rp::CleanLrmProblems(cleaned);
  rp::CheckLrmBytes(bytes);
  if (rp::FindLrmProblems(record).empty()) {
    const std::string written = rp::FormatLrmBytes(record);
    if (rp::ParseLrmBytes(written) != record) std::abort();
    // What is written is read as a form, or as one whose texts are UTF-8 when the record's are.
    const rp::LrmFileKind kind = rp::CheckLrmBytes(written).kind;
    if (kind != rp::LrmFileKind::Form && kind != rp::LrmFileKind::Utf8Text) std::abort();
  }
  std::string rest = bytes;
  while (!rest.empty()) rp::CutAtSeparator(rest, '@');
  return 0;
}
