#pragma once
// The options that fill, render and batch share, and what they load: the record of an .LRM file,
// its photo, the layout settings, the appointment matters, and the templates.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "form/fill/fill_inputs.h"
#include "form/program_paths.h"
#include "report/model/report.h"
#include "report/render/prepared_pages.h"
#include "report/render/rich_text_layout.h"

namespace cli {

// Which side(s) of the form: the view modes 1 (front), 2 (back), 3 (registration sheet), or both
// sides, front then back.
enum class Side { Front = 1, Back = 2, Register = 3, Both = 4 };

// The photo and the layout settings, read and checked once (LoadGivenFiles) for every form of a run.
struct GivenFiles {
  QByteArray photo;  // the --photo file; without --photo each form's own (sidecar or default) is read
  report::LayoutSettings settings;
};

struct FillOptions {
  std::optional<Side> side;
  report::Paper paper = report::Paper::A4;
  bool mirroredMargins = true;
  std::optional<rp::DayNumber> today;
  QString settingsPath;  // empty: the program folder's Zolv.ini
  QString photoPath;     // empty: the sidecar, else the default photo
  report::AppointmentMatters matters;
  QString dataPath;      // templates; ends with '/'
  report::ProgramPaths paths;  // the program folder (Zolv.ini, NonPhoto.Jpg)
  std::shared_ptr<const GivenFiles> given;  // set by LoadGivenFiles; empty: read for each form
};

// Takes the shared options out of `args` and returns them (call from the main thread); what is left in `args` belongs to the
// command. Raises UsageError for a value that is missing or not understood.
FillOptions TakeFillOptions(QStringList& args, bool allowBoth);

// Help text of the shared options, a string literal to append to a command's help.
#define ROSTERPAD_FILL_OPTIONS_HELP                                                                \
  "  --paper A4|B5            paper (default A4)\n"                                               \
  "  --margins mirrored|equal margins of the two sides (default mirrored)\n"                      \
  "  --today YYYY-MM-DD       the day ages are counted to (default: today)\n"                     \
  "  --settings PATH          layout settings (default: Zolv.ini in the program folder); a file\n" \
  "                           given here must hold at least one of its sections; a value that\n" \
  "                           cannot be used is replaced by its default, with a warning\n"      \
  "  --photo PATH             photo (default: the form's .pic file, else NonPhoto.Jpg); refused\n" \
  "                           when it does not decode, is a JPEG cut short, has more than 50\n"  \
  "                           megapixels or is a file of more than 64 MB\n"                      \
  "  --reason T, --opinion T, --filler T\n"                                                       \
  "                           the appointment reason, the reporting unit's opinion and the\n"     \
  "                           person filling in the form (default: empty)\n"                      \
  "  --date YYYY-MM-DD        the reporting date (default: none, printed as a blank)\n"           \
  "  --data DIR               the templates (default: Data/ in the program folder)\n"          \
  "\n"                                                                                            \
  "A file that is not a whole form (empty, truncated, no quoted fields, another format, more\n"   \
  "than 1 MB) is refused with the reason, and so is a form saved in UTF-8, whose fields would\n"  \
  "print garbled. A form whose fields hold other bytes that are not GBK is filled all the\n"      \
  "same, with a warning naming the fields. A date field that is no year-month stops the fill\n"   \
  "with a message naming the field.\n"

// Reads and checks the photo given by --photo and the layout settings (--settings, else the program
// folder's) once, for every form filled with `options` afterwards, so that a run of many forms
// stops at once with one message when one of them cannot be used. Raises rp::RosterpadError as
// LoadFillInputs does for them; settings values that cannot be used are replaced by their defaults
// with one warning on stderr for the run.
void LoadGivenFiles(FillOptions& options);

// The record of `lrmPath` with everything the fillers read besides it. Raises rp::RosterpadError
// naming the file and the reason when the form cannot be read or is not a form (rp::ReadLrmForm:
// empty, truncated, not this format), when a photo given by --photo cannot be read, cannot be
// decoded or has more than report::kLargestPhotoPixels, and when a settings file cannot be read, is empty,
// or has none of the layout sections. What does not stop the fill is added to `warnings`, each
// naming the file: fields whose bytes are not GBK (the form is still filled), a photo beside the
// form that cannot be shown (left out), settings values that cannot be used (the defaults used).
report::FillInputs LoadFillInputs(const QString& lrmPath, const FillOptions& options,
                                  std::vector<std::string>& warnings);

// As above, printing each warning on stderr as "warning: <line>".
report::FillInputs LoadFillInputs(const QString& lrmPath, const FillOptions& options);

// report::FillCurrentReport, with a year-month field's error raised as the line the command line
// prints ("出生年月：'1968年5月' 不是 年.月，例如 1985.03"); other errors pass as they are.
void FillView(report::Report& report, report::ViewMode viewMode, const report::FillInputs& inputs);

// A filled copy of `templ` (report::FilledCopy), with a year-month field's error raised as FillView
// raises it; `templ` is not written. `lineBreaks`: as for report::FillCurrentReport.
report::Report FilledView(const report::Report& templ, report::ViewMode viewMode, const report::FillInputs& inputs,
                          report::LineBreakCache* lineBreaks = nullptr);

// A report with the template of `viewMode` (front, back or registration sheet) for the options' paper.
report::Report LoadSideTemplate(report::ViewMode viewMode, const FillOptions& options);

// Fills and builds the pages of `side` ("both": the front pages followed by the back pages, each
// side from its own template). The first error stops and is raised. With `overflow`, names there
// the objects whose text does not fit, by side ("front NAME, NAME; back NAME"; empty when all fits).
report::PreparedPages BuildFilledPages(Side side, const report::FillInputs& inputs, const FillOptions& options,
                                       std::string* overflow = nullptr);

}  // namespace cli
