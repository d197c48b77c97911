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
  // Folder dialogs: the folder chosen; an empty one cancels.
  std::deque<QString> folders;
  // Choices: the index chosen, -1 cancels, kTakePreset takes the option offered first.
  static constexpr int kTakePreset = -2;
  std::deque<int> choices;
  QStringList choiceQuestions;  // caption|text|options joined by "/"
  std::vector<int> choicePresets;  // the option each choice offered first

  // What the export dialogs were titled and offered: caption|suggested name.
  QStringList exportOffers;

  QString ChooseExportFile(QWidget*, const QString&, QString* selectedFilter, const QString& caption,
                           const QString& suggestedName) override {
    exportOffers << caption + QLatin1Char('|') + suggestedName;
    auto [file, filter] = Take(exportFiles, "export dialog");
    if (selectedFilter) *selectedFilter = filter;
    return file;
  }
  QString ChooseFolder(QWidget*, const QString& caption, const QString&) override {
    exportOffers << caption;
    return Take(folders, "folder dialog");
  }
  int ChooseOne(QWidget*, const QString& caption, const QString& text, const QStringList& options,
                int preset) override {
    choiceQuestions << caption + QLatin1Char('|') + text + QLatin1Char('|') + options.join(QLatin1Char('/'));
    choicePresets.push_back(preset);
    const int answer = Take(choices, "choice: " + text.toStdString(), -1);
    return answer == kTakePreset ? preset : answer;
  }
};

}  // namespace gui_test
