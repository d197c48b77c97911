#pragma once
// The general error handler of the window: no exception crosses the Qt event loop.

#include <exception>
#include <utility>

#include <QString>

#include "editor/dialogs.h"

namespace ui {

// Runs `body`. A std::exception it raises ends it there: what was done before stays, the
// exception's message (UTF-8) is shown as an error through `dialogs`, and false is returned.
// Returns true when `body` ran to its end.
template <typename Body>
bool RunGuarded(Dialogs& dialogs, QWidget* parent, Body&& body) {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const std::exception& e) {
    dialogs.ShowError(parent, QString::fromUtf8(e.what()));
  }
  return false;
}

}  // namespace ui
