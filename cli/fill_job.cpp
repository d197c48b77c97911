/*
 * Turns the shared command-line options into fill inputs and filled reports. TakeFillOptions moves
 * the options it knows from the argument list into FillOptions. LoadGivenFiles can read the given
 * photo and the layout settings once into options.given, and LoadFillInputs then reuses them
 * instead of reading them again. LoadFillInputs builds a FormDocument from the form, photo,
 * settings and matters and takes its fill inputs. FillView, FilledView and BuildFilledPages fill a
 * side's template and turn a year-month field error into a RosterpadError that carries the field's
 * message.
 */
#include "cli/fill_job.h"

#include <QDir>

#include <algorithm>
#include <cstdio>

#include "cli/cli_command.h"
#include "core/clock.h"
#include "core/io/file_bytes.h"
#include "core/io/file_system_entries.h"
#include "core/io/gbk.h"
#include "core/io/printable_text.h"
#include "core/ini_file.h"
#include "core/layout_settings.h"
#include "core/lrm_file.h"
#include "form/fill/fill_dispatch.h"
#include "form/fill/text_overflow.h"
#include "form/fill/year_month_field.h"
#include "form/form_document.h"
#include "form/form_file_reading.h"
#include "form/program_paths.h"
#include "form/template_loading.h"
#include "report/model/gbk_text.h"
#include "report/model/local_path.h"
#include "report/render/prepared_pages.h"

namespace cli {

namespace {

// Removes both the option at i and its value, the value first so that index i stays valid. The
// caller's loop does not advance i, because the next argument has moved into place. A missing
// value raises UsageError naming the option.
QString TakeValue(QStringList& args, int i) {
  if (i + 1 >= args.size()) throw UsageError(args[i].toStdString() + " needs a value");
  QString value = args[i + 1];
  args.removeAt(i + 1);
  args.removeAt(i);
  return value;
}

// A text option as GBK; refuses characters GBK cannot hold instead of printing something else.
std::string GbkOption(const QString& option, const QString& value) {
  rp::GbkEncoding e = report::EncodeGbk(value);
  // Only the first character GBK cannot hold is named in the message.
  if (!e.ok()) {
    throw UsageError(option.toStdString() + " holds the character " + e.unencodable[0].character +
                     ", which the form's code page (GBK) cannot hold");
  }
  return e.gbk;
}

QByteArray ReadWholePhoto(const QString& path) {
  return QByteArray::fromStdString(rp::ReadFileBytes(report::LocalPath(path), rp::kPhotoFileLimit));
}

// Reads the layout settings at `path` into `settings`. A file given on the command line must be
// there and hold at least one layout section; the program folder's may be missing (defaults).
// Values that cannot be used are replaced by their defaults, as the editor replaces them: the
// returned warning names each with its line (empty when every value was used).
std::string LoadLayoutSettings(const QString& path, bool given, report::LayoutSettings& settings) {
  const std::string local = report::LocalPath(path);
  report::IniFile file;
  if (given) {
    const std::string bytes = rp::ReadFileBytes(local);
    // A given file that is empty or holds only whitespace is refused before it is parsed.
    if (bytes.find_first_not_of(" \t\r\n") == std::string::npos) {
      throw rp::RosterpadError("设置文件 " + ShownPath(path) + " 是空的");
    }
    file = report::IniFile::FromBytes(bytes);
    const auto& names = report::LayoutSectionNames();
    // A given file holding none of the layout sections is refused. If one of the section names
    // appears in brackets as UTF-8 bytes, the message says the file is in UTF-8; otherwise it
    // lists the names, as in "[A]、[B]".
    if (std::none_of(names.begin(), names.end(), [&](const char* n) { return file.HasSection(n); })) {
      // Read as GBK, a section name in UTF-8 is no name the settings have (and may swallow its "]").
      const bool utf8 = std::any_of(names.begin(), names.end(), [&](const char* n) {
        return bytes.find("[" + rp::Utf8(n) + "]") != std::string::npos;
      });
      if (utf8) {
        throw rp::RosterpadError("设置文件 " + ShownPath(path) + " 的节名是 UTF-8 编码的；设置文件应是 GBK 编码的");
      }
      std::string list;
      for (const char* n : names) list += (list.empty() ? "[" : "、[") + rp::Utf8(n) + "]";
      throw rp::RosterpadError("设置文件 " + ShownPath(path) + " 不是版面设置：没有 " + list + " 中的任何一节");
    }
  } else {
    file = report::IniFile::Load(local);
  }
  // When there are problems, the file is read again to attach a line to each; if it cannot be
  // read, the lines stay as ReadLayoutSettings left them.
  std::vector<report::LayoutSettingProblem> problems = report::ReadLayoutSettings(file, settings);
  if (problems.empty()) return std::string();
  std::string bytes;
  if (rp::ReadFileBytesIfPresent(local, bytes)) {
    for (report::LayoutSettingProblem& p : problems) p.Line = report::LineOfIniKey(bytes, p.Section, p.Key);
  }
  return report::LayoutSettingProblemsMessage(local, problems);
}

// The photo given by --photo, checked: raises rp::RosterpadError naming the file when it cannot be
// used.
QByteArray ReadGivenPhoto(const QString& path) {
  QByteArray photo = ReadWholePhoto(path);
  const std::string problem = report::PhotoProblem(photo);
  if (!problem.empty()) throw rp::RosterpadError("无法使用照片 " + ShownPath(path) + "：" + problem);
  return photo;
}

}  // namespace

void LoadGivenFiles(FillOptions& options) {
  GivenFiles given;
  // The photo is read and checked here, so a photo that cannot be used stops the whole run before
  // any form is read.
  if (!options.photoPath.isEmpty()) given.photo = ReadGivenPhoto(options.photoPath);
  const bool settingsGiven = !options.settingsPath.isEmpty();
  const std::string warning = LoadLayoutSettings(
      settingsGiven ? options.settingsPath : options.paths.ExePath + QStringLiteral("Zolv.ini"), settingsGiven,
      given.settings);
  if (!warning.empty()) std::fprintf(stderr, "warning: %s\n", warning.c_str());  // once for the whole run
  // The result is held as a shared pointer to const, so every copy of these options shares the
  // same GivenFiles.
  options.given = std::make_shared<const GivenFiles>(std::move(given));
}

// The loop advances only past arguments it does not know, which stay in args for the caller. When
// an option is repeated, the last value wins. --paper is upper-cased first, so "a4" is taken as
// A4.
FillOptions TakeFillOptions(QStringList& args, bool allowBoth) {
  FillOptions o;
  o.paths = report::ProgramPaths::ForRunningProgram();
  // The data folder defaults to the program's DataPath until --data replaces it.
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
      // After this the data folder always ends in '/'.
      if (!o.dataPath.endsWith(QLatin1Char('/'))) o.dataPath += QLatin1Char('/');
    } else {
      ++i;
    }
  }
  return o;
}

// Warnings about the form, its photo and the settings are added to `warnings`. The photo comes
// from options.given when present; otherwise --photo is read and checked again, and without
// --photo the form's own photo is read.
report::FillInputs LoadFillInputs(const QString& lrmPath, const FillOptions& options,
                                  std::vector<std::string>& warnings) {
  const report::ProgramPaths& paths = options.paths;
  // The form as a document, as the editor holds it; its fill inputs are the editor's.
  report::FormDocument document;
  const std::string form = report::LocalPath(lrmPath);
  document.SetRecord(report::ReadFormRecord(form, warnings));
  if (!options.photoPath.isEmpty()) {
    document.SetPhoto(options.given ? options.given->photo : ReadGivenPhoto(options.photoPath));
  } else {
    // NonPhotoPath is passed along with the form when no --photo is given.
    document.SetPhoto(report::ReadFormPhoto(form, report::LocalPath(paths.NonPhotoPath), warnings));
  }
  if (options.given) {
    document.SetLayout(options.given->settings);
  } else {
    const bool settingsGiven = !options.settingsPath.isEmpty();
    report::LayoutSettings settings;
    const std::string warning = LoadLayoutSettings(
        settingsGiven ? options.settingsPath : paths.ExePath + QStringLiteral("Zolv.ini"), settingsGiven, settings);
    if (!warning.empty()) warnings.push_back(warning);
    document.SetLayout(std::move(settings));
  }
  document.SetMatters(options.matters);
  document.SetPaperKind(options.paper);
  document.SetMirroredMargins(options.mirroredMargins);
  // --today, when given, replaces the system date as the day the inputs are made for.
  return document.MakeFillInputs(options.today ? *options.today : rp::Today());
}

report::FillInputs LoadFillInputs(const QString& lrmPath, const FillOptions& options) {
  std::vector<std::string> warnings;
  report::FillInputs in = LoadFillInputs(lrmPath, options, warnings);
  // Warnings are printed only after the inputs are complete; an error raised while loading leaves
  // them unprinted.
  for (const std::string& w : warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
  return in;
}

void FillView(report::Report& report, report::ViewMode viewMode, const report::FillInputs& inputs) {
  try {
    // Only YearMonthFieldError is converted, so that the message names the field; any other
    // exception passes through unchanged.
    report::FillCurrentReport(report, viewMode, inputs);
  } catch (const report::YearMonthFieldError& e) {
    throw rp::RosterpadError(e.FieldMessage());
  }
}

report::Report FilledView(const report::Report& templ, report::ViewMode viewMode, const report::FillInputs& inputs,
                          report::LineBreakCache* lineBreaks) {
  try {
    return report::FilledCopy(templ, viewMode, inputs, lineBreaks);
  } catch (const report::YearMonthFieldError& e) {
    throw rp::RosterpadError(e.FieldMessage());
  }
}

report::Report LoadSideTemplate(report::ViewMode viewMode, const FillOptions& options) {
  report::TemplateState state;
  report::Report report;
  // The TemplateState is local and discarded. An absent template leaves the report empty, and
  // callers check IsEmpty.
  report::LoadTemplate(state, report, viewMode, options.paper, options.dataPath);
  return report;
}

report::PreparedPages BuildFilledPages(Side side, const report::FillInputs& inputs, const FillOptions& options,
                                       std::string* overflow) {
  report::PreparedPages pages;
  // Both gives the front pages, then the back pages; any other side is cast straight to its view.
  const std::vector<report::ViewMode> views =
      side == Side::Both ? std::vector<report::ViewMode>{report::ViewMode::Front, report::ViewMode::Back}
                         : std::vector<report::ViewMode>{static_cast<report::ViewMode>(side)};
  for (report::ViewMode view : views) {
    const report::Report templ = LoadSideTemplate(view, options);
    // A missing template is an error here, whereas the fill command only warns about it.
    if (templ.IsEmpty()) {
      throw rp::RosterpadError("no template for this side and paper in " + ShownPath(options.dataPath) +
                               " (" + report::TemplateFileName(view, options.paper) + ")");
    }
    const report::Report report = FilledView(templ, view, inputs);  // a date error names its field
    if (overflow) {
      std::string names;
      for (const report::TextOverflow& o : report::FindTextOverflows(report, view)) {
        names += (names.empty() ? "" : ", ") + o.Object->Name.toStdString();
      }
      // Sides join with "; " and names with ", ", as in "front Memo1, Memo2; back Rich1".
      if (!names.empty()) {
        const char* sideName = view == report::ViewMode::Front ? "front " : view == report::ViewMode::Back ? "back " : "register ";
        *overflow += (overflow->empty() ? "" : "; ") + std::string(sideName) + names;
      }
    }
    // Pages are appended in view order, so with Both the front pages come first.
    report::AppendPages(pages, report);
  }
  return pages;
}

}  // namespace cli
