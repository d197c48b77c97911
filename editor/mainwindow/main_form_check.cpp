// TMainForm: 检查表格, the check of the forms of a folder, and going from a problem to its field.

#include <QDir>
#include <QProgressDialog>

#include <utility>

#include "core/clock.h"
#include "editor/mainwindow/check_panel.h"
#include "editor/mainwindow/main_form.h"
#include "editor/mainwindow/record_editors.h"
#include "form/check/form_check.h"
#include "report/model/local_path.h"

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
  QStringList rulesProblems;
  setup.Rules = ReadFillingRules(&rulesProblems);
  recordEditors_->SetFillingRules(*setup.Rules);
  report::FormChecker checker(std::move(setup));

  if (!checkPanel_) {
    checkPanel_ = new CheckPanel(this);
    addDockWidget(Qt::BottomDockWidgetArea, checkPanel_);
    connect(checkPanel_, &CheckPanel::fieldRequested, this,
            [this](const QString& path, const std::string& field, int line) {
              Guard([this, path, field, line] { OpenFormAtField(path, field, line); });
            });
  }
  checkPanel_->SetRulesFileProblems(rulesProblems);
  checkPanel_->show();
  checkPanel_->raise();
  QProgressDialog progress(QStringLiteral("正在检查表格…"), QStringLiteral("取消"), 0, 0, this);
  progress.setObjectName(QStringLiteral("RoundProgress"));
  progress.setWindowTitle(QStringLiteral("检查表格"));
  activeRound_ = &progress;
  checkPanel_->CheckFolder(folder, checker, progress);
}

void TMainForm::OpenFormAtField(const QString& path, const std::string& field, int line) {
  OpenDocument(path);
  if (!field.empty()) GoToOverflowTarget(OverflowTarget{std::string(), field});
  if (field == "GZJL" && line > 0) recordEditors_->GoToResumeLine(line);
}

report::FillingRules TMainForm::ReadFillingRules(QStringList* problems) {
  const QString path = paths_.SettingReadPath(QString::fromUtf8(report::kFillingRulesFile));
  const report::FillingRulesReading reading = report::LoadFillingRules(report::LocalPath(path));
  if (problems) {
    for (const std::string& line : report::FillingRulesProblemLines(
             QDir::toNativeSeparators(path).toStdString(), reading.Problems)) {
      *problems << QString::fromStdString(line);
    }
  }
  return reading.Rules;
}

}  // namespace ui
