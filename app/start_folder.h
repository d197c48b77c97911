#pragma once
// The folder the editor starts in: it finds Splash.png in its working folder. One implementation
// per platform: start_folder_posix.cpp, start_folder_windows.cpp.

// Makes the program folder the working folder where nothing else has. On Linux the launcher
// (resources/rosterpad-launcher.in) starts the editor there already, so nothing changes. On
// Windows the editor is started directly, by a shortcut or by opening a form from Explorer with
// whatever working folder that gives, so the program folder is entered here. Call after the
// QApplication exists, with the names given on the command line already made absolute.
void EnterProgramFolder();
