/*
 * Linux font set-up: the Windows face names are registered as Qt font substitutions, and the
 * font-folder step does nothing because fontconfig lists the system's fonts.
 */
#include "form/fonts.h"

#include <QFont>
#include <QStringList>

namespace report {

void InstallFontSubstitutions() {
  QFont::insertSubstitutions(QStringLiteral("宋体"),
                             {QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")});
  // SimSun gets the same list, for templates that name the face in English.
  QFont::insertSubstitutions(QStringLiteral("SimSun"),
                             {QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")});
  QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("DejaVu Sans"));
}

void PrepareFontFolder() {}

}  // namespace report
