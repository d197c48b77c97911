// rosterpad-cli batch DIR -o OUTDIR [options]

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>

#include "cli/cli_command.h"
#include "cli/console.h"
#include "cli/fill_job.h"
#include "cli/run_outputs.h"
#include "core/io/atomic_file_writer.h"
#include "core/io/file_reason.h"
#include "core/io/file_system_entries.h"
#include "core/io/gbk.h"
#include "core/io/printable_text.h"
#include "core/io/worker_threads.h"
#include "export/combined_pdf.h"
#include "export/own_output.h"
#include "export/page_export.h"
#include "form/fill/fill_dispatch.h"
#include "form/fill/text_overflow.h"
#include "form/roster/form_folder.h"
#include "report/model/local_path.h"
#include "report/render/prepared_pages.h"
#include "report/render/render_context.h"

namespace cli {

const char kBatchHelp[] =
    "usage: rosterpad-cli batch DIR -o OUTDIR [options]\n"
    "       rosterpad-cli batch DIR --combined OUT.pdf [-o OUTDIR] [options]\n"
    "\n"
    "Renders every .LRM file under DIR (any letter case of the extension, sub-folders included,\n"
    "symbolic links to folders followed, each real folder once) to a PDF of both sides, front\n"
    "pages then back pages: DIR/a/b.LRM becomes OUTDIR/a/b.pdf, whatever form DIR is given in,\n"
    "named from the same bytes as the form (a name that is not UTF-8, as GBK names from Windows\n"
    "zip archives, included). Two forms that would get the same PDF (a.LRM and a.lrm) both get\n"
    "one: the second in sorted order becomes 'a (2).pdf', and the output names each such renaming.\n"
    "Uses every core, shows a progress bar on a terminal (plain lines otherwise), goes on past a\n"
    "failing file, lists each failure with its reason (an entry named like a form that cannot be\n"
    "read, a link leading nowhere, a pipe, a file without read permission), one warning line per\n"
    "form whose text does not fit its boxes, and ends with a summary line: forms found, done,\n"
    "failed and skipped.\n"
    "\n"
    "What is written: only regular files, directly in OUTDIR or its real sub-folders (created as\n"
    "needed); a symbolic link under OUTDIR (a folder or a PDF) is never written through, and the\n"
    "forms whose PDF would go through it fail, naming it. An existing file is never replaced\n"
    "without --overwrite: its form is skipped and the file named; a file that appears while the\n"
    "form is rendered (another run writing into OUTDIR) is left as it is and the form fails. With\n"
    "--overwrite, an existing PDF whose form fails in this run is removed (and said so) when this\n"
    "program made it of that form (it carries its mark), so that no PDF of an earlier run is left\n"
    "looking fresh; any other file of that name is left as it is and named. Without --overwrite\n"
    "such a PDF of ours is named as left from an earlier run. OUTDIR may not be DIR or inside it (nor\n"
    "inside a folder DIR leads to) without --in-place.\n"
    "\n"
    "With --combined, every form's pages (front then back, as above) go into the one PDF\n"
    "OUT.pdf as well, in the order of their paths: an outline entry (bookmark) per form named\n"
    "'<姓名>（<path under DIR>）' opens its first page, its pages are labelled '<姓名>-1', '<姓名>-2',\n"
    "and the file's title is the name of DIR. A form that fails is listed as above and left out;\n"
    "the others still go in. OUT.pdf appears whole or not at all: when it cannot be finished, a\n"
    "file of that name from before is left as it was. An existing OUT.pdf is replaced only with\n"
    "--overwrite, and never when it is the PDF of one of the forms or a file this run reads; a\n"
    "symbolic link there is never written through. Without -o, no PDF per form is written.\n"
    "\n"
    "Exit status 1 when any form was not done (failed or skipped), or with --strict when the\n"
    "text of any form does not fit. The fill options of 'render' apply to every file.\n"
    "\n"
    "options:\n"
    "  -o OUTDIR                the folder for the PDF files (created when missing)\n"
    "  --combined OUT.pdf       also one PDF of all the forms, with a bookmark per form\n"
    "  --overwrite              replace PDFs (and OUT.pdf) that are already there; remove our PDFs\n"
    "                           whose form failed\n"
    "  --in-place               allow OUTDIR to be DIR or a folder inside it\n"
    "  --strict                 exit status 1 also when the text of a form does not fit\n"
    "  --quiet                  no warning lines for text that does not fit\n" ROSTERPAD_FILL_OPTIONS_HELP;

namespace {

// One form to render: the listing's entry, and its PDF's path relative to OUTDIR (bytes).
struct Job {
  report::FormFile form;
  std::string pdf;
  bool renamed;  // the PDF is not named after the form, whose name another form takes
};

enum class Outcome { Done, Failed, Skipped };

// What became of one job: the line that says so (empty when done), the warnings of its reading
// (printed after the run, not from the workers, whose lines would cut into the progress bar), and
// the warning about text that does not fit (empty when all fits).
struct JobResult {
  Outcome outcome = Outcome::Done;
  std::string line;
  std::vector<std::string> warnings;  // what LoadFillInputs said of the form, in its order
  std::string overflow;
  // With a combined file: the form's pages and its bookmark and label, until they are drawn.
  std::shared_ptr<const report::PreparedPages> pages;
  QString bookmark, label;
};

// One line: the message without its line breaks.
std::string OneLine(std::string text) {
  for (size_t pos; (pos = text.find('\n')) != std::string::npos;) text.replace(pos, 1, ": ");
  return text;
}

std::string Shown(const std::string& path) { return rp::PrintableText(path); }

class Progress {
 public:
  Progress(int total) : total_(total), terminal_(ErrorIsTerminal()) {}

  void Done(int done, const std::string& file, Outcome outcome) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (terminal_) {
      const int width = 30;
      const int filled = total_ ? done * width / total_ : width;
      std::fprintf(stderr, "\r[%s%s] %d/%d", std::string(filled, '#').c_str(),
                   std::string(width - filled, '.').c_str(), done, total_);
      if (done == total_) std::fputc('\n', stderr);
    } else {
      const char* said = outcome == Outcome::Done ? "ok" : outcome == Outcome::Failed ? "FAILED" : "skipped";
      std::fprintf(stderr, "[%d/%d] %s %s\n", done, total_, said, Shown(file).c_str());
    }
    std::fflush(stderr);
  }

 private:
  std::mutex mutex_;
  int total_;
  bool terminal_;
};

// Gives each job its PDF name relative to the output folder: its own path with .pdf for the
// extension, or, where an earlier form (in sorted order) already takes that name, "NAME (2).pdf",
// "NAME (3).pdf", ... never a name another form takes as its own. A folder that could not be
// listed ("sub/") gets none.
void PlanPdfNames(std::vector<Job>& jobs) {
  std::set<std::string> taken;
  for (const Job& job : jobs) {
    if (report::LooksLikeForm(job.form.Relative)) {
      taken.insert(job.form.Relative.substr(0, job.form.Relative.size() - 4) + ".pdf");
    }
  }
  std::set<std::string> given;
  for (Job& job : jobs) {
    if (!report::LooksLikeForm(job.form.Relative)) continue;
    const std::string stem = job.form.Relative.substr(0, job.form.Relative.size() - 4);
    job.pdf = stem + ".pdf";
    if (given.insert(job.pdf).second) continue;
    for (int n = 2;; ++n) {
      const std::string candidate = stem + " (" + std::to_string(n) + ").pdf";
      if (taken.count(candidate) == 0 && given.insert(candidate).second) {
        job.pdf = candidate;
        job.renamed = true;
        break;
      }
    }
  }
}

struct BatchArguments {
  QString dir;
  QString outDir;
  QString combined;
  bool overwrite = false;
  bool inPlace = false;
  bool strict = false;
  bool quiet = false;
};

BatchArguments TakeBatchArguments(const QStringList& args) {
  BatchArguments b;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("-o") && i + 1 < args.size()) {
      b.outDir = args[++i];
    } else if (args[i] == QLatin1String("--combined") && i + 1 < args.size()) {
      b.combined = args[++i];
    } else if (args[i] == QLatin1String("--overwrite")) {
      b.overwrite = true;
    } else if (args[i] == QLatin1String("--in-place")) {
      b.inPlace = true;
    } else if (args[i] == QLatin1String("--strict")) {
      b.strict = true;
    } else if (args[i] == QLatin1String("--quiet")) {
      b.quiet = true;
    } else if (!args[i].startsWith(QLatin1Char('-')) && b.dir.isEmpty()) {
      b.dir = args[i];
    } else {
      throw UsageError("unexpected argument '" + Shown(report::LocalPath(args[i])) + "'");
    }
  }
  if (b.dir.isEmpty() || (b.outDir.isEmpty() && b.combined.isEmpty())) {
    throw UsageError("expects DIR and -o OUTDIR or --combined OUT.pdf");
  }
  if (!b.combined.isEmpty() && !b.combined.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
    throw UsageError("--combined takes a .pdf file name");
  }
  return b;
}

// The folder that holds `path`, by its text: "a/b" → "a", "/a" → "/", "a" → ".".
std::string ParentPath(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The last part of `path`: "a/b.pdf" → "b.pdf".
std::string BaseName(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether `a` and `b` name the same entry: one name in one folder, however the folder is reached.
bool SameEntry(const std::string& a, const std::string& b) {
  if (BaseName(a) != BaseName(b)) return false;
  const rp::PathStatus folderA = rp::StatPath(ParentPath(a), true), folderB = rp::StatPath(ParentPath(b), true);
  return folderA.error == 0 && folderB.error == 0 && folderA.device == folderB.device && folderA.inode == folderB.inode;
}

// Raises rp::RosterpadError when the combined file `combined` would take the name of the PDF of one
// of the forms under `outDir`: the run would write over its own file.
void RefuseFormPdfAsCombined(const std::string& combined, const std::string& outDir, const std::vector<Job>& jobs) {
  for (const Job& job : jobs) {
    if (job.pdf.empty() || !SameEntry(combined, rp::JoinPath(outDir, job.pdf))) continue;
    throw rp::RosterpadError("--combined 的文件 " + Shown(combined) + " 正是 " + Shown(job.form.Relative) +
                             " 的 PDF（-o 写入的）；请给合并的 PDF 另一个名字");
  }
}

// Whether the folder `outDir` (made or not) is one of `folders` or inside one, as the system
// resolves it: its nearest existing folder and each folder above it, through "..".
bool InsideAny(const std::string& outDir, const std::vector<std::pair<std::uint64_t, std::uint64_t>>& folders) {
  std::string path = outDir;
  for (int up = 0; up < 4096 && rp::StatPath(path, true).error == ENOENT; ++up) path = ParentPath(path);
  std::pair<std::uint64_t, std::uint64_t> last{~0ull, ~0ull};
  for (int up = 0; up < 4096; ++up) {
    const rp::PathStatus status = rp::StatPath(path, true);
    if (status.error != 0 || status.kind != rp::PathKind::Folder) return false;
    const std::pair<std::uint64_t, std::uint64_t> id{status.device, status.inode};
    if (id == last) return false;  // the root: its ".." is itself
    if (std::find(folders.begin(), folders.end(), id) != folders.end()) return true;
    last = id;
    path = rp::JoinPath(path, "..");
  }
  return false;
}

// Makes `dir` and the folders above it that are missing (following links: OUTDIR is where the
// user asked). Raises rp::FileError when it is not a folder afterwards, with the first reason a
// folder could not be made.
void MakeOutputFolder(const std::string& dir) {
  int failure = 0;
  std::string failed;
  for (std::size_t at = 1; at <= dir.size(); ++at) {
    if (at < dir.size() && dir[at] != '/') continue;
    const std::string prefix = dir.substr(0, at);
    if (rp::StatPath(prefix, true).error != ENOENT) continue;
    const int err = rp::MakeFolder(prefix);
    if (err != 0 && err != EEXIST && failure == 0) failure = err, failed = prefix;
  }
  const rp::PathStatus status = rp::StatPath(dir, true);
  if (status.error == 0 && status.kind == rp::PathKind::Folder) return;
  if (failure != 0) throw rp::FileError(dir, rp::FileErrorMessage("无法创建文件夹", failed, failure));
  throw rp::FileError(dir, rp::FileErrorMessage("无法创建文件夹", dir, status.error ? status.error : ENOTDIR));
}

// The output folder and what the jobs may do in it.
class Output {
 public:
  Output(std::string dir, bool overwrite) : dir_(std::move(dir)), overwrite_(overwrite) {}

  std::string PathOf(const std::string& relative) const { return rp::JoinPath(dir_, relative); }

  // Makes (when `make`) the folders of `relative` below the output folder, none through a
  // symbolic link. Returns an empty string, or why the file cannot be written there.
  std::string Folders(const std::string& relative, bool make) {
    std::lock_guard<std::mutex> lock(mutex_);  // two forms of one new sub-folder
    for (std::size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
      const std::string folder = PathOf(relative.substr(0, slash));
      rp::PathStatus status = rp::StatPath(folder, false);
      if (status.error == ENOENT && make) {
        if (const int err = rp::MakeFolder(folder)) {
          if (err != EEXIST) return OneLine(rp::FileErrorMessage("无法创建文件夹", folder, err));
        }
        status = rp::StatPath(folder, false);
      }
      if (status.error != 0) return OneLine(rp::FileErrorMessage("无法创建文件夹", folder, status.error));
      if (status.link) return "the output folder " + Shown(folder) + " is a symbolic link; nothing is written through it";
      if (status.kind != rp::PathKind::Folder) return Shown(folder) + " is in the way: it is not a folder";
    }
    return std::string();
  }

  bool Overwrite() const { return overwrite_; }

 private:
  std::string dir_;
  bool overwrite_;
  std::mutex mutex_;
};

// The mark a job's PDF carries of its form, by which a later run knows the PDF for its own.
QString FormMark(const Job& job) { return report::FromLocalPath(job.form.Relative); }

// Says what became of an existing PDF whose form failed: removed with --overwrite when this
// program made it of this form (it would otherwise look like this run's), else left as it is.
std::string StalePdf(Output& output, const Job& job) {
  if (!output.Folders(job.pdf, false).empty()) return std::string();
  const std::string pdf = output.PathOf(job.pdf);
  const rp::PathStatus status = rp::StatPath(pdf, false);
  if (status.error != 0 || status.link || status.kind != rp::PathKind::Regular) return std::string();
  if (!report::IsOwnPdfOfForm(pdf, FormMark(job))) {
    return "; " + Shown(pdf) + " 不是本程序由此表生成的 PDF，未删除";
  }
  if (!output.Overwrite()) return "; " + Shown(pdf) + " is from an earlier run and was left as it was (--overwrite removes it)";
  if (const int err = rp::RemoveFile(pdf)) {
    return "; " + Shown(pdf) + " of an earlier run could not be removed: " + rp::ErrorReason(err);
  }
  return "; removed " + Shown(pdf) + " of an earlier run";
}

// The names of the filled objects of `report` whose text does not fit, "side NAME, NAME".
std::string OverflowText(const report::Report& report, report::ViewMode view, report::RenderContext& context) {
  std::string names;
  for (const report::TextOverflow& overflow : report::FindTextOverflows(report, view, context)) {
    names += (names.empty() ? "" : ", ") + overflow.Object->Name.toStdString();
  }
  if (names.empty()) return names;
  return std::string(view == report::ViewMode::Front ? "front " : "back ") + names;
}

// The bookmark of a form in the combined file, "<姓名>（<path>）", and the label of its pages.
void NameInCombined(JobResult& result, const Job& job, const rp::TRmspbRecord& record) {
  std::string name = rp::PrintableText(rp::GbkToUtf8(record.Name).utf8);
  while (!name.empty() && static_cast<unsigned char>(name.back()) <= ' ') name.pop_back();
  while (!name.empty() && static_cast<unsigned char>(name.front()) <= ' ') name.erase(0, 1);
  if (name.empty()) name = "未填姓名";
  result.label = QString::fromStdString(name);
  result.bookmark = result.label + QStringLiteral("（") + report::DisplayPath(job.form.Relative) + QStringLiteral("）");
}

// Fills and builds the form of `job`: writes its own PDF under `output` (when there is one), and
// keeps its pages in the result for the combined file (when `keepPages`). A form whose own PDF is
// skipped still goes into the combined file.
JobResult RenderJob(const Job& job, Output* output, bool keepPages, const FillOptions& options,
                    const report::Report& front, const report::Report& back, report::RenderContext& context) {
  JobResult result;
  auto fail = [&](const std::string& reason, bool stale) {
    result.outcome = Outcome::Failed;
    result.line = "FAILED " + Shown(job.form.Relative) + ": " + OneLine(reason) +
                  (stale && output ? StalePdf(*output, job) : "");
    result.pages.reset();
    return result;
  };
  if (!job.form.Failure.empty()) return fail(job.form.Failure, !job.pdf.empty());
  std::string pdf;  // the form's own PDF; empty: none written
  if (output) {
    if (const std::string problem = output->Folders(job.pdf, true); !problem.empty()) return fail(problem, false);
    pdf = output->PathOf(job.pdf);
    const rp::PathStatus target = rp::StatPath(pdf, false);
    if (target.link) return fail(Shown(pdf) + " is a symbolic link; nothing is written through it", false);
    if (target.error == 0 && target.kind != rp::PathKind::Regular) {
      return fail(Shown(pdf) + " is in the way: it is not a regular file", false);
    }
    if (target.error != 0 && target.error != ENOENT) {
      return fail(rp::FileErrorMessage("无法写入文件", pdf, target.error), false);
    }
    if (target.error == 0 && !output->Overwrite()) {
      result.outcome = Outcome::Skipped;
      result.line =
          "skipped " + Shown(job.form.Relative) + ": " + Shown(pdf) + " is already there (--overwrite replaces it)";
      if (!keepPages) return result;
      pdf.clear();
    }
  }
  try {
    const report::FillInputs inputs = LoadFillInputs(report::FromLocalPath(job.form.Path), options, result.warnings);
    auto pages = std::make_shared<report::PreparedPages>();
    std::string overflow;
    for (report::ViewMode view : {report::ViewMode::Front, report::ViewMode::Back}) {
      const report::Report& original = view == report::ViewMode::Front ? front : back;
      // A date error names its field; the worker's context keeps the resume lines laid out.
      const report::Report report = FilledView(original, view, inputs, &context.Layouts().LineBreaks());
      const std::string side = OverflowText(report, view, context);
      if (!side.empty()) overflow += (overflow.empty() ? "" : "; ") + side;
      report::AppendPages(*pages, report, original);  // what the fill left alone is drawn once per worker
    }
    if (!pdf.empty()) {
      try {
        report::ExportPdf(*pages, report::FromLocalPath(pdf), context, OutputRule(output->Overwrite()), FormMark(job));
      } catch (const rp::FileError& e) {
        // The name was free when checked above: another run has taken it since. Its file stays.
        if (e.reason() == rp::kAlreadyThere) return fail(std::string(e.what()) + "（另一次运行刚写入了它）", false);
        throw;
      }
    }
    if (!overflow.empty()) result.overflow = "warning: " + Shown(job.form.Relative) + ": text does not fit: " + overflow;
    if (keepPages) {
      NameInCombined(result, job, inputs.Record);
      result.pages = std::move(pages);
    }
  } catch (const std::exception& e) {
    return fail(e.what(), output != nullptr);
  }
  return result;
}

// Renders every job on every core; returns what became of each, in the jobs' order. With
// `combined`, the calling thread draws each form's pages into it in the jobs' order as they are
// made, the workers never more than a few forms ahead of it, so that the pages waiting stay few
// however many forms there are. An error of the combined file stops the run and is raised.
std::vector<JobResult> RenderAll(const std::vector<Job>& jobs, Output* output, report::CombinedPdf* combined,
                                 const FillOptions& options, const report::Report& front, const report::Report& back) {
  Progress progress(static_cast<int>(jobs.size()));
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0;     // the next job to take
  std::size_t drawn = 0;    // jobs before it are in the combined file
  bool stopping = false;    // the combined file failed
  int done = 0;
  std::vector<char> ready(jobs.size(), 0);
  std::vector<JobResult> results(jobs.size());
  // Pages drawn into the combined file, freed by the worker that made them rather than by the
  // drawing thread, which sets the pace.
  const int threads = std::max(1, std::min(QThread::idealThreadCount(), static_cast<int>(jobs.size())));
  std::vector<std::vector<std::shared_ptr<const report::PreparedPages>>> spent(static_cast<std::size_t>(threads));
  std::vector<int> madeBy(jobs.size(), 0);
  const std::size_t ahead = 2 * static_cast<std::size_t>(threads);
  auto work = [&](int worker) {
    report::RenderContext context;    // this worker's, for every form it renders
    const rp::AtomicWriteSweep sweep;  // each output folder listed once, not at every file
    for (;;) {
      std::size_t i;
      std::vector<std::shared_ptr<const report::PreparedPages>> free;
      {
        std::unique_lock<std::mutex> lock(mutex);
        if (combined) changed.wait(lock, [&] { return stopping || next < drawn + ahead; });
        free.swap(spent[static_cast<std::size_t>(worker)]);
        if (stopping || next >= jobs.size()) return;
        i = next++;
        madeBy[i] = worker;
      }
      free.clear();
      JobResult result = RenderJob(jobs[i], output, combined != nullptr, options, front, back, context);
      const Outcome outcome = result.outcome;
      int count;
      {
        std::lock_guard<std::mutex> lock(mutex);
        results[i] = std::move(result);
        ready[i] = 1;
        count = ++done;
      }
      changed.notify_all();
      progress.Done(count, jobs[i].form.Relative, outcome);
    }
  };
  std::vector<std::unique_ptr<rp::WorkerJob>> pool;
  for (int t = combined ? 0 : 1; t < threads; ++t)
    pool.push_back(std::make_unique<rp::WorkerJob>([&work, t] { work(t); }));
  if (!combined) {
    work(0);
  } else {
    try {
      for (std::size_t i = 0; i < jobs.size(); ++i) {
        std::shared_ptr<const report::PreparedPages> pages;
        QString bookmark, label;
        {
          std::unique_lock<std::mutex> lock(mutex);
          changed.wait(lock, [&] { return ready[i] != 0; });
          pages = std::move(results[i].pages);
          results[i].pages.reset();
          bookmark = results[i].bookmark;
          label = results[i].label;
        }
        if (pages) combined->AddForm(*pages, bookmark, label);
        {
          std::lock_guard<std::mutex> lock(mutex);
          drawn = i + 1;
          if (pages) spent[static_cast<std::size_t>(madeBy[i])].push_back(std::move(pages));
        }
        changed.notify_all();
      }
    } catch (...) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
      }
      changed.notify_all();
      for (auto& t : pool) t->Join();
      throw;
    }
  }
  for (auto& t : pool) t->Join();
  return results;
}

// The title of the combined file of the forms of `dir`: the folder's own name, as messages show it.
QString FolderTitle(const std::string& dir) {
  const QString absolute = QDir::cleanPath(QDir(report::FromLocalPath(dir)).absolutePath());
  const std::string name = report::LocalPath(QFileInfo(absolute).fileName());
  return report::DisplayPath(name.empty() ? report::LocalPath(absolute) : name);
}

}  // namespace

int RunBatch(const QStringList& arguments) {
  QStringList args = arguments;
  FillOptions options = TakeFillOptions(args, false);
  if (options.side) throw UsageError("batch always renders both sides; --view is not taken");
  const BatchArguments paths = TakeBatchArguments(args);
  LoadGivenFiles(options);  // a --photo or --settings that cannot be used stops the run before it starts
  const std::string dir = report::LocalPath(paths.dir), outDir = report::LocalPath(paths.outDir);
  const rp::PathStatus dirStatus = rp::StatPath(dir, true);
  if (dirStatus.error != 0 || dirStatus.kind != rp::PathKind::Folder) {
    throw rp::RosterpadError("not a folder: " + Shown(dir));
  }
  const report::FormFolderListing listing = report::ListFormFolder(dir);
  if (listing.Forms.empty()) throw rp::RosterpadError("no .LRM files under " + Shown(dir));
  if (!outDir.empty() && !paths.inPlace && InsideAny(outDir, listing.Folders)) {
    throw rp::RosterpadError("the output folder " + Shown(outDir) + " is the folder of the forms or inside it; " +
                             "give --in-place to write the PDFs there");
  }
  std::vector<Job> jobs;
  for (const report::FormFile& form : listing.Forms) jobs.push_back({form, std::string(), false});
  PlanPdfNames(jobs);
  if (!outDir.empty()) MakeOutputFolder(outDir);

  // Each worker fills copies of the two templates, read once here.
  const report::Report front = LoadSideTemplate(report::ViewMode::Front, options);
  const report::Report back = LoadSideTemplate(report::ViewMode::Back, options);
  for (const report::Report* r : {&front, &back}) {
    if (r->IsEmpty()) {
      throw rp::RosterpadError("no templates for this paper in " + rp::PrintableText(report::LocalPath(options.dataPath)));
    }
  }
  for (const std::string& repeated : listing.Repeated) {
    std::printf("note: %s leads to a folder already listed; its forms are counted once\n", Shown(repeated).c_str());
  }
  QElapsedTimer clock;
  clock.start();
  Output output(outDir, paths.overwrite);
  std::unique_ptr<report::RenderContext> combinedContext;
  std::unique_ptr<report::CombinedPdf> combined;
  if (!paths.combined.isEmpty()) {
    const std::string combinedPath = report::LocalPath(paths.combined);
    if (!outDir.empty()) RefuseFormPdfAsCombined(combinedPath, outDir, jobs);
    // The forms end in .LRM and the file in .pdf; what else the run reads could have any name.
    RunInputs inputs;
    inputs.Add(report::LocalPath(options.photoPath));
    inputs.Add(report::LocalPath(options.settingsPath.isEmpty() ? options.paths.ExePath + QStringLiteral("Zolv.ini")
                                                                : options.settingsPath));
    inputs.Refuse(combinedPath);
    combinedContext = std::make_unique<report::RenderContext>();
    try {
      combined = std::make_unique<report::CombinedPdf>(paths.combined, FolderTitle(dir), *combinedContext,
                                                       OutputRule(paths.overwrite));
    } catch (const rp::FileError& e) {
      if (e.reason() != rp::kAlreadyThere) throw;
      throw rp::RosterpadError(std::string(e.what()) + "（--overwrite 替换它）");
    }
  }
  const std::vector<JobResult> results =
      RenderAll(jobs, outDir.empty() ? nullptr : &output, combined.get(), options, front, back);
  int failed = 0, skipped = 0, overflowing = 0;
  for (const JobResult& r : results) {
    failed += r.outcome == Outcome::Failed;
    skipped += r.outcome == Outcome::Skipped;
    if (!r.line.empty()) std::fprintf(stderr, "%s\n", r.line.c_str());
    for (const std::string& w : r.warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
  }
  for (const JobResult& r : results) {
    if (r.overflow.empty()) continue;
    ++overflowing;
    if (!paths.quiet) std::fprintf(stderr, "%s\n", r.overflow.c_str());
  }
  int renamed = 0;
  for (const Job& job : jobs) {
    if (!job.renamed) continue;
    ++renamed;
    std::printf("renamed: %s -> %s (another form takes its name)\n", Shown(job.form.Relative).c_str(),
                Shown(job.pdf).c_str());
  }
  if (combined) {
    if (combined->Forms() == 0) {
      throw rp::RosterpadError("no form could be rendered; " + ShownPath(paths.combined) + " was not written");
    }
    combined->Finish();
    std::printf("wrote %s: %d forms, %d pages\n", ShownPath(paths.combined).c_str(), combined->Forms(),
                combined->Pages());
  }
  const double seconds = clock.elapsed() / 1000.0;
  const int total = static_cast<int>(jobs.size());
  std::printf("batch: %d forms found, %d done, %d failed, %d skipped, %d renamed, %d with text that does not fit"
              " in %.1f s (%.1f forms/s)\n",
              total, total - failed - skipped, failed, skipped, renamed, overflowing, seconds,
              seconds > 0 ? total / seconds : 0.0);
  return failed + skipped > 0 || (paths.strict && overflowing > 0) ? 1 : 0;
}

}  // namespace cli
