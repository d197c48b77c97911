#pragma once
// Font set-up shared by the editor and the command-line tool.

namespace report {

// Maps the Windows font names the templates and editors ask for onto fonts this system has:
// "宋体" to AR PL UMing CN (then Noto Serif CJK SC), "Tahoma" and "Arial" to DejaVu Sans.
// AR PL UMing comes first because its PDF text layer extracts ideographs exactly.
// Call once after the Qt application object exists.
void InstallFontSubstitutions();

}  // namespace report
