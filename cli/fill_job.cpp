#include "cli/fill_job.h"

#include <QDir>
#include <QFileInfo>

#include "cli/cli_command.h"
#include "core/clock.h"
#include "core/io/file_bytes.h"
#include "core/io/gbk.h"
#include "core/lrm_file.h"
#include "core/lrm_store_check.h"
#include "form/fill/fill_dispatch.h"
#include "form/program_paths.h"
#include "form/template_loading.h"
#include "report/model/local_path.h"
#include "report/render/prepared_pages.h"

namespace cli {

namespace {

QString TakeValue(QStringList& args, int i) {
  if (i + 1 >= args.size()) throw UsageError(args[i].toStdString() + " needs a value");
  QString value = args[i + 1];
  args.removeAt(i + 1);
  args.removeAt(i);
  return value;
}

// A text option as GBK; refuses characters GBK cannot hold instead of printing something else.
std::string GbkOption(const QString& option, const QString& value) {
  rp::GbkEncoding e = rp::Utf8ToGbk(value.toStdString());
  if (!e.ok()) {
    throw UsageError(option.toStdString() + " holds the character " + e.unencodable[0].character +
                     ", which the form's code page (GBK) cannot hold");
  }
  return e.gbk;
}

QByteArray ReadWhole(const QString& path) {
  return QByteArray::fromStdString(rp::ReadFileBytes(report::LocalPath(path)));
}

}  // namespace

FillOptions TakeFillOptions(QStringList& args, bool allowBoth) {
  FillOptions o;
  o.paths = report::ProgramPaths::ForRunningProgram();
  o.dataPath = o.paths.DataPath;
  for (int i = 0; i < args.size();) {
    const QString a = args[i];
    if (a == QLatin1String("--view")) {
      const QString v = TakeValue(args, i);
      if (v == QLatin1String("front")) o.side = Side::Front;
      else if (v == QLatin1String("back")) o.side = Side::Back;
      else if (v == QLatin1String("register")) o.side = Side::Register;
      else if (v == QLatin1String("both") && allowBoth) o.side = Side::Both;
      else throw UsageError("--view takes front, back, register" + std::string(allowBoth ? " or both" : ""));
    } else if (a == QLatin1String("--paper")) {
      const QString v = TakeValue(args, i).toUpper();
      if (v != QLatin1String("A4") && v != QLatin1String("B5")) throw UsageError("--paper takes A4 or B5");
      o.paper = v == QLatin1String("A4") ? report::Paper::A4 : report::Paper::B5;
    } else if (a == QLatin1String("--margins")) {
      const QString v = TakeValue(args, i);
      if (v != QLatin1String("mirrored") && v != QLatin1String("equal")) {
        throw UsageError("--margins takes mirrored or equal");
      }
      o.mirroredMargins = v == QLatin1String("mirrored");
    } else if (a == QLatin1String("--today")) {
      o.today = rp::ParseIsoDate(TakeValue(args, i).toStdString());
    } else if (a == QLatin1String("--date")) {
      o.matters.Date = rp::ParseIsoDate(TakeValue(args, i).toStdString());
    } else if (a == QLatin1String("--settings")) {
      o.settingsPath = TakeValue(args, i);
    } else if (a == QLatin1String("--photo")) {
      o.photoPath = TakeValue(args, i);
    } else if (a == QLatin1String("--reason")) {
      o.matters.Reason = GbkOption(a, TakeValue(args, i));
    } else if (a == QLatin1String("--opinion")) {
      o.matters.Opinion = GbkOption(a, TakeValue(args, i));
    } else if (a == QLatin1String("--filler")) {
      o.matters.FillerName = GbkOption(a, TakeValue(args, i));
    } else if (a == QLatin1String("--data")) {
      o.dataPath = QDir::fromNativeSeparators(TakeValue(args, i));  // "C:\\Data\\" as "C:/Data/"
      if (!o.dataPath.endsWith(QLatin1Char('/'))) o.dataPath += QLatin1Char('/');
    } else {
      ++i;
    }
  }
  return o;
}

report::FillInputs LoadFillInputs(const QString& lrmPath, const FillOptions& options) {
  const report::ProgramPaths& paths = options.paths;
  report::FillInputs in;
  in.Record = rp::ReadLrmFile(report::LocalPath(lrmPath));
  if (!options.photoPath.isEmpty()) {
    in.Photo = ReadWhole(options.photoPath);
  } else {
    const QString sidecar = report::FromLocalPath(rp::PhotoFileNameFor(report::LocalPath(lrmPath)));
    for (const QString& candidate : {sidecar, paths.NonPhotoPath}) {
      if (QFileInfo(candidate).isFile()) {
        in.Photo = ReadWhole(candidate);
        break;
      }
    }
  }
  const QString settings = options.settingsPath.isEmpty() ? paths.ExePath + QStringLiteral("Zolv.ini")
                                                          : options.settingsPath;
  if (!options.settingsPath.isEmpty() && !QFileInfo::exists(settings)) {
    throw rp::FileError(report::LocalPath(settings), "无法打开文件: " + report::LocalPath(settings) + "\n" +
                                                    "No such file or directory");
  }
  // The command line does not print with values it could not use: it names them and stops.
  const auto problems = report::ReadLayoutSettings(report::LocalPath(settings), in.Settings);
  if (!problems.empty()) {
    throw rp::ConversionError(report::LayoutSettingProblemsMessage(report::LocalPath(settings), problems));
  }
  in.Matters = options.matters;
  in.PaperKind = options.paper;
  in.MirroredMargins = options.mirroredMargins;
  in.Today = options.today ? *options.today : rp::Today();
  return in;
}

report::Report LoadSideTemplate(report::ViewMode viewMode, const FillOptions& options) {
  report::TemplateState state;
  report::Report report;
  report::LoadTemplate(state, report, viewMode, options.paper, options.dataPath);
  return report;
}

report::PreparedPages BuildFilledPages(Side side, const report::FillInputs& inputs, const FillOptions& options) {
  report::PreparedPages pages;
  const std::vector<report::ViewMode> views =
      side == Side::Both ? std::vector<report::ViewMode>{report::ViewMode::Front, report::ViewMode::Back}
                         : std::vector<report::ViewMode>{static_cast<report::ViewMode>(side)};
  for (report::ViewMode view : views) {
    report::Report report = LoadSideTemplate(view, options);
    if (report.IsEmpty()) {
      throw rp::RosterpadError("no template for this side and paper in " + options.dataPath.toStdString() +
                               " (RMSPB" + report::TemplateKey(view, options.paper) + ".fr3)");
    }
    report::FillCurrentReport(report, view, inputs);
    report::AppendPages(pages, report);
  }
  return pages;
}

}  // namespace cli
