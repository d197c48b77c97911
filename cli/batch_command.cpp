// rosterpad-cli batch DIR -o OUTDIR [options]

#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "cli/cli_command.h"
#include "cli/fill_job.h"
#include "export/page_export.h"
#include "form/fill_dispatch.h"
#include "report/render/prepared_pages.h"

namespace cli {

const char kBatchHelp[] =
    "usage: rosterpad-cli batch DIR -o OUTDIR [options]\n"
    "\n"
    "Renders every .LRM file under DIR (any letter case of the extension, sub-folders included) to\n"
    "a PDF of both sides, front pages then back pages: DIR/a/b.LRM becomes OUTDIR/a/b.pdf. Uses\n"
    "every core, shows a progress bar on a terminal (plain lines otherwise), goes on past a\n"
    "failing file, lists each failure with its reason, and ends with a summary line. Exit status\n"
    "1 when any file failed. The fill options of 'render' apply to every file.\n"
    "\n"
    "options:\n"
    "  -o OUTDIR                the folder for the PDF files (created when missing)\n" ROSTERPAD_FILL_OPTIONS_HELP;

namespace {

struct Failure {
  QString file;
  std::string reason;
};

// One line: the message without its line breaks.
std::string OneLine(std::string text) {
  for (size_t pos; (pos = text.find('\n')) != std::string::npos;) text.replace(pos, 1, ": ");
  return text;
}

class Progress {
 public:
  Progress(int total) : total_(total), terminal_(isatty(2) == 1) {}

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

QStringList FindForms(const QString& dir) {
  QStringList forms;
  QDirIterator it(dir, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (QFileInfo(path).suffix().compare(QLatin1String("LRM"), Qt::CaseInsensitive) == 0) forms << path;
  }
  std::sort(forms.begin(), forms.end());
  return forms;
}

}  // namespace

int RunBatch(const QStringList& arguments) {
  QStringList args = arguments;
  const FillOptions options = TakeFillOptions(args, false);
  if (options.side) throw UsageError("batch always renders both sides; --view is not taken");
  QString dir, outDir;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("-o") && i + 1 < args.size()) {
      outDir = args[++i];
    } else if (!args[i].startsWith(QLatin1Char('-')) && dir.isEmpty()) {
      dir = args[i];
    } else {
      throw UsageError("unexpected argument '" + args[i].toStdString() + "'");
    }
  }
  if (dir.isEmpty() || outDir.isEmpty()) throw UsageError("expects DIR and -o OUTDIR");
  if (!QFileInfo(dir).isDir()) throw rp::RosterpadError("not a folder: " + dir.toStdString());
  const QStringList forms = FindForms(dir);
  if (forms.isEmpty()) throw rp::RosterpadError("no .LRM files under " + dir.toStdString());
  if (!QDir().mkpath(outDir)) throw rp::RosterpadError("cannot create the folder " + outDir.toStdString());

  // Each worker reads the two templates once and fills copies of them.
  const report::Report front = LoadSideTemplate(report::ViewMode::Front, options);
  const report::Report back = LoadSideTemplate(report::ViewMode::Back, options);
  for (const report::Report* r : {&front, &back}) {
    if (r->IsEmpty()) {
      throw rp::RosterpadError("no templates for this paper in " + options.dataPath.toStdString());
    }
  }
  const QDir base(dir);
  const QDir target(outDir);

  QElapsedTimer clock;
  clock.start();
  Progress progress(static_cast<int>(forms.size()));
  std::atomic<int> next{0}, done{0};
  std::mutex failuresMutex;
  std::vector<Failure> failures;

  auto work = [&] {
    for (int i; (i = next.fetch_add(1)) < forms.size();) {
      const QString& form = forms[i];
      const QString relative = base.relativeFilePath(form);
      bool ok = true;
      try {
        const report::FillInputs inputs = LoadFillInputs(form, options);
        report::PreparedPages pages;
        for (report::ViewMode view : {report::ViewMode::Front, report::ViewMode::Back}) {
          report::Report report = view == report::ViewMode::Front ? front : back;
          report::FillCurrentReport(report, view, inputs);
          report::AppendPages(pages, report);
        }
        const QString pdf = target.filePath(relative.left(relative.size() - 4) + QStringLiteral(".pdf"));
        QDir().mkpath(QFileInfo(pdf).path());
        report::ExportPdf(pages, pdf);
      } catch (const std::exception& e) {
        ok = false;
        std::lock_guard<std::mutex> lock(failuresMutex);
        failures.push_back({relative, OneLine(e.what())});
      }
      progress.Done(done.fetch_add(1) + 1, relative, ok);
    }
  };
  const int threads = std::max(1, std::min(QThread::idealThreadCount(), static_cast<int>(forms.size())));
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();

  std::sort(failures.begin(), failures.end(), [](const Failure& a, const Failure& b) { return a.file < b.file; });
  for (const auto& f : failures) {
    std::fprintf(stderr, "FAILED %s: %s\n", f.file.toUtf8().constData(), f.reason.c_str());
  }
  const double seconds = clock.elapsed() / 1000.0;
  std::printf("batch: %d forms, %d done, %d failed in %.1f s (%.1f forms/s)\n", static_cast<int>(forms.size()),
              static_cast<int>(forms.size() - failures.size()), static_cast<int>(failures.size()), seconds,
              seconds > 0 ? forms.size() / seconds : 0.0);
  return failures.empty() ? 0 : 1;
}

}  // namespace cli
