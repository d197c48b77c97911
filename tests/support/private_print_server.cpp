#include "support/private_print_server.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>

#include "core/io/rosterpad_error.h"

namespace testsupport {

namespace {

const char kCupsPdfBackend[] = "/usr/lib/cups/backend/cups-pdf";
const char kCupsPdfPpd[] = "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd";

// Folders of the server inside its temporary folder. cups-pdf is told its folders relative to the
// daemon's working folder (the temporary folder), because a PPD value cannot hold a '/'.
const char* const kFolders[] = {"root", "spool", "spool/tmp", "cache", "state", "log", "out", "pdf-spool", "gs-tmp"};

// The temporary folder's template: under the system's temporary folder unless the socket path
// would be too long for a Unix socket there.
QString FolderTemplate() {
  const QString base = QDir::tempPath();
  return (base.size() < 60 ? base : QStringLiteral("/tmp")) + QStringLiteral("/rosterpad-cups-XXXXXX");
}

// The full path of the CUPS program `name` (cupsd and lpadmin live in sbin), empty when absent.
QString FindTool(const QString& name) {
  const QString found = QStandardPaths::findExecutable(
      name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/sbin")});
  return found.isEmpty() ? QStandardPaths::findExecutable(name) : found;
}

void WriteText(const QString& path, const QByteArray& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
    throw rp::RosterpadError("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
  }
}

// The last `lines` lines of the file at `path` under a heading, or a note that it is absent.
QString Tail(const QString& path, int lines) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("(no %1)\n").arg(path);
  const QStringList all = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  return QStringLiteral("--- %1\n").arg(path) +
         all.mid(std::max<qsizetype>(0, all.size() - lines)).join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// A PPD option with one choice, its default, for cups-pdf to read its settings from.
QByteArray PpdSetting(const char* key, const char* value) {
  return QStringLiteral("*OpenUI *%1/%1: PickOne\n*Default%1: %2\n*%1 %2/%2: \"\"\n*CloseUI: *%1\n")
      .arg(QLatin1String(key), QLatin1String(value))
      .toLatin1();
}

}  // namespace

PrivatePrintServer::PrivatePrintServer(const QString& queue) : queue_(queue), dir_(FolderTemplate()) {
  for (const char* tool : {"cupsd", "lpadmin", "lpstat"}) {
    if (FindTool(QLatin1String(tool)).isEmpty())
      skipReason_ = QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
  }
  if (skipReason_.isEmpty() && !QFileInfo::exists(QLatin1String(kCupsPdfBackend))) {
    skipReason_ = QStringLiteral("the cups-pdf backend is not installed");
  } else if (skipReason_.isEmpty() && !QFileInfo::exists(QLatin1String(kCupsPdfPpd))) {
    skipReason_ = QStringLiteral("the cups-pdf PPD is not installed");
  } else if (skipReason_.isEmpty() && geteuid() != 0) {
    skipReason_ = QStringLiteral("cupsd and the cups-pdf backend need root");
  }
  if (!skipReason_.isEmpty()) return;
  if (!dir_.isValid()) throw rp::RosterpadError("cannot make a temporary folder: " + dir_.errorString().toStdString());
  try {
    WriteConfiguration();
    StartDaemon();
    AddQueue();
  } catch (...) {
    daemon_.terminate();
    daemon_.waitForFinished(30000);
    throw;
  }
}

PrivatePrintServer::~PrivatePrintServer() {
  if (daemon_.state() == QProcess::NotRunning) return;
  daemon_.terminate();  // cupsd stops its jobs and exits on SIGTERM
  if (!daemon_.waitForFinished(30000)) {
    daemon_.kill();
    daemon_.waitForFinished(10000);
  }
}

QString PrivatePrintServer::Socket() const { return Path(QStringLiteral("cups.sock")); }

QString PrivatePrintServer::Path(const QString& relative) const { return dir_.filePath(relative); }

void PrivatePrintServer::WriteConfiguration() const {
  // The filters run as the unprivileged user lp: they must reach the spool inside the folder.
  QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
  for (const char* folder : kFolders) {
    if (!QDir(dir_.path()).mkpath(QLatin1String(folder))) {
      throw rp::RosterpadError("cannot make " + Path(QLatin1String(folder)).toStdString());
    }
  }
  const QByteArray files = QStringLiteral(
                               "ServerRoot %1/root\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nCacheDir %1/cache\n"
                               "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                               "PageLog %1/log/page_log\nSystemGroup root\n")
                               .arg(dir_.path())
                               .toUtf8();
  WriteText(Path(QStringLiteral("root/cups-files.conf")), files);
  // Reached only through the socket; every local request allowed. The page log names each job.
  const QByteArray server = QStringLiteral(
                                "Listen %1\nBrowsing Off\nWebInterface No\nLogLevel info\nPreserveJobHistory Yes\n"
                                "PageLogFormat %j|%P|%{job-name}\n"
                                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                                .arg(Socket())
                                .toUtf8();
  WriteText(Path(QStringLiteral("root/cupsd.conf")), server);
}

void PrivatePrintServer::StartDaemon() {
  daemon_.setProgram(FindTool(QStringLiteral("cupsd")));
  daemon_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), Path(QStringLiteral("root/cupsd.conf")),
                        QStringLiteral("-s"), Path(QStringLiteral("root/cups-files.conf"))});
  daemon_.setWorkingDirectory(dir_.path());  // the folder cups-pdf's relative folders start from
  daemon_.setProcessChannelMode(QProcess::MergedChannels);
  daemon_.setStandardOutputFile(Path(QStringLiteral("log/cupsd.out")));
  // The daemon goes when this process goes, even when the test is killed.
  daemon_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
  daemon_.start();
  if (!daemon_.waitForStarted(30000)) {
    throw rp::RosterpadError("cupsd did not start: " + daemon_.errorString().toStdString());
  }
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 60000) {
    if (daemon_.state() == QProcess::NotRunning) break;
    try {
      if (Tool(QStringLiteral("lpstat"), {QStringLiteral("-r")}).contains(QLatin1String("is running"))) return;
    } catch (const rp::RosterpadError&) {
      // not listening yet
    }
    QThread::msleep(100);
  }
  throw rp::RosterpadError("cupsd did not come up:\n" + Diagnostics().toStdString());
}

void PrivatePrintServer::AddQueue() {
  QFile model{QLatin1String(kCupsPdfPpd)};
  if (!model.open(QIODevice::ReadOnly)) throw rp::RosterpadError(std::string("cannot read ") + kCupsPdfPpd);
  // cups-pdf takes these settings from the queue's PPD: its folders (relative, see kFolders), the
  // job name as the file name (TitlePref) with "-job_<id>" after it (Label), non-ASCII letters
  // kept in that name (DecodeHexStrings), a full log.
  QByteArray ppd = model.readAll() + "\n";
  for (const auto& [key, value] : {std::pair{"Out", "out"},
                                   {"AnonDirName", "out"},
                                   {"Spool", "pdf-spool"},
                                   {"Log", "log"},
                                   {"GSTmp", "gs-tmp"},
                                   {"Grp", "lp"},
                                   {"TitlePref", "1"},
                                   {"Label", "2"},
                                   {"DecodeHexStrings", "1"},
                                   {"LogType", "7"}}) {
    ppd += PpdSetting(key, value);
  }
  const QString ppdPath = Path(QStringLiteral("cups-pdf.ppd"));
  WriteText(ppdPath, ppd);
  // A failed job ends at once instead of being retried. The PostScript the backend gets is made by
  // pdftocairo, which keeps the text of CJK fonts; Ghostscript, the default, turns them into
  // Type 3 fonts without Unicode.
  Tool(QStringLiteral("lpadmin"),
       {QStringLiteral("-p"), queue_, QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
        QStringLiteral("-P"), ppdPath, QStringLiteral("-o"), QStringLiteral("printer-error-policy=abort-job"),
        QStringLiteral("-o"), QStringLiteral("pdftops-renderer-default=pdftocairo")});
}

QString PrivatePrintServer::Tool(const QString& tool, QStringList args) const {
  args.prepend(Socket());
  args.prepend(QStringLiteral("-h"));
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("CUPS_SERVER"), Socket());
  process.setProcessEnvironment(environment);
  process.start(FindTool(tool), args);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    process.kill();
    throw rp::RosterpadError(
        QStringLiteral("%1 %2 failed: %3")
            .arg(tool, args.join(QLatin1Char(' ')), QString::fromUtf8(process.readAllStandardError()))
            .toStdString());
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

bool PrivatePrintServer::WaitUntilIdle(std::chrono::seconds timeout) const {
  QElapsedTimer clock;
  clock.start();
  const QStringList pending{QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o"), queue_};
  while (clock.elapsed() < std::chrono::milliseconds(timeout).count()) {
    if (Tool(QStringLiteral("lpstat"), pending).trimmed().isEmpty()) {
      const QMap<int, QString> named = PrintedJobNames();
      const QList<int> ended = EndedJobs();
      if (std::all_of(ended.begin(), ended.end(), [&](int job) { return named.contains(job); })) return true;
    }
    QThread::msleep(250);
  }
  return false;
}

QList<int> PrivatePrintServer::EndedJobs() const {
  // One line a job: "<queue>-<id> <user> <size> <date>".
  const QString listing =
      Tool(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), queue_});
  const QRegularExpression line(QStringLiteral("^%1-(\\d+)\\s").arg(QRegularExpression::escape(queue_)),
                                QRegularExpression::MultilineOption);
  QList<int> jobs;
  for (auto match = line.globalMatch(listing); match.hasNext();) jobs << match.next().captured(1).toInt();
  std::sort(jobs.begin(), jobs.end());
  return jobs;
}

QMap<int, QString> PrivatePrintServer::PrintedJobNames() const {
  QFile log(Path(QStringLiteral("log/page_log")));
  QMap<int, QString> names;
  if (!log.open(QIODevice::ReadOnly)) return names;
  // "<job id>|<page or total>|<job name>", see PageLogFormat.
  for (const QString& line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList fields = line.split(QLatin1Char('|'));
    if (fields.size() >= 3) names.insert(fields[0].toInt(), fields.mid(2).join(QLatin1Char('|')));
  }
  return names;
}

QStringList PrivatePrintServer::OutputFiles() const {
  QStringList files;
  const QDir out(Path(QStringLiteral("out")));
  for (const QString& name : out.entryList(QDir::Files, QDir::Name)) files << out.filePath(name);
  return files;
}

QString PrivatePrintServer::Diagnostics() const {
  return Tail(Path(QStringLiteral("log/cupsd.out")), 20) + Tail(Path(QStringLiteral("log/error_log")), 40) +
         Tail(Path(QStringLiteral("log/cups-pdf-%1_log").arg(queue_)), 40);
}

}  // namespace testsupport
