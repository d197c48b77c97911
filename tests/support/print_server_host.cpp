// A private print server for checks outside the test programs (the Windows program printing under
// Wine): starts it with one cups-pdf queue, prints "socket <path>" and "queue <name>", then waits
// for a line (or the end) on standard input; then waits for the jobs to end and prints one line
// per job, "job <id> <pages> <name>", with the page count of the PDF it became.
// usage: print_server_host QUEUE
// Exit status 0; 77 when no private print server can be had here (the reason on stderr); 1 when
// the jobs did not end within five minutes.

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include "support/pdf_checks.h"
#include "support/private_print_server.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: print_server_host QUEUE\n");
    return 2;
  }
  testsupport::PrivatePrintServer server(QString::fromLocal8Bit(argv[1]));
  if (!server.SkipReason().isEmpty()) {
    std::fprintf(stderr, "no private print server: %s\n", qPrintable(server.SkipReason()));
    return 77;
  }
  std::printf("socket %s\nqueue %s\n", qPrintable(server.Socket()), qPrintable(server.Queue()));
  std::fflush(stdout);
  std::string line;
  std::getline(std::cin, line);
  if (!server.WaitUntilIdle(std::chrono::minutes(5))) {
    std::fprintf(stderr, "the jobs did not end:\n%s\n", qPrintable(server.Diagnostics()));
    return 1;
  }
  const QMap<int, QString> names = server.PrintedJobNames();
  const QStringList files = server.OutputFiles();
  for (int job : server.EndedJobs()) {
    int pages = -1;
    for (const QString& file : files) {
      if (!QFileInfo(file).completeBaseName().endsWith(QStringLiteral("-job_%1").arg(job))) continue;
      const std::string info = testsupport::RunProgram("pdfinfo", {file.toLocal8Bit().toStdString()}).out;
      const auto count = QRegularExpression(QStringLiteral("^Pages: +(\\d+)$"), QRegularExpression::MultilineOption)
                             .match(QString::fromUtf8(info));
      if (count.hasMatch()) pages = count.captured(1).toInt();
    }
    std::printf("job %d %d %s\n", job, pages, qPrintable(names.value(job)));
  }
  return 0;
}
