#pragma once
// Scripted dialogs that also answer the export file dialog and choices of the preview window.

#include <deque>
#include <utility>

#include "support/main_form_fixture.h"

namespace gui_test {

class ExportDialogs : public ScriptedDialogs {
 public:
  // Export file dialogs: the file and the filter chosen; an empty file cancels.
  std::deque<std::pair<QString, QString>> exportFiles;
  // Choices: the index chosen, -1 cancels.
  std::deque<int> choices;
  QStringList choiceQuestions;  // caption|text|options joined by "/"

  // What the export dialogs were titled and offered: caption|suggested name.
  QStringList exportOffers;

  QString ChooseExportFile(QWidget*, const QString&, QString* selectedFilter, const QString& caption,
                           const QString& suggestedName) override {
    exportOffers << caption + QLatin1Char('|') + suggestedName;
    if (exportFiles.empty()) {
      ADD_FAILURE() << "unexpected export dialog";
      return QString();
    }
    auto [file, filter] = exportFiles.front();
    exportFiles.pop_front();
    if (selectedFilter) *selectedFilter = filter;
    return file;
  }
  int ChooseOne(QWidget*, const QString& caption, const QString& text, const QStringList& options) override {
    choiceQuestions << caption + QLatin1Char('|') + text + QLatin1Char('|') + options.join(QLatin1Char('/'));
    if (choices.empty()) {
      ADD_FAILURE() << "unexpected choice: " << text.toStdString();
      return -1;
    }
    const int answer = choices.front();
    choices.pop_front();
    return answer;
  }
};

}  // namespace gui_test
