/*
 * Implements the modal dialogs twice. The base Dialogs supplies the fallback answers that a
 * scripted dialog set inherits: cancel, an empty path, -1, or a route through its pure methods.
 * QtDialogs shows real Qt boxes instead. Each QtDialogs file dialog starts in StartFolder's folder
 * and passes its result to RememberFile, which ignores an empty path, so a cancelled dialog leaves
 * the remembered folders alone. Questions with custom buttons go through AskWithButtons, which
 * maps the clicked button back to its position in the list it was given.
 */
#include "editor/dialogs.h"

#include "editor/round_summary.h"

#include <algorithm>
#include <vector>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>

namespace ui {

namespace {

const char kPictureFilters[] =
    "图片文件 (*.jpg *.jpeg *.png *.bmp *.gif);;所有文件 (*)";
// The types a photo is saved as, the photo's usual type first.
const char kPictureSaveFilters[] =
    "JPEG 图片 (*.jpg *.jpeg);;PNG 图片 (*.png);;BMP 图片 (*.bmp)";

// `path` with the first extension of `filter` ("PNG 图片 (*.png)") added when it has none.
QString WithFilterExtension(const QString& path, const QString& filter) {
  // An empty path is a cancelled dialog and stays empty. A name that already has a suffix is kept
  // as typed, whatever filter was chosen.
  if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  // Takes the first "*.ext" pattern in the filter text. For "JPEG 图片 (*.jpg *.jpeg)", "photo"
  // becomes "photo.jpg", and a filter without a pattern leaves the path unchanged.
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
  return m.hasMatch() ? path + QLatin1Char('.') + m.captured(1) : path;
}

}  // namespace

QString ErrorCaption() { return QStringLiteral("错误"); }
QString MessageCaption() { return QStringLiteral("提示"); }
QString TemplateFilters() { return QStringLiteral("报表模板 (*.fr3);;所有文件 (*)"); }

// Routes through ChooseFileToOpen with the template filters, so a scripted set that answers only
// that method also answers this one.
QString Dialogs::ChooseTemplateToOpen(QWidget* parent) { return ChooseFileToOpen(parent, TemplateFilters()); }

// The suggested start is dropped here, and the answer is whatever ChooseFileToSave gives.
QString Dialogs::ChooseTemplateToSave(QWidget* parent, const QString&) { return ChooseFileToSave(parent); }

void Dialogs::RememberFile(FileKind, const QString&) {}

QString Dialogs::ChooseExportFile(QWidget*, const QString&, QString*, const QString&, const QString&) { return QString(); }

QString Dialogs::ChooseFolder(QWidget*, const QString&, const QString&) { return QString(); }

int Dialogs::ChooseOne(QWidget*, const QString&, const QString&, const QStringList&, int) { return -1; }

// Example: a round that succeeded but lists two forms left out in Lines is shown as an error, not
// as information.
void Dialogs::ShowRoundSummary(QWidget* parent, const RoundSummary& summary) {
  if (summary.Result == RoundSummary::Outcome::Failed || !summary.Lines.isEmpty()) {
    ShowError(parent, summary.Text());
  } else {
    ShowInfo(parent, summary.Text());
  }
}

SaveAnswer Dialogs::AskSaveChanges(QWidget*, const QString&) { return SaveAnswer::Cancel; }

ChangedFileAnswer Dialogs::AskChangedFile(QWidget*, const QString&) { return ChangedFileAnswer::Cancel; }

bool Dialogs::AskRecover(QWidget* parent, const QString& text) {
  return AskYesNo(parent, QStringLiteral("恢复表格"), text);
}

void Dialogs::TellDamagedRecovery(QWidget* parent, const QString& text) { ShowError(parent, text); }

// Only the settings file's path is passed on; FolderMemory reads and writes that file on each use.
QtDialogs::QtDialogs(const QString& settingsFile) : folders_(settingsFile) {}

QString QtDialogs::StartFolder(FileKind kind) const {
  // Example: with no picture folder kept and "/work/forms" kept for forms, a photo dialog starts
  // in "/work/forms". A template dialog never borrows the form folder and goes straight to the
  // home folder.
  QString folder = folders_.Folder(kind);
  // Photos and exports usually go beside the form.
  if (folder.isEmpty() && kind != FileKind::Template) folder = folders_.Folder(FileKind::Form);
  return folder.isEmpty() ? QDir::homePath() : folder;
}

void QtDialogs::RememberFile(FileKind kind, const QString& path) { folders_.Remember(kind, path); }

bool QtDialogs::AskYesNo(QWidget* parent, const QString& caption, const QString& text) {
  // Yes is the default button, so Enter answers true.
  return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
}

namespace {

// One custom button: its UTF-8 caption and the role Qt uses to place it in the box.
struct BoxButton {
  const char* caption;
  QMessageBox::ButtonRole role;
};

// Shows a message box with `buttons` and returns the index of the one clicked. `defaultButton` is
// taken by Enter; `escapeButton` by Esc and the close button (-1: neither closes the box).
int AskWithButtons(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
                   std::initializer_list<BoxButton> buttons, int defaultButton, int escapeButton) {
  QMessageBox box(icon, caption, text, QMessageBox::NoButton, parent);
  std::vector<QPushButton*> added;
  for (const BoxButton& b : buttons) added.push_back(box.addButton(QString::fromUtf8(b.caption), b.role));
  // `defaultButton` must be an index into `buttons`; it is used without a range check.
  box.setDefaultButton(added[static_cast<std::size_t>(defaultButton)]);
  if (escapeButton >= 0) box.setEscapeButton(added[static_cast<std::size_t>(escapeButton)]);
  box.exec();
  // The clicked button is looked up among the added ones so that its position, not its role,
  // decides the answer.
  const auto clicked = std::find(added.begin(), added.end(), box.clickedButton());
  // When the box closes without one of the added buttons reported as clicked, the answer is
  // `escapeButton`.
  return clicked == added.end() ? escapeButton : static_cast<int>(clicked - added.begin());
}

}  // namespace

SaveAnswer QtDialogs::AskSaveChanges(QWidget* parent, const QString& text) {
  // Buttons 0 保存, 1 不保存, 2 取消. Enter gives 0 and Esc gives 2, which maps to Cancel.
  const int answer = AskWithButtons(parent, QMessageBox::Question, QStringLiteral("保存确认"), text,
                                    {{"保存", QMessageBox::AcceptRole},
                                     {"不保存", QMessageBox::DestructiveRole},
                                     {"取消", QMessageBox::RejectRole}},
                                    0, 2);
  return answer == 0 ? SaveAnswer::Save : answer == 1 ? SaveAnswer::Discard : SaveAnswer::Cancel;
}

ChangedFileAnswer QtDialogs::AskChangedFile(QWidget* parent, const QString& text) {
  // 另存为 (index 1) is the default, so Enter never overwrites the other person's changes; Esc gives
  // 取消 (index 2).
  const int answer = AskWithButtons(parent, QMessageBox::Warning, QStringLiteral("文件已被修改"), text,
                                    {{"覆盖", QMessageBox::DestructiveRole},
                                     {"另存为", QMessageBox::AcceptRole},
                                     {"取消", QMessageBox::RejectRole}},
                                    1, 2);
  return answer == 0 ? ChangedFileAnswer::Overwrite : answer == 1 ? ChangedFileAnswer::SaveAs : ChangedFileAnswer::Cancel;
}

bool QtDialogs::AskRecover(QWidget* parent, const QString& text) {
  // No escape button: Esc does not throw the kept form away.
  return AskWithButtons(parent, QMessageBox::Question, QStringLiteral("恢复表格"), text,
                        {{"恢复", QMessageBox::AcceptRole}, {"丢弃", QMessageBox::DestructiveRole}}, 0, -1) == 0;
}

void QtDialogs::TellDamagedRecovery(QWidget* parent, const QString& text) {
  // The single button is both default and escape, so Enter, Esc and closing all dismiss the box;
  // the answer is not used.
  AskWithButtons(parent, QMessageBox::Warning, QStringLiteral("恢复表格"), text, {{"丢弃", QMessageBox::AcceptRole}}, 0, 0);
}

QString QtDialogs::ChooseFileToOpen(QWidget* parent, const QString& filters) {
  const QString path =
      QFileDialog::getOpenFileName(parent, QStringLiteral("打开任免审批表"), StartFolder(FileKind::Form), filters);
  // Remembered even when empty, because FolderMemory ignores an empty path.
  RememberFile(FileKind::Form, path);
  return path;
}

QString QtDialogs::ChooseFileToSave(QWidget* parent) {
  const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("保存任免审批表"), StartFolder(FileKind::Form));
  RememberFile(FileKind::Form, path);
  return path;
}

QString QtDialogs::ChoosePictureToOpen(QWidget* parent) {
  const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("选择照片"), StartFolder(FileKind::Picture),
                                                    QString::fromUtf8(kPictureFilters));
  RememberFile(FileKind::Picture, path);
  return path;
}

QString QtDialogs::ChoosePictureToSave(QWidget* parent) {
  // Receives the filter the user picked, whose extension is added to a bare name.
  QString selected;
  const QString path =
      WithFilterExtension(QFileDialog::getSaveFileName(parent, QStringLiteral("另存照片"), StartFolder(FileKind::Picture),
                                                       QString::fromUtf8(kPictureSaveFilters), &selected),
                          selected);
  RememberFile(FileKind::Picture, path);
  return path;
}

QString QtDialogs::ChooseTemplateToOpen(QWidget* parent) {
  const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("打开报表模板"),
                                                    StartFolder(FileKind::Template), TemplateFilters());
  RememberFile(FileKind::Template, path);
  return path;
}

QString QtDialogs::ChooseTemplateToSave(QWidget* parent, const QString& suggested) {
  // A given `suggested` path replaces the remembered template folder as the dialog's start.
  const QString start = suggested.isEmpty() ? StartFolder(FileKind::Template) : suggested;
  QString selected;
  const QString path = WithFilterExtension(
      QFileDialog::getSaveFileName(parent, QStringLiteral("报表模板另存为"), start, TemplateFilters(), &selected),
      QStringLiteral("(*.fr3)"));
  RememberFile(FileKind::Template, path);
  return path;
}

bool QtDialogs::SetUpPrinter(QWidget* parent, QPrinter& printer, int pageCount) {
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("打印"));
  // Printed to a PDF file, the job goes by its name into the user's home folder.
  if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")); file && !printer.docName().isEmpty()) {
    QString name = printer.docName();
    // Slashes in the name would otherwise become folders in the suggested path.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    file->setText(QDir(QDir::homePath()).filePath(name + QStringLiteral(".pdf")));
  }
  // Example: a pageCount of 0 gives the range 1 to 1, and the page-range option below is switched
  // off.
  dialog.setMinMax(1, std::max(1, pageCount));
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, pageCount > 0);
  return dialog.exec() == QDialog::Accepted;
}

QString QtDialogs::ChooseExportFile(QWidget* parent, const QString& filters, QString* selectedFilter,
                                   const QString& caption, const QString& suggestedName) {
  QString start = StartFolder(FileKind::Export);
  // Example: "a.pdf" suggested with "/x" kept for exports starts the dialog at "/x/a.pdf".
  if (!suggestedName.isEmpty()) start = QDir(start).filePath(suggestedName);
  const QString path = QFileDialog::getSaveFileName(parent, caption.isEmpty() ? QStringLiteral("导出") : caption, start,
                                                    filters, selectedFilter);
  // The export folder remembered is the one holding the chosen file.
  RememberFile(FileKind::Export, path);
  return path;
}

QString QtDialogs::ChooseFolder(QWidget* parent, const QString& caption, const QString& start) {
  const QString folder =
      QFileDialog::getExistingDirectory(parent, caption, start.isEmpty() ? StartFolder(FileKind::Export) : start);
  // Remember keeps the folder that holds the given path, so a file name joined onto `folder` makes
  // it keep `folder` itself.
  if (!folder.isEmpty()) RememberFile(FileKind::Export, QDir(folder).filePath(QStringLiteral("x.pdf")));
  return folder;
}

int QtDialogs::ChooseOne(QWidget* parent, const QString& caption, const QString& text, const QStringList& options,
                         int preset) {
  bool ok = false;
  // An out-of-range preset falls back to the first option. Example: 5 with three options offers
  // option 0.
  const int current = preset >= 0 && preset < options.size() ? preset : 0;
  const QString item = QInputDialog::getItem(parent, caption, text, options, current, false, &ok);
  // The list is not editable, so the text chosen is one of `options`. When two options have the
  // same text, the first one's index is returned.
  return ok ? static_cast<int>(options.indexOf(item)) : -1;
}

void QtDialogs::ShowError(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, ErrorCaption(), text);
}

void QtDialogs::ShowRoundSummary(QWidget* parent, const RoundSummary& summary) {
  // The summary gets its own dialog here rather than the text box the base set uses.
  RoundSummaryDialog box(summary, parent);
  box.exec();
}

void QtDialogs::ShowInfo(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, MessageCaption(), text);
}

}  // namespace ui
