// Fuzzes the template reader: any bytes must give a report or a RosterpadError, never a fault; a
// report that was read must write and read back.
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/rosterpad_error.h"
#include "report/fr3/template_reader.h"
#include "report/fr3/template_writer.h"
#include "report/render/prepared_pages.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  try {
    const report::Report report = report::ReadTemplate(bytes, QStringLiteral("fuzz.fr3"));
    report::BuildPages(report);
    try {
      report::ReadTemplate(report::WriteTemplate(report), QStringLiteral("written.fr3"));
    } catch (const rp::RosterpadError&) {
      std::abort();  // what the writer writes, the reader must read
    }
  } catch (const rp::RosterpadError&) {
  }
  return 0;
}
