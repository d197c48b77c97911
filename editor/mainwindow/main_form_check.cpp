// TMainForm: 检查表格, the check of the forms of a folder, and going from a problem to its field.

#include <QProgressDialog>

#include <utility>

#include "core/clock.h"
#include "editor/mainwindow/check_panel.h"
#include "editor/mainwindow/main_form.h"
#include "form/check/form_check.h"

namespace ui {

void TMainForm::CheckFolder(const QString& folder) {
  // The forms print as this window prints them: its templates, settings, paper and margins. The
  // appointment matters belong to no form and are left empty, as the command line's check leaves them.
  report::FormCheckSetup setup;
  setup.Front = document_.Template(report::ViewMode::Front);
  setup.Back = document_.Template(report::ViewMode::Back);
  setup.Register = document_.Template(report::ViewMode::Register);
  setup.Settings = document_.Layout();
  setup.PaperKind = document_.PaperKind();
  setup.MirroredMargins = document_.MirroredMargins();
  setup.Today = rp::Today();
  setup.Paths = paths_;
  setup.Paths.NonPhotoPath = NonPhotoPath;
  report::FormChecker checker(std::move(setup));

  if (!checkPanel_) {
    checkPanel_ = new CheckPanel(this);
    addDockWidget(Qt::BottomDockWidgetArea, checkPanel_);
    connect(checkPanel_, &CheckPanel::fieldRequested, this, [this](const QString& path, const std::string& field) {
      Guard([this, path, field] { OpenFormAtField(path, field); });
    });
  }
  checkPanel_->show();
  checkPanel_->raise();
  QProgressDialog progress(QStringLiteral("正在检查表格…"), QStringLiteral("取消"), 0, 0, this);
  progress.setObjectName(QStringLiteral("RoundProgress"));
  progress.setWindowTitle(QStringLiteral("检查表格"));
  activeRound_ = &progress;
  checkPanel_->CheckFolder(folder, checker, progress);
}

void TMainForm::OpenFormAtField(const QString& path, const std::string& field) {
  OpenDocument(path);
  if (!field.empty()) GoToOverflowTarget(OverflowTarget{std::string(), field});
}

}  // namespace ui
