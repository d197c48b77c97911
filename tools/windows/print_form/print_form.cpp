// Prints a form's both sides on a named printer through the system's print support, as the
// editor's 打印正反面 does, without a dialog: the check that printing works on Windows.
// usage: rosterpad-print-form FORM.LRM PRINTER
// Exit status 0 when the printer took the job, 1 when printing failed, 2 when the printer is not
// among the system's printers (they are listed).

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/layout_settings.h"
#include "editor/preview/preview_control.h"
#include "form/both_sides.h"
#include "form/fonts.h"
#include "form/form_file_reading.h"
#include "form/print_job_name.h"
#include "form/program_paths.h"
#include "report/model/local_path.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: rosterpad-print-form FORM.LRM PRINTER\n");
    return 2;
  }
  report::InstallFontSubstitutions();
  const QString printerName = args[2];
  if (!QPrinterInfo::availablePrinterNames().contains(printerName)) {
    std::fprintf(stderr, "no printer named %s; the system has: %s\n", qPrintable(printerName),
                 qPrintable(QPrinterInfo::availablePrinterNames().join(QStringLiteral(", "))));
    return 2;
  }
  try {
    const report::ProgramPaths paths = report::ProgramPaths::ForRunningProgram();
    const std::string form = report::LocalPath(QFileInfo(args[1]).absoluteFilePath());
    std::vector<std::string> warnings;
    report::FillInputs inputs;
    report::ReadLayoutSettings(report::LocalPath(paths.SettingReadPath(QStringLiteral("Zolv.ini"))), inputs.Settings);
    inputs.Today = rp::Today();
    inputs.Record = report::ReadFormRecord(form, warnings);
    inputs.Photo = report::ReadFormPhoto(form, report::LocalPath(paths.NonPhotoPath), warnings);
    report::TemplateState templates;
    const report::PreparedPages pages = report::BuildBothSides(templates, inputs, paths);

    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    printer.setDocName(report::PrintJobName(inputs.Record.Name, report::ViewMode::Edit));
    if (!ui::PrintPages(printer, pages)) {
      std::fprintf(stderr, "the printer %s did not start the job\n", qPrintable(printerName));
      return 1;
    }
    std::printf("printed %d pages on %s as \"%s\"\n", pages.Count(), qPrintable(printerName),
                qPrintable(printer.docName()));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
