#pragma once
// The Chinese texts of Qt's own windows (print, page set-up and file dialogs, standard buttons,
// context menus), shared by the editor and its widget tests.

class QCoreApplication;

namespace ui {

// Sets Simplified Chinese (China) as the default locale and installs Qt's Chinese translations
// (qtbase_zh_CN.qm from translations/ in the program folder, else from Qt's translations folder,
// and the few texts it lacks) into `app`. False when the translation file cannot be found or
// read: Qt's windows then keep their English texts.
bool InstallChineseTranslations(QCoreApplication& app);

}  // namespace ui
