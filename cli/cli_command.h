#pragma once
// The subcommands of rosterpad-cli. Each takes its own arguments (without the program and command
// names), prints its result on stdout, and returns the exit code: 0 success, 1 a user error with
// one clear line on stderr. A command raises UsageError for arguments it cannot take. A command
// whose 1 says something else ('check': a form has a problem) exits with its errorExit for errors.

#include <QStringList>

#include <string>

#include "core/io/rosterpad_error.h"

namespace cli {

class UsageError : public rp::RosterpadError {
 public:
  using rp::RosterpadError::RosterpadError;
};

// `path`, a file name as the command line holds it (bytes that are not UTF-8 kept as
// report::LocalPath keeps them), as a message shows it: rp::PrintableText of its bytes.
std::string ShownPath(const QString& path);

struct Command {
  const char* name;
  const char* summary;  // one line for the overview
  const char* help;     // full --help text
  int (*run)(const QStringList& args);
  int errorExit = 1;  // the exit status of an error that stops the command, a usage error included
};

int RunDump(const QStringList& args);
int RunImport(const QStringList& args);
int RunTemplate(const QStringList& args);
int RunFill(const QStringList& args);
int RunRender(const QStringList& args);
int RunBatch(const QStringList& args);
int RunRoster(const QStringList& args);
int RunCheck(const QStringList& args);

extern const char kDumpHelp[];
extern const char kImportHelp[];
extern const char kTemplateHelp[];
extern const char kFillHelp[];
extern const char kRenderHelp[];
extern const char kBatchHelp[];
extern const char kRosterHelp[];
extern const char kCheckHelp[];

}  // namespace cli
