#pragma once
// What the command line needs of the platform around Qt. One implementation per platform:
// console_posix.cpp, console_windows.cpp.

namespace cli {

// Readies the process before the Qt application object is made (after QT_QPA_PLATFORM is chosen).
// On Linux: a private runtime folder for Qt where XDG_RUNTIME_DIR is not set. On Windows: standard
// output and error in binary mode, so that the commands print the same bytes as on Linux ("\n",
// never "\r\n"), and a console window showing UTF-8 while the process runs.
void PrepareProcess();

// True when standard error is a terminal (batch draws its progress bar there).
bool ErrorIsTerminal();

}  // namespace cli
