// Fuzzes the template reader and everything a template that loads goes through: any bytes must
// give a report or a RosterpadError, never a fault; a report that was read must write and read
// back; its pages must build; and the fill of each view with a full sample form, the pages it
// builds and a small render of each page (PNG at 20 dpi) must end or raise a RosterpadError.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/day_number.h"
#include "core/lrm_file.h"
#include "core/io/rosterpad_error.h"
#include "export/page_export.h"
#include "form/fill/fill_dispatch.h"
#include "report/fr3/template_reader.h"
#include "report/fr3/template_writer.h"
#include "report/render/prepared_pages.h"

namespace {

report::FillInputs g_inputs;

// Fills a copy of `report` for `view`, builds its pages and renders each page at 20 dpi as PNG.
// A RosterpadError (an object of the wrong kind for the fill, no printable page) ends it.
void FillAndRender(const report::Report& report, report::ViewMode view) {
  report::Report filled = report;
  try {
    report::FillCurrentReport(filled, view, g_inputs);
    const report::PreparedPages pages = report::BuildPages(filled);
    for (const report::PreparedPage& page : pages.Pages) {
      const QImage image = report::RenderPageImage(page, 20);
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      image.save(&buffer, "PNG");
    }
  } catch (const rp::RosterpadError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  g_inputs.Record = rp::ReadLrmFile(ROSTERPAD_FIXTURES_DIR "/render_sample.LRM");
  QFile photo(QStringLiteral(ROSTERPAD_FIXTURES_DIR "/render_sample.pic"));
  if (photo.open(QIODevice::ReadOnly)) g_inputs.Photo = photo.readAll();
  report::ReadLayoutSettings(std::string(), g_inputs.Settings);
  g_inputs.Today = rp::EncodeDate(2013, 6, 15);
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
    for (report::ViewMode view : {report::ViewMode::Front, report::ViewMode::Back, report::ViewMode::Register}) {
      FillAndRender(report, view);
    }
  } catch (const rp::RosterpadError&) {
  }
  return 0;
}
