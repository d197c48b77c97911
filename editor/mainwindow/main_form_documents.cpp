// The document commands: New, Open, open from the folder tree, Save, the save question, closing,
// the photo and its sidecar, and the check of what the .LRM file can hold.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QStatusBar>

#include "core/io/atomic_file_writer.h"
#include "core/io/file_bytes.h"
#include "core/io/rosterpad_error.h"
#include "core/lrm_file.h"
#include "core/lrm_form_check.h"
#include "editor/mainwindow/folder_pane.h"
#include "editor/mainwindow/main_form.h"
#include "editor/mainwindow/preview_pane.h"
#include "editor/mainwindow/photo_box.h"
#include "editor/mainwindow/record_editors.h"
#include "editor/preview/preview_control.h"
#include "report/model/gbk_text.h"
#include "report/model/local_path.h"

namespace ui {

namespace {

// The photo `bytes` as a file of the type `path`'s extension names (.jpg, .png, .bmp): as they
// are when they already are of that type or the extension names no picture type, else converted.
QByteArray PictureBytesFor(const QString& path, const QByteArray& bytes) {
  QByteArray wanted = QFileInfo(path).suffix().toLower().toLatin1();
  if (wanted == "jpg") wanted = "jpeg";
  if (wanted != "jpeg" && wanted != "png" && wanted != "bmp") return bytes;
  QBuffer source;
  source.setData(bytes);
  source.open(QIODevice::ReadOnly);
  if (QImageReader::imageFormat(&source) == wanted) return bytes;
  const QImage image = QImage::fromData(bytes);
  if (image.isNull()) return bytes;
  QByteArray converted;
  QBuffer target(&converted);
  target.open(QIODevice::WriteOnly);
  if (!image.save(&target, wanted.constData(), wanted == "jpeg" ? 95 : -1)) {
    throw rp::RosterpadError(QStringLiteral("无法把照片转换为 %1 格式：%2").arg(QString::fromLatin1(wanted), path)
                                 .toUtf8().toStdString());
  }
  return converted;
}

const char kOpenFilters[] = "干部任免审批表 (*.LRM *.lrm);;所有文件 (*)";

// The Chinese name of a record field for messages; family entries as "家庭成员第3行的姓名".
QString FieldCaption(const std::string& field) { return QString::fromUtf8(rp::FieldCaption(field)); }

QString DescribeReplaced(const std::vector<rp::StoreProblem>& replaced) {
  QString text = QStringLiteral("下列字段中的字符会破坏 LRM 文件的格式，已替换为全角字符后保存：");
  for (const auto& p : replaced) {
    text += QStringLiteral("\n%1：%2 → %3")
                .arg(FieldCaption(p.field), QString::fromUtf8(p.character), QString::fromUtf8(p.replacement));
  }
  return text;
}

}  // namespace

QString FileNameLabelText(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  qsizetype end = name.size();
  int removed = 0;
  while (end > 0 && removed < 4) {
    const QChar c = name.at(end - 1);
    if (c.isLowSurrogate() && end > 1 && name.at(end - 2).isHighSurrogate()) --end;
    --end;
    removed += c.unicode() < 0x80 ? 1 : 2;
  }
  return name.left(end);
}

// ------------------------------------------------------------------------------ commands

void TMainForm::NewClicked() {
  if (!ConfirmLeave()) return;
  document_.New();
  previewPane_->ClearTextOverflows();  // the status line spoke of the form that was open
  recordEditors_->PhotoBox()->Clear();
  document_.SetPhoto(QByteArray());
  recordEditors_->ShowRecord();
  // The changes of the form left were saved or given up when asked.
  document_.SetRecordModified(false);
  document_.SetPhotoModified(false);
  ShowEditingTab();
}

void TMainForm::OpenClicked() {
  const QString path = dialogs_->ChooseFileToOpen(this, QString::fromUtf8(kOpenFilters));
  if (path.isEmpty()) return;
  OpenDocument(path);
}

void TMainForm::OpenFromFolderPane(const QString& path) {
  OpenDocument(path);
  if (document_.View() != report::ViewMode::Edit) {
    if (QWidget* preview = CurrentPreviewControl()) preview->setFocus(Qt::OtherFocusReason);
  }
}

bool TMainForm::AcceptFormFile(const QString& path, bool& convert) {
  convert = false;
  const std::string bytes = rp::ReadFileBytes(report::LocalPath(path), rp::kFormFileLimit);
  const rp::LrmFormCheck check = rp::CheckLrmBytes(bytes);
  const QString reason = QString::fromUtf8(check.reason);
  switch (check.kind) {
    case rp::LrmFileKind::Form:
      return true;
    case rp::LrmFileKind::NotAForm:
      dialogs_->ShowError(this, QStringLiteral("“%1”不是任免审批表文件（%2）").arg(QFileInfo(path).fileName(), reason));
      return false;
    case rp::LrmFileKind::Utf8Text: {
      // Shown as they stand its fields would be garbled, and a save would keep them so: it opens
      // only converted, after the clerk has seen what the conversion gives.
      const QString name = QFileInfo(path).fileName();
      rp::TRmspbRecord record = rp::ParseLrmBytes(bytes);
      const std::string preview = rp::Utf8RecordPreview(record, 8);
      std::vector<std::string> unconvertible;
      if (!rp::ConvertUtf8Record(record, unconvertible)) {
        QStringList listed;
        for (const std::string& u : unconvertible) listed << QString::fromUtf8(u);
        dialogs_->ShowError(this, QStringLiteral("“%1”是 UTF-8 编码的，任免审批表文件是 GBK 编码的；其中的字符无法转换为 GBK，不能打开：\n%2")
                                      .arg(name, listed.mid(0, 10).join(QLatin1Char('\n'))));
        return false;
      }
      convert = dialogs_->AskYesNo(
          this, QStringLiteral("打开确认"),
          QStringLiteral("“%1”是 UTF-8 编码的，任免审批表文件是 GBK 编码的。按 UTF-8 读出的内容：\n%2\n\n"
                         "要转换为 GBK 打开吗？保存后文件才会改为 GBK 编码。")
              .arg(name, QString::fromUtf8(preview)));
      return convert;
    }
    case rp::LrmFileKind::Damaged:
      return dialogs_->AskYesNo(this, QStringLiteral("打开确认"),
                                QStringLiteral("文件不完整，可能已损坏：%1，仍要打开吗？").arg(reason));
  }
  return false;
}

report::Locking TMainForm::AskAboutLock(const QString& path, const QString& caption, bool takeOverGone) {
  const std::optional<report::FormLockHolder> holder = document_.OtherHolder(path);
  if (!holder) return report::Locking::Hold;
  const QString name = QFileInfo(path).fileName();
  QString text;
  switch (report::FormLock::StateOf(*holder)) {
    case report::FormLock::HolderState::Working:
      return report::Locking::Hold;  // read-only: the document says by whom
    case report::FormLock::HolderState::Gone:
      if (takeOverGone) return report::Locking::TakeOver;
      text = QStringLiteral("“%1”曾由 %2打开，那个程序已经结束。\n要接管这份表格吗？选“否”则以只读方式打开。")
                 .arg(name, report::DescribeHolder(*holder));
      break;
    case report::FormLock::HolderState::Elsewhere:
      text = QStringLiteral("“%1”由另一台计算机上的 %2打开，无法确认那里是否仍在编辑它。\n"
                            "若确知那边已不再使用（例如那台计算机上的程序意外结束），可以接管这份表格；两处同时编辑会互相覆盖。\n"
                            "要接管吗？选“否”则以只读方式打开。")
                 .arg(name, report::DescribeHolder(*holder));
      break;
  }
  return dialogs_->AskYesNo(this, caption, text) ? report::Locking::TakeOver : report::Locking::Hold;
}

void TMainForm::OpenDocument(const QString& path) {
  bool convert = false;
  if (!AcceptFormFile(path, convert)) return;
  if (!ConfirmLeave()) return;
  // A form another window or user holds opens read-only; one whose holder is gone, or is of
  // another machine, may be taken over.
  const report::Locking locking = AskAboutLock(path, QStringLiteral("打开确认"));
  document_.Open(path, locking);  // a file that cannot be read raises here and the document stays as it was
  if (convert) {
    rp::TRmspbRecord record = document_.Record();
    std::vector<std::string> unconvertible;
    if (rp::ConvertUtf8Record(record, unconvertible)) document_.SetRecord(std::move(record));
  }
  folderPane_->SetFileNameText(FileNameLabelText(path));
  dialogs_->RememberFile(FileKind::Form, path);  // a new form is saved beside it
  folderPane_->Reveal(path);
  previewPane_->ClearTextOverflows();  // the status line spoke of the form that was open
  const bool photoShown = LoadPhoto();
  recordEditors_->ShowRecord();
  if (document_.View() != report::ViewMode::Edit) {
    FillCurrentReport();
    previewPane_->Refresh();
  }
  document_.SetRecordModified(convert);  // a converted form is saved in GBK only when saved
  if (!photoShown) ReportUnshownPhoto(document_.PhotoFileName());
  if (document_.IsReadOnly()) {
    dialogs_->ShowInfo(this, QStringLiteral("“%1”以只读方式打开（%2）。\n可以查看、打印和另存为，不能保存到这个文件。")
                                 .arg(QFileInfo(path).fileName(), document_.ReadOnlyReason()));
  }
}

void TMainForm::SaveClicked() { SaveDocument(); }

QString TMainForm::ChooseNewFormFile() {
  const QString chosen = dialogs_->ChooseFileToSave(this);
  if (chosen.isEmpty()) return QString();
  const QString fileName = report::FormDocument::LrmFileNameFor(chosen);
  // The dialog confirmed replacing the name it was given; the name with ".LRM" is asked here.
  if (fileName != chosen && QFileInfo::exists(fileName) &&
      !dialogs_->AskYesNo(this, QStringLiteral("保存确认"),
                          QStringLiteral("文件“%1”已存在。\n要替换它吗？").arg(fileName))) {
    return QString();
  }
  return fileName;
}

void TMainForm::SaveAsClicked() {
  recordEditors_->TakePendingEdit();
  SaveAsChosenFile();
}

bool TMainForm::SaveAsChosenFile() {
  const QString fileName = ChooseNewFormFile();
  if (fileName.isEmpty()) return false;
  // Everything goes to the new file, changed or not; the placeholder of a form without a photo
  // does not become its photo.
  if (!ShowSaveOutcome(document_.SaveAs(fileName, HasPhoto()))) return false;
  dialogs_->RememberFile(FileKind::Form, fileName);
  return true;
}

bool TMainForm::ShowSaveOutcome(const report::SaveOutcome& outcome) {
  switch (outcome.Result) {
    case report::SaveResult::Written:
      if (!outcome.Replaced.empty()) {
        for (const auto& p : outcome.Replaced) recordEditors_->ShowRecordField(p.field);
        dialogs_->ShowInfo(this, DescribeReplaced(outcome.Replaced));
      }
      recordEditors_->ClearModifiedFlags();  // what the editors show is now what the file holds
      return true;
    case report::SaveResult::NeedsName:
    case report::SaveResult::ChangedOnDisk:
      return false;  // the callers ask
    case report::SaveResult::HeldByOther:
    case report::SaveResult::Failed:
      break;
  }
  throw rp::RosterpadError(outcome.Reason.toUtf8().toStdString());
}

void TMainForm::ConnectDocumentStatus() {
  documentStatus_ = new QLabel(this);
  documentStatus_->setObjectName(QStringLiteral("DocumentStatus"));
  statusBar()->addWidget(documentStatus_, 1);
  connect(&document_, &report::FormDocument::modifiedChanged, this, [this] { ShowDocumentStatus(); });
  connect(&document_, &report::FormDocument::readOnlyChanged, this, [this] { ShowDocumentStatus(); });
  connect(&document_, &report::FormDocument::recoveryProblemChanged, this, [this] { ShowDocumentStatus(); });
  connect(&document_, &report::FormDocument::fileNameChanged, this, [this](const QString& fileName) {
    // 新建 leaves the label and the tree as they were; a form saved or opened under a name shows it.
    if (!fileName.isEmpty()) {
      folderPane_->SetFileNameText(FileNameLabelText(fileName));
      folderPane_->Reveal(fileName);
    }
    ShowDocumentStatus();
  });
  ShowDocumentStatus();
}

void TMainForm::ShowDocumentStatus() {
  const QString fileName = document_.FileName();
  QString text = fileName.isEmpty() ? QStringLiteral("新表格") : QDir::toNativeSeparators(fileName);
  if (document_.IsReadOnly()) text += QStringLiteral("    只读");
  if (document_.IsModified()) text += QStringLiteral("    已修改");
  if (!document_.RecoveryProblem().isEmpty()) {
    text += QStringLiteral("    无法保存恢复文件，程序意外结束时未保存的修改将无法恢复：") + document_.RecoveryProblem();
  }
  documentStatus_->setText(text);
}

bool TMainForm::SaveDocument() {
  recordEditors_->TakePendingEdit();
  const report::SaveOutcome outcome = document_.Save();
  switch (outcome.Result) {
    case report::SaveResult::NeedsName:
      return SaveAsChosenFile();
    case report::SaveResult::ChangedOnDisk: {
      // A file someone else changed since it was read here is not overwritten without asking.
      const QString text = QStringLiteral("“%1”在打开后已被其他程序或窗口修改。\n覆盖它会丢失那些修改；也可以另存为其他文件。")
                               .arg(QDir::toNativeSeparators(document_.FileName()));
      switch (dialogs_->AskChangedFile(this, text)) {
        case ChangedFileAnswer::Overwrite:
          return ShowSaveOutcome(document_.Save(true));
        case ChangedFileAnswer::SaveAs:
          return SaveAsChosenFile();
        case ChangedFileAnswer::Cancel:
          return false;  // nothing written, the photo neither
      }
      return false;
    }
    default:
      return ShowSaveOutcome(outcome);
  }
}

QString TMainForm::SaveChangesQuestion() const {
  QString name = report::FromGbk(document_.Record().Name).trimmed();
  if (name.isEmpty()) name = QFileInfo(document_.FileName()).fileName();
  if (name.isEmpty()) name = QStringLiteral("新表格");
  return QStringLiteral("是否保存对“%1”的修改？").arg(name);
}

bool TMainForm::ConfirmLeave() {
  recordEditors_->TakePendingEdit();
  if (document_.IsModified()) {
    switch (dialogs_->AskSaveChanges(this, SaveChangesQuestion())) {
      case SaveAnswer::Discard:
        break;
      case SaveAnswer::Cancel:
        return false;
      case SaveAnswer::Save:
        if (!SaveDocument()) return false;
        break;
    }
  }
  document_.DropRecovery();  // the form is left: saved, given up, or without changes
  return true;
}

// ------------------------------------------------------------------------------ photo

bool TMainForm::LoadPhoto() {
  const QString path = document_.PhotoToShow(NonPhotoPath);
  const bool shown = ShowPhotoFile(path);
  document_.SetPhotoModified(false);
  return shown || path == NonPhotoPath;
}

bool TMainForm::ShowPhotoFile(const QString& path) {
  const bool shown = recordEditors_->PhotoBox()->LoadFromFile(path);
  document_.SetPhoto(recordEditors_->PhotoBox()->Bytes());
  return shown;
}

void TMainForm::ReportUnshownPhoto(const QString& path) {
  dialogs_->ShowError(this, QStringLiteral("照片文件“%1”已损坏或不是图片，按无照片显示。").arg(QFileInfo(path).fileName()));
}

void TMainForm::LoadPhotoFromFile() {
  const QString path = dialogs_->ChoosePictureToOpen(this);
  if (path.isEmpty()) return;
  const bool shown = ShowPhotoFile(path);
  document_.SetPhotoModified(true);
  if (!shown) ReportUnshownPhoto(path);
}

bool TMainForm::HasPhoto() const {
  const QByteArray& photo = document_.Photo();
  if (photo.isEmpty()) return false;
  QFile placeholder(NonPhotoPath);
  return !(placeholder.open(QIODevice::ReadOnly) && placeholder.readAll() == photo);
}

void TMainForm::SavePhotoToFile() {
  if (!HasPhoto()) {
    dialogs_->ShowInfo(this, QStringLiteral("此表格没有照片，未保存。"));
    return;
  }
  const QString path = dialogs_->ChoosePictureToSave(this);
  if (path.isEmpty()) return;
  const QByteArray bytes = PictureBytesFor(path, document_.Photo());
  rp::WriteFileAtomically(report::LocalPath(path), std::string(bytes.constData(), bytes.size()));
}

}  // namespace ui
