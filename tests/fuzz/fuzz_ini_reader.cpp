// Fuzzes the INI reader, the layout settings read from it and the formatting rules: any bytes
// must read without fault, every key listed must be found again under any ASCII letter case,
// and the layout tables must only ever hold what the pairs put there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/formatting.h"
#include "core/ini_file.h"
#include "core/integer_conversion.h"
#include "core/layout_settings.h"
#include "core/io/rosterpad_error.h"

namespace {

std::string UpperAscii(const std::string& gbk) {
  std::string out = gbk;
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(out[i]);
    if (b >= 0x81 && b <= 0xFE) {
      ++i;
    } else if (b >= 'a' && b <= 'z') {
      out[i] = static_cast<char>(b - 'a' + 'A');
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  report::IniFile ini = report::IniFile::FromBytes(bytes);

  for (const std::string& section : ini.SectionNames()) {
    if (!ini.HasSection(UpperAscii(section))) std::abort();
    for (const auto& [key, value] : ini.SectionValues(section)) {
      auto found = ini.Find(UpperAscii(section), UpperAscii(key));
      if (!found || *found != value) std::abort();
    }
  }

  report::LayoutSettings settings;
  try {
    report::ReadLayoutSettings(ini, settings);
  } catch (const rp::ConversionError&) {
    // A pair that is not an integer stops the reading; what was read before stays.
  }
  // Repeated readings of the same file give the same tables.
  report::LayoutSettings again = settings;
  try {
    report::ReadLayoutSettings(ini, again);
  } catch (const rp::ConversionError&) {
  }
  if (again.FResumeSizeA4 != settings.FResumeSizeA4 || again.FResumeSizeB5 != settings.FResumeSizeB5 ||
      again.FRegisterSizeA4 != settings.FRegisterSizeA4) {
    std::abort();
  }

  // The rules that take the same texts must never fault either.
  std::int32_t value = 0;
  (void)rp::TryStrToInt(bytes, value);
  try {
    (void)report::FormatYearMonth(bytes);
  } catch (const rp::ConversionError&) {
  }
  (void)report::FormatAgeText(bytes, 41440);
  (void)report::FormatAgeNumber(bytes, 41440);
  return 0;
}
