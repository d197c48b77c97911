#pragma once
// A CUPS print server of the test's own: cupsd with its configuration, spool and logs in a
// temporary folder, listening only on a Unix socket there, with one PDF queue that writes each job
// through the cups-pdf backend into that folder. Nothing outside the temporary folder is changed:
// the system's /etc/cups is never written and the system's print server is never contacted.
//
// Clients reach the server by its socket: the CUPS_SERVER environment variable (set it before the
// process first asks CUPS anything, libcups reads it once) or `-h Socket()` for the command-line
// tools.

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>

namespace testsupport {

class PrivatePrintServer {
 public:
  // Starts cupsd and adds the PDF queue `queue`. When the server cannot be had here (cupsd,
  // lpadmin, lpstat, the cups-pdf backend or its PPD missing, or not running as root, which the
  // backend requires) SkipReason() says why and nothing was started. A server that is there but
  // fails to start raises rp::RosterpadError with what cupsd logged.
  explicit PrivatePrintServer(const QString& queue);
  // Stops the daemon (and everything it started) and removes the folder.
  ~PrivatePrintServer();
  PrivatePrintServer(const PrivatePrintServer&) = delete;
  PrivatePrintServer& operator=(const PrivatePrintServer&) = delete;

  // Empty when the server runs; otherwise why it could not be had on this machine.
  const QString& SkipReason() const { return skipReason_; }
  // The socket the server listens on (the value for CUPS_SERVER).
  QString Socket() const;
  const QString& Queue() const { return queue_; }

  // Waits until the queue holds no pending job and the page log names every job that ended;
  // false when that did not happen within `timeout`.
  bool WaitUntilIdle(std::chrono::seconds timeout) const;
  // The ids of the jobs that ended (completed, aborted or cancelled), in ascending order.
  QList<int> EndedJobs() const;
  // The job name of every job that finished printing, by job id, as the server's page log has it.
  QMap<int, QString> PrintedJobNames() const;
  // The files cups-pdf wrote, full paths, sorted by name.
  QStringList OutputFiles() const;
  // The end of the server's error log and of the backend's log, for failure messages.
  QString Diagnostics() const;

 private:
  void WriteConfiguration() const;
  void StartDaemon();
  void AddQueue();
  // Runs the CUPS tool `tool` against this server; its standard output, or a raised error when
  // it fails.
  QString Tool(const QString& tool, QStringList args) const;
  QString Path(const QString& relative) const;

  QString queue_;
  QString skipReason_;
  QTemporaryDir dir_;
  QProcess daemon_;
};

}  // namespace testsupport
