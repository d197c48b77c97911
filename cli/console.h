#pragma once
// What the command line needs of the platform around Qt. One implementation per platform:
// console_posix.cpp, console_windows.cpp.

#include <QStringList>

namespace cli {

// Readies the process before the Qt application object is made (after QT_QPA_PLATFORM is chosen).
// On Linux: a private runtime folder for Qt where XDG_RUNTIME_DIR is not set. On Windows: standard
// output and error in binary mode, so that the commands print the same bytes as on Linux ("\n",
// never "\r\n"), and a console window showing UTF-8 while the process runs.
void PrepareProcess();

// The command line after the program's name, each argument as the commands take it (call after
// the Qt application object is made). On Linux built from the bytes of argv through
// report::FromLocalPath, so that a file name that is not UTF-8 (GBK) reaches the file unchanged
// through report::LocalPath; on Windows Qt's own (the system's UTF-16 command line).
QStringList CommandArguments(int argc, char** argv);

// True when standard error is a terminal (batch draws its progress bar there).
bool ErrorIsTerminal();

}  // namespace cli
