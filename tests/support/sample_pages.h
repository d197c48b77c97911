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

// Both sides of the fixture `name` (tests/fixtures/NAME.LRM with its photo NAME.pic) on `paper`,
// filled as of 15 June 2013.
inline report::PreparedPages SampleBothSides(const QString& name, report::Paper paper) {
  const QString fixture = QStringLiteral(ROSTERPAD_FIXTURES_DIR "/") + name;
  report::FillInputs inputs;
  inputs.Record = rp::ReadLrmFile((fixture + QStringLiteral(".LRM")).toStdString());
  QFile photo(fixture + QStringLiteral(".pic"));
  if (photo.open(QIODevice::ReadOnly)) inputs.Photo = photo.readAll();
  inputs.Today = rp::EncodeDate(2013, 6, 15);
  report::TemplateState state;
  report::Report report;
  report::PreparedPages pages;
  const QString data = QStringLiteral(ROSTERPAD_SOURCE_DIR "/templates/");
  for (report::ViewMode view : {report::ViewMode::Front, report::ViewMode::Back}) {
    report::LoadTemplate(state, report, view, paper, data);
    report::FillCurrentReport(report, view, inputs);
    report::AppendPages(pages, report);
  }
  return pages;
}

// Both sides of render_sample on A4.
inline report::PreparedPages SampleBothSides() {
  return SampleBothSides(QStringLiteral("render_sample"), report::Paper::A4);
}

// Standard output of a program run with `args`, or empty when it cannot run.
inline QByteArray RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) return QByteArray();
  return p.readAllStandardOutput();
}

}  // namespace report_test
