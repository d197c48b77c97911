#include "form/fonts.h"

#include <shlobj.h>
#include <windows.h>

#include <QDir>
#include <QFont>
#include <QStringList>

namespace report {

void InstallFontSubstitutions() {
  // Windows has the faces the templates ask for. A font list read from the font files themselves
  // (the command line's offscreen platform) knows 宋体 only by its English name, SimSun; the free
  // faces follow for a system without it.
  QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                                                    QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")});
  QFont::insertSubstitutions(QStringLiteral("SimSun"), {QStringLiteral("NSimSun"), QStringLiteral("AR PL UMing CN"),
                                                      QStringLiteral("Noto Serif CJK SC")});
  QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("DejaVu Sans"));
}

void PrepareFontFolder() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) return;
  PWSTR fonts = nullptr;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Fonts, 0, nullptr, &fonts))) {
    qputenv("QT_QPA_FONTDIR", QDir::fromNativeSeparators(QString::fromWCharArray(fonts)).toLocal8Bit());
  }
  CoTaskMemFree(fonts);
}

}  // namespace report
