// The main window's folder tree: it starts at the user's home folder, follows the form opened
// last, and otherwise stays where the user browsed to.

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QTreeView>

#include <functional>
#include <utility>

#include "editor/mainwindow/main_form.h"

namespace ui {
namespace {

// Calls `onUserInput` when the user clicks, types or turns the wheel in the watched widget.
class UserInputWatcher : public QObject {
 public:
  UserInputWatcher(QObject* parent, std::function<void()> onUserInput)
      : QObject(parent), onUserInput_(std::move(onUserInput)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::KeyPress:
      case QEvent::Wheel:
        onUserInput_();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onUserInput_;
};

}  // namespace

void TMainForm::ConnectTreeBrowsing() {
  // A folder of the pending path loaded: the rows above it may have moved it, so it is shown again.
  connect(folderModel_, &QFileSystemModel::directoryLoaded, this,
          [this](const QString& folder) { ShowPendingReveal(folder); });
  // What the user does in the tree wins over a reveal still waiting for its folder.
  const auto browsing = [this] { pendingReveal_.clear(); };
  connect(folderTree_, &QTreeView::expanded, this, browsing);
  connect(folderTree_, &QTreeView::collapsed, this, browsing);
  connect(folderTree_, &QTreeView::clicked, this, browsing);
  connect(folderTree_->verticalScrollBar(), &QScrollBar::actionTriggered, this, browsing);
  auto* watcher = new UserInputWatcher(folderTree_, browsing);
  folderTree_->installEventFilter(watcher);
  folderTree_->viewport()->installEventFilter(watcher);
}

void TMainForm::RevealInTree(const QString& path) {
  const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  const QModelIndex index = folderModel_->index(absolute);
  if (index.isValid()) {
    folderTree_->setCurrentIndex(index);
    folderTree_->scrollTo(index);
  }
  pendingReveal_ = absolute;
}

void TMainForm::ShowPendingReveal(const QString& loadedFolder) {
  if (pendingReveal_.isEmpty()) return;
  const QString folder = QFileInfo(pendingReveal_).absolutePath();
  if (QDir::cleanPath(loadedFolder) != folder) return;
  const QModelIndex index = folderModel_->index(pendingReveal_);
  pendingReveal_.clear();
  if (!index.isValid()) return;
  folderTree_->setCurrentIndex(index);
  folderTree_->scrollTo(index);
}

}  // namespace ui
