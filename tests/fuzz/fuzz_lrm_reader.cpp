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
    if (!rp::CheckLrmBytes(written).IsForm()) std::abort();  // what is written is read as a form
  }
  std::string rest = bytes;
  while (!rest.empty()) rp::CutAtSeparator(rest, '@');
  return 0;
}
