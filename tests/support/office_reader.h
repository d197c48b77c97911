#pragma once
// Reads an exported document back through LibreOffice headless, the word processor and spreadsheet
// a clerk opens it with. `./rosterpad.sh test` installs it; a run without it fails, naming the
// packages, rather than passing unchecked.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace report_test {

// Converts `path` with LibreOffice's filter `convertTo` (e.g. "pdf", "csv:...") into `outDir`
// and returns the files it wrote there. Uses a profile of its own under `outDir`, so that it
// neither needs nor touches the user's. Adds a test failure (and returns nothing) when LibreOffice
// is missing or fails.
inline QStringList ConvertWithLibreOffice(const QString& path, const QString& convertTo, const QString& outDir) {
  const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (office.isEmpty()) {
    ADD_FAILURE() << "LibreOffice (soffice) is not installed: ./rosterpad.sh test installs "
                     "libreoffice-writer-nogui and libreoffice-calc-nogui";
    return {};
  }
  const QString out = outDir + QStringLiteral("/converted");
  QDir().mkpath(out);
  QProcess p;
  p.start(office, {QStringLiteral("-env:UserInstallation=file://") + outDir + QStringLiteral("/profile"),
                   QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                   convertTo, QStringLiteral("--outdir"), out, path});
  // A loaded machine can take minutes for the first start of a profile.
  if (!p.waitForFinished(480000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    ADD_FAILURE() << "LibreOffice failed on " << path.toStdString() << ": "
                  << p.readAllStandardError().toStdString();
    return {};
  }
  QStringList files;
  for (const QString& name : QDir(out).entryList(QDir::Files, QDir::Name)) files << out + QLatin1Char('/') + name;
  if (files.isEmpty()) ADD_FAILURE() << "LibreOffice wrote nothing for " << path.toStdString();
  return files;
}

}  // namespace report_test
