#include "editor/chinese_translations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {
namespace {

// Texts Qt's windows show that its Chinese translation file leaves in English (the file type column
// of the file dialog). Consulted after qtbase_zh_CN.qm; answers nothing else.
class MissingQtTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* sourceText, const char*, int) const override {
    if (QLatin1String(context) != QLatin1String("QAbstractFileIconProvider")) return QString();
    static const QHash<QString, QString> texts = {
        {QStringLiteral("Folder"), QStringLiteral("文件夹")},
        {QStringLiteral("File Folder"), QStringLiteral("文件夹")},
        {QStringLiteral("Drive"), QStringLiteral("驱动器")},
        {QStringLiteral("Shortcut"), QStringLiteral("快捷方式")},
        {QStringLiteral("Alias"), QStringLiteral("替身")},
    };
    return texts.value(QString::fromLatin1(sourceText));
  }
  bool isEmpty() const override { return false; }
};

}  // namespace

bool InstallChineseTranslations(QCoreApplication& app) {
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  QLocale::setDefault(chinese);
  // Installed first, so asked last: Qt's own translation wins wherever it has the text.
  QCoreApplication::installTranslator(new MissingQtTexts(&app));
  // A program folder that carries Qt's translations (Windows) has them in translations/; else
  // they are where Qt was installed.
  const QString folders[] = {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
  for (const QString& folder : folders) {
    auto* translator = new QTranslator(&app);
    if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
      return QCoreApplication::installTranslator(translator);
    }
    delete translator;
  }
  return false;
}

}  // namespace ui
