#pragma once
// Font set-up shared by the editor and the command-line tool. The fonts a system has differ: one
// implementation per platform, fonts_fontconfig.cpp (Linux), fonts_windows.cpp.

namespace report {

// Maps the Windows font names the templates and editors ask for onto fonts this system has. On
// Linux "宋体" to AR PL UMing CN (then Noto Serif CJK SC), "Tahoma" and "Arial" to DejaVu Sans;
// AR PL UMing comes first because its PDF text layer extracts ideographs exactly. On Windows
// "宋体" also to its English name SimSun, first.
// Call once after the Qt application object exists.
void InstallFontSubstitutions();

// Where the offscreen platform (the command line, the tests) finds its fonts; call before the Qt
// application object is made. On Linux fontconfig lists the system's fonts: nothing to do. On
// Windows the offscreen platform reads the font files of one folder, QT_QPA_FONTDIR, which
// becomes the system's fonts folder unless it is set already.
void PrepareFontFolder();

}  // namespace report
