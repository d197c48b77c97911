#pragma once
// The pages of printing both sides of tests/fixtures/render_sample.LRM (front then back, A4,
// mirrored margins, today 15 June 2013), filled and built by the engine, for the export tests.

#include <QFile>
#include <QProcess>
#include <QString>

#include <string>

#include "core/day_number.h"
#include "core/lrm_file.h"
#include "form/fill/fill_dispatch.h"
#include "form/template_loading.h"
#include "report/render/prepared_pages.h"

namespace report_test {

inline report::PreparedPages SampleBothSides() {
  report::FillInputs inputs;
  inputs.Record = rp::ReadLrmFile(ROSTERPAD_FIXTURES_DIR "/render_sample.LRM");
  QFile photo(QStringLiteral(ROSTERPAD_FIXTURES_DIR "/render_sample.pic"));
  if (photo.open(QIODevice::ReadOnly)) inputs.Photo = photo.readAll();
  inputs.Today = rp::EncodeDate(2013, 6, 15);
  report::TemplateState state;
  report::Report report;
  report::PreparedPages pages;
  const QString data = QStringLiteral(ROSTERPAD_SOURCE_DIR "/templates/");
  for (report::ViewMode view : {report::ViewMode::Front, report::ViewMode::Back}) {
    report::LoadTemplate(state, report, view, report::Paper::A4, data);
    report::FillCurrentReport(report, view, inputs);
    report::AppendPages(pages, report);
  }
  return pages;
}

// Standard output of a program run with `args`, or empty when it cannot run.
inline QByteArray RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) return QByteArray();
  return p.readAllStandardOutput();
}

}  // namespace report_test
