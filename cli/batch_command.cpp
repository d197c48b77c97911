// rosterpad-cli batch DIR -o OUTDIR [options]

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>

#include "cli/cli_command.h"
#include "cli/console.h"
#include "cli/fill_job.h"
#include "core/io/atomic_file_writer.h"
#include "export/page_export.h"
#include "form/fill/fill_dispatch.h"
#include "pdf/pdf_drawing_cache.h"
#include "report/render/prepared_pages.h"

namespace cli {

const char kBatchHelp[] =
    "usage: rosterpad-cli batch DIR -o OUTDIR [options]\n"
    "\n"
    "Renders every .LRM file under DIR (any letter case of the extension, sub-folders included) to\n"
    "a PDF of both sides, front pages then back pages: DIR/a/b.LRM becomes OUTDIR/a/b.pdf,\n"
    "whatever form DIR is given in. Two forms that would get the same PDF (a.LRM and a.lrm) both\n"
    "get one: the second in sorted order becomes 'a (2).pdf', and the output names each such\n"
    "renaming. Uses every core, shows a progress bar on a terminal (plain lines otherwise), goes\n"
    "on past a failing file, lists each failure with its reason, and ends with a summary line.\n"
    "Exit status 1 when any file failed. The fill options of 'render' apply to every file.\n"
    "\n"
    "options:\n"
    "  -o OUTDIR                the folder for the PDF files (created when missing)\n" ROSTERPAD_FILL_OPTIONS_HELP;

namespace {

struct Failure {
  QString file;
  std::string reason;
};

// One form to render: its path, its path relative to DIR, and its PDF's path relative to OUTDIR.
struct Job {
  QString form;
  QString relative;
  QString pdf;
  bool renamed;  // the PDF is not named after the form, whose name another form takes
};

// One line: the message without its line breaks.
std::string OneLine(std::string text) {
  for (size_t pos; (pos = text.find('\n')) != std::string::npos;) text.replace(pos, 1, ": ");
  return text;
}

class Progress {
 public:
  Progress(int total) : total_(total), terminal_(ErrorIsTerminal()) {}

  void Done(int done, const QString& file, bool ok) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (terminal_) {
      const int width = 30;
      const int filled = total_ ? done * width / total_ : width;
      std::fprintf(stderr, "\r[%s%s] %d/%d", std::string(filled, '#').c_str(),
                   std::string(width - filled, '.').c_str(), done, total_);
      if (done == total_) std::fputc('\n', stderr);
    } else {
      std::fprintf(stderr, "[%d/%d] %s %s\n", done, total_, ok ? "ok" : "FAILED", file.toUtf8().constData());
    }
    std::fflush(stderr);
  }

 private:
  std::mutex mutex_;
  int total_;
  bool terminal_;
};

// Every .LRM file under `root` (an absolute, clean folder path), with its path relative to `root`,
// sorted by that path. A pipe, socket or device of such a name and a link that leads nowhere are
// listed too: reading them fails at once, and the failure is reported with the others.
std::vector<Job> FindForms(const QString& root) {
  const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
  std::vector<Job> jobs;
  QDirIterator it(root, QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (QFileInfo(path).suffix().compare(QLatin1String("LRM"), Qt::CaseInsensitive) != 0) continue;
    if (!path.startsWith(prefix)) throw rp::RosterpadError("found outside " + root.toStdString() + ": " + path.toStdString());
    jobs.push_back({path, path.mid(prefix.size()), QString(), false});
  }
  std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.relative < b.relative; });
  return jobs;
}

// Gives each job its PDF name relative to the output folder: its own path with .pdf for the
// extension, or, where an earlier form (in sorted order) already takes that name, "NAME (2).pdf",
// "NAME (3).pdf", ... never a name another form takes as its own.
void PlanPdfNames(std::vector<Job>& jobs) {
  std::set<QString> taken;
  for (const Job& job : jobs) taken.insert(job.relative.left(job.relative.size() - 4) + QStringLiteral(".pdf"));
  std::set<QString> given;
  for (Job& job : jobs) {
    const QString stem = job.relative.left(job.relative.size() - 4);
    job.pdf = stem + QStringLiteral(".pdf");
    if (given.insert(job.pdf).second) continue;
    for (int n = 2;; ++n) {
      const QString candidate = stem + QStringLiteral(" (%1).pdf").arg(n);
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
};

BatchArguments TakeBatchArguments(const QStringList& args) {
  BatchArguments b;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("-o") && i + 1 < args.size()) {
      b.outDir = args[++i];
    } else if (!args[i].startsWith(QLatin1Char('-')) && b.dir.isEmpty()) {
      b.dir = args[i];
    } else {
      throw UsageError("unexpected argument '" + args[i].toStdString() + "'");
    }
  }
  if (b.dir.isEmpty() || b.outDir.isEmpty()) throw UsageError("expects DIR and -o OUTDIR");
  return b;
}

// Renders every job into `target` on every core; returns the failures sorted by file.
std::vector<Failure> RenderAll(const std::vector<Job>& jobs, const QDir& target, const FillOptions& options,
                               const report::Report& front, const report::Report& back) {
  Progress progress(static_cast<int>(jobs.size()));
  std::atomic<size_t> next{0};
  std::atomic<int> done{0};
  std::mutex failuresMutex;
  std::vector<Failure> failures;
  auto work = [&] {
    const report::PdfDrawingCache texts;  // this thread's, for every form it renders
    const rp::AtomicWriteSweep sweep;      // each output folder listed once, not at every file
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
      const Job& job = jobs[i];
      bool ok = true;
      try {
        const report::FillInputs inputs = LoadFillInputs(job.form, options);
        report::PreparedPages pages;
        for (report::ViewMode view : {report::ViewMode::Front, report::ViewMode::Back}) {
          const report::Report& original = view == report::ViewMode::Front ? front : back;
          report::Report report = original;
          FillView(report, view, inputs);  // a date error names its field
          report::AppendPages(pages, report, original);  // what the fill left alone is drawn once per thread
        }
        const QString pdf = target.filePath(job.pdf);
        if (!QDir().mkpath(QFileInfo(pdf).path())) {
          throw rp::RosterpadError("cannot create the folder " + QFileInfo(pdf).path().toStdString());
        }
        report::ExportPdf(pages, pdf);
      } catch (const std::exception& e) {
        ok = false;
        std::lock_guard<std::mutex> lock(failuresMutex);
        failures.push_back({job.relative, OneLine(e.what())});
      }
      progress.Done(done.fetch_add(1) + 1, job.relative, ok);
    }
  };
  const int threads = std::max(1, std::min(QThread::idealThreadCount(), static_cast<int>(jobs.size())));
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  std::sort(failures.begin(), failures.end(), [](const Failure& a, const Failure& b) { return a.file < b.file; });
  return failures;
}

}  // namespace

int RunBatch(const QStringList& arguments) {
  QStringList args = arguments;
  const FillOptions options = TakeFillOptions(args, false);
  if (options.side) throw UsageError("batch always renders both sides; --view is not taken");
  const BatchArguments paths = TakeBatchArguments(args);
  const QFileInfo dirInfo(paths.dir);
  if (!dirInfo.isDir()) throw rp::RosterpadError("not a folder: " + paths.dir.toStdString());
  std::vector<Job> jobs = FindForms(QDir::cleanPath(dirInfo.absoluteFilePath()));
  if (jobs.empty()) throw rp::RosterpadError("no .LRM files under " + paths.dir.toStdString());
  PlanPdfNames(jobs);
  if (!QDir().mkpath(paths.outDir)) throw rp::RosterpadError("cannot create the folder " + paths.outDir.toStdString());

  // Each worker fills copies of the two templates, read once here.
  const report::Report front = LoadSideTemplate(report::ViewMode::Front, options);
  const report::Report back = LoadSideTemplate(report::ViewMode::Back, options);
  for (const report::Report* r : {&front, &back}) {
    if (r->IsEmpty()) {
      throw rp::RosterpadError("no templates for this paper in " + options.dataPath.toStdString());
    }
  }
  QElapsedTimer clock;
  clock.start();
  const std::vector<Failure> failures =
      RenderAll(jobs, QDir(QDir::cleanPath(QFileInfo(paths.outDir).absoluteFilePath())), options, front, back);
  for (const auto& f : failures) {
    std::fprintf(stderr, "FAILED %s: %s\n", f.file.toUtf8().constData(), f.reason.c_str());
  }
  int renamed = 0;
  for (const Job& job : jobs) {
    if (!job.renamed) continue;
    ++renamed;
    std::printf("renamed: %s -> %s (another form takes its name)\n", job.relative.toUtf8().constData(),
                job.pdf.toUtf8().constData());
  }
  const double seconds = clock.elapsed() / 1000.0;
  const int total = static_cast<int>(jobs.size()), failed = static_cast<int>(failures.size());
  std::printf("batch: %d forms, %d done, %d failed, %d renamed in %.1f s (%.1f forms/s)\n", total, total - failed,
              failed, renamed, seconds, seconds > 0 ? total / seconds : 0.0);
  return failures.empty() ? 0 : 1;
}

}  // namespace cli
