// Fuzzes the reader of records as JSON (import): any bytes must be read or refused with one
// message of valid UTF-8, never crash or read past the text; a record that is read must print as
// JSON that reads back to the same JSON.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/record_json.h"
#include "core/io/printable_text.h"
#include "core/io/rosterpad_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  std::vector<rp::StoreProblem> problems;
  rp::TRmspbRecord record;
  try {
    record = cli::RecordFromJson(json, QStringLiteral("fuzz.json"), problems);
  } catch (const rp::RosterpadError& e) {
    if (!rp::IsValidUtf8(e.what())) std::abort();  // a message that cannot be shown
    return 0;
  }
  std::vector<std::string> invalid;
  const std::string printed = cli::RecordToJson(record, invalid);
  if (!invalid.empty()) std::abort();  // what JSON gave is GBK through and through
  std::vector<rp::StoreProblem> again;
  const rp::TRmspbRecord reread = cli::RecordFromJson(QByteArray::fromStdString(printed), QStringLiteral("again.json"), again);
  if (!again.empty() || cli::RecordToJson(reread, invalid) != printed) std::abort();
  return 0;
}
