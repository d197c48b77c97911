/*
 * Loads translations from an INI file into a hash keyed by context and source text, and answers
 * Qt's translate calls by looking up the same key. Load has to run before the translator is of
 * use. Until then, and after a failed load, every lookup returns an empty string, which Qt treats
 * as no translation.
 */
#include "editor/mainwindow/dev_local_translator.h"

#include <cerrno>
#include <string>

#include "core/io/file_reason.h"
#include "core/ini_file.h"
#include "core/io/rosterpad_error.h"
#include "report/model/gbk_text.h"
#include "report/model/local_path.h"

namespace ui {

namespace {

// Load and translate must both build keys here, or no lookup would ever match. Context "QLineEdit"
// with source "&Undo" gives "QLineEdit\n&Undo".
QString Key(const QString& context, const QString& source) {
  return context + QLatin1Char('\n') + source;
}

using report::FromGbk;

}  // namespace

TDevLocalTranslator::TDevLocalTranslator(QObject* parent) : QTranslator(parent) {}

void TDevLocalTranslator::Load(const QString& path) {
  // Cleared before the file is opened, so a load that throws leaves the translator empty.
  texts_.clear();
  const std::string name = report::LocalPath(path);
  const report::IniFile file = report::IniFile::Load(name);
  if (!file.found()) throw rp::FileError(name, rp::FileErrorMessage("无法打开文件", name, ENOENT));
  for (const std::string& section : file.SectionNames()) {
    for (const auto& [source, translation] : file.SectionValues(section)) {
      texts_.insert(Key(FromGbk(section), FromGbk(source)), FromGbk(translation));
    }
  }
}

// The disambiguation and plural count are ignored, so every variant of a source text gets the same
// translation.
QString TDevLocalTranslator::translate(const char* context, const char* sourceText, const char*,
                                       int) const {
  // A null pointer gets the empty string, meaning no translation.
  if (!context || !sourceText) return QString();
  return texts_.value(Key(QString::fromUtf8(context), QString::fromUtf8(sourceText)));
}

}  // namespace ui
