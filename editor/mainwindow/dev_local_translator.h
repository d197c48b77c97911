#pragma once
// Simplified Chinese for the built-in texts of Qt's editors (context menus, spin box steps,
// message box buttons), read from "DevLocal.ini": a GBK INI file whose sections are Qt
// translation contexts, whose keys are the source texts and whose values the translations.

#include <QHash>
#include <QString>
#include <QTranslator>

namespace ui {

class TDevLocalTranslator : public QTranslator {
  Q_OBJECT
 public:
  explicit TDevLocalTranslator(QObject* parent = nullptr);

  // Replaces the translations by those of the file at `path`. Raises rp::FileError ("无法打开文件",
  // the file, the system's reason) when it cannot be read; the translations are then empty.
  void Load(const QString& path);

  QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                    int n = -1) const override;
  bool isEmpty() const override { return texts_.isEmpty(); }

 private:
  // context + '\n' + source text -> translation
  QHash<QString, QString> texts_;
};

}  // namespace ui
