// The document commands: New, Open, open from the folder tree, Save, the save question, closing,
// the photo and its sidecar, and the check of what the .LRM file can hold.

#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QTreeView>

#include <map>

#include "core/atomic_file_writer.h"
#include "core/lrm_file.h"
#include "core/rosterpad_error.h"
#include "editor/mainwindow/main_form.h"
#include "editor/mainwindow/photo_box.h"
#include "editor/preview/preview_control.h"

namespace ui {

namespace {

const char kOpenFilters[] = "*.LRM (*.LRM);;所有文件 (*)";

std::string LocalName(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString FromLocal(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// The Chinese name of a record field for messages; family entries as "家庭成员第3行的姓名".
QString FieldCaption(const std::string& field) {
  static const std::map<std::string, const char*> captions = {
      {"Name", "姓名"}, {"XB", "性别"}, {"Csny", "出生年月"}, {"MZ", "民族"}, {"JG", "籍贯"},
      {"RDSJ", "入党时间"}, {"JKZK", "健康状况"}, {"CSD", "出生地"}, {"GZSJ", "工作时间"},
      {"QRZXL", "全日制学历"}, {"QRZXW", "全日制学位"}, {"ZZXL", "在职学历"}, {"ZZXW", "在职学位"},
      {"QRZXX", "全日制学历的学校及专业"}, {"QRZXWXX", "全日制学位的学校及专业"},
      {"ZZXX", "在职学历的学校及专业"}, {"ZZXWXX", "在职学位的学校及专业"}, {"ZYZW", "专业技术职务"},
      {"SXZYTC", "熟悉专业有何特长"}, {"GZJL", "简历"}, {"JCQK", "奖惩情况"}, {"NDKH", "年度考核情况"},
      {"XRZW", "现任职务"}, {"NRZW", "拟任职务"}, {"NMZW", "拟免职务"},
      {"CYCW", "称谓"}, {"CYXM", "姓名"}, {"CYCSNY", "出生年月"}, {"CYZZMM", "政治面貌"},
      {"CYGZDW", "工作单位及职务"}};
  const auto bracket = field.find('[');
  const std::string base = field.substr(0, bracket);
  const auto it = captions.find(base);
  const QString name = it != captions.end() ? QString::fromUtf8(it->second) : QString::fromStdString(base);
  if (bracket == std::string::npos) return name;
  const QString row = QString::fromStdString(field.substr(bracket + 1, field.size() - bracket - 2));
  return QStringLiteral("家庭成员第%1行的%2").arg(row, name);
}

QString DescribeUnstorable(const std::vector<rp::StoreProblem>& problems) {
  QString text = QStringLiteral("无法保存：下列字符不能存入 LRM 文件，文件没有写入。请修改后再保存。");
  for (const auto& p : problems) {
    text += QStringLiteral("\n%1：字符“%2”").arg(FieldCaption(p.field), QString::fromUtf8(p.character));
  }
  return text;
}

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

void TMainForm::bsSkinButtonNewClick() {
  ConfirmSave();
  Record = rp::NewRecordDefaults();
  AdvPicture1->Clear();
  FFileName.clear();
  FPhotoFileName.clear();
  ShowRecord();
  ShowEditingTab();
}

void TMainForm::bsSkinButtonOpenClick() {
  const QString path = dialogs_->ChooseFileToOpen(this, QString::fromUtf8(kOpenFilters));
  if (path.isEmpty()) return;
  OpenDocument(path);
}

void TMainForm::JamShellTree1DblClick() {
  const QModelIndex index = JamShellTree1->currentIndex();
  if (!index.isValid() || JamShellModel->isDir(index)) return;
  const QString path = JamShellModel->filePath(index);
  if (path.right(4).toUpper() != QStringLiteral(".LRM")) return;
  OpenDocument(path);
  if (FViewMode > 0) {
    if (QWidget* preview = CurrentPreviewControl()) preview->setFocus(Qt::OtherFocusReason);
  }
}

void TMainForm::OpenDocument(const QString& path) {
  if (!FFileName.isEmpty()) ConfirmSave();
  // Read first: a file that cannot be read raises here and the open document stays as it was.
  rp::TRmspbRecord record = rp::ReadLrmFile(LocalName(path));
  cxLabelName->setText(FileNameLabelText(path));
  FFileName = path;
  FPhotoFileName = FromLocal(rp::PhotoFileNameFor(LocalName(path)));
  Record = std::move(record);
  LoadPhoto();
  ShowRecord();
  if (FViewMode > 0) {
    FillCurrentReport();
    RefreshPreview();
  }
  FDataChanged = false;
}

void TMainForm::bsSkinButtonSaveClick() {
  CollectEditors();
  WriteLrmFile();
  SavePhoto();
}

bool TMainForm::ConfirmSave() {
  if (!FDataChanged && !FPhotoChanged) return false;
  if (!dialogs_->AskYesNo(this, QStringLiteral("保存确认"), QStringLiteral("是否保存数据？"))) return false;
  CollectEditors();
  WriteLrmFile();
  SavePhoto();
  return true;
}

void TMainForm::WriteLrmFile() {
  if (!FDataChanged) return;

  // What the file cannot hold stops the save before anything is asked or written.
  rp::TRmspbRecord cleaned = Record;
  const std::vector<rp::StoreProblem> replaced = rp::CleanLrmProblems(cleaned);
  std::vector<rp::StoreProblem> unstorable = unstorable_;
  for (const auto& p : rp::FindLrmProblems(cleaned)) unstorable.push_back(p);
  if (!unstorable.empty()) throw rp::RosterpadError(DescribeUnstorable(unstorable).toUtf8().toStdString());

  QString fileName = FFileName;
  if (fileName.isEmpty()) {
    fileName = dialogs_->ChooseFileToSave(this);
    if (fileName.isEmpty()) return;
    const QString withExtension = FromLocal(rp::WithLrmExtension(LocalName(fileName)));
    // The dialog confirmed replacing the name it was given; the name with ".LRM" is asked here.
    if (withExtension != fileName && QFileInfo::exists(withExtension) &&
        !dialogs_->AskYesNo(this, QStringLiteral("保存确认"),
                            QStringLiteral("文件“%1”已存在。\n要替换它吗？").arg(withExtension))) {
      return;
    }
  }
  FFileName = FromLocal(rp::WithLrmExtension(LocalName(fileName)));
  FPhotoFileName = FromLocal(rp::PhotoFileNameFor(LocalName(FFileName)));

  if (!replaced.empty()) {
    Record = cleaned;
    for (const auto& p : replaced) ShowRecordField(p.field);
    dialogs_->ShowInfo(this, DescribeReplaced(replaced));
  }
  rp::WriteLrmRecord(LocalName(FFileName), Record);
  FDataChanged = false;
}

// ------------------------------------------------------------------------------ photo

void TMainForm::LoadPhoto() {
  const QFileInfo sidecar(FPhotoFileName);
  if (!FPhotoFileName.isEmpty() && sidecar.exists()) {
    AdvPicture1->LoadFromFile(FPhotoFileName);
  } else {
    AdvPicture1->LoadFromFile(NonPhotoPath);
  }
  FPhotoChanged = false;
}

void TMainForm::SavePhoto() {
  if (!FPhotoChanged) return;
  if (FPhotoFileName.isEmpty()) {
    throw rp::RosterpadError("无法保存照片：文档还没有文件名。请先在任一栏目中输入内容后保存，为文档命名。");
  }
  const QByteArray& bytes = AdvPicture1->Bytes();
  rp::WriteFileAtomically(LocalName(FPhotoFileName), std::string(bytes.constData(), bytes.size()));
  FPhotoChanged = false;
}

void TMainForm::N1Click() {
  const QString path = dialogs_->ChoosePictureToOpen(this);
  if (path.isEmpty()) return;
  AdvPicture1->LoadFromFile(path);
  FPhotoChanged = true;
}

void TMainForm::N2Click() {
  const QString path = dialogs_->ChoosePictureToSave(this);
  if (path.isEmpty()) return;
  const QByteArray& bytes = AdvPicture1->Bytes();
  rp::WriteFileAtomically(LocalName(path), std::string(bytes.constData(), bytes.size()));
}

}  // namespace ui
