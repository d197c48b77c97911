/*
 * Builds the main window: it copies the program paths, sets a fixed object name and title, and
 * covers the primary screen when one exists.
 */
#include "ui/main_form.h"

#include <QGuiApplication>
#include <QScreen>

namespace ui {

TMainForm::TMainForm(const report::ProgramPaths& paths, QWidget* parent)
    : QMainWindow(parent), paths_(paths) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Rosterpad V 0.22   Quenmoor"));
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    setGeometry(QRect(QPoint(0, 0), screen->size()));
  }
}

}  // namespace ui
