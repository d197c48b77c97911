// Fuzzes the .LRM reader and writer: any bytes must parse without fault, and a parsed record that
// the file can hold must write and read back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/lrm_file.h"
#include "core/lrm_store_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  rp::TRmspbRecord record = rp::ParseLrmBytes(bytes);
  rp::TRmspbRecord cleaned = record;
  rp::CleanLrmProblems(cleaned);
  if (rp::FindLrmProblems(record).empty()) {
    if (rp::ParseLrmBytes(rp::FormatLrmBytes(record)) != record) std::abort();
  }
  std::string rest = bytes;
  while (!rest.empty()) rp::CutAtSeparator(rest, '@');
  return 0;
}
