#include "editor/mainwindow/set_para_form.h"

#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdio>

#include "core/atomic_file_writer.h"
#include "core/file_reason.h"
#include "core/gbk.h"
#include "core/rosterpad_error.h"
#include "editor/dialogs.h"

namespace ui {

namespace {

// The whole file as bytes; raises rp::FileError naming the file and the system's reason.
std::string ReadAll(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw rp::FileError(path, rp::FileErrorMessage("无法打开文件", path, errno));
  std::string bytes;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  const int err = std::ferror(file) ? errno : 0;
  std::fclose(file);
  if (err) throw rp::FileError(path, rp::FileErrorMessage("无法读取文件", path, err));
  return bytes;
}

}  // namespace

std::string NormaliseLineBreaks(const std::string& bytes) {
  // CR and LF never occur inside a GBK double-byte character (trail bytes are 0x40 to 0xFE).
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      out += "\r\n";
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

TSetParaForm::TSetParaForm(const QString& path, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), path_(path), dialogs_(dialogs) {
  setObjectName(QStringLiteral("SetParaForm"));
  setWindowTitle(QStringLiteral("设置报表参数"));
  QFont font(QStringLiteral("宋体"));
  font.setPixelSize(14);
  setFont(font);
  resize(606, 384);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("bsSkinPanel1"));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFixedHeight(65);
  finishButton_ = new QPushButton(QStringLiteral("结束"), panel);
  finishButton_->setObjectName(QStringLiteral("bsSkinButtonOpen"));
  finishButton_->setGeometry(504, 16, 60, 25);
  finishButton_->setAutoDefault(false);
  layout->addWidget(panel);

  textEdit_ = new QPlainTextEdit(this);
  textEdit_->setObjectName(QStringLiteral("cxMemoPara"));
  textEdit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);  // on screen only
  textEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  textEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(textEdit_, 1);

  connect(finishButton_, &QPushButton::clicked, this, &TSetParaForm::close);

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

void TSetParaForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TSetParaForm::FormShow() {
  textEdit_->clear();
  std::string bytes;
  try {
    bytes = ReadAll(QFile::encodeName(path_).toStdString());
  } catch (const std::exception& e) {
    dialogs_.ShowError(this, QString::fromUtf8(e.what()));
    return;
  }
  // The editor breaks lines with LF; CR LF comes back when the text is written.
  std::string text = rp::Utf8(NormaliseLineBreaks(bytes));
  std::string plain;
  plain.reserve(text.size());
  for (char c : text) {
    if (c != '\r') plain += c;
  }
  textEdit_->setPlainText(QString::fromUtf8(plain));
}

std::string TSetParaForm::TextBytes() const {
  QString text = textEdit_->toPlainText();
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return rp::Gbk(text.toUtf8().toStdString());
}

bool TSetParaForm::FormClose() {
  try {
    // A character the GBK file cannot hold is not written as something else: the user is told
    // which, and the window stays open with the text.
    const rp::GbkEncoding encoded = rp::Utf8ToGbk(textEdit_->toPlainText().toUtf8().toStdString());
    if (!encoded.ok()) {
      std::string characters;
      for (const auto& bad : encoded.unencodable) characters += (characters.empty() ? "" : " ") + bad.character;
      throw rp::RosterpadError("无法保存 " + QFile::encodeName(path_).toStdString() + "：字符 " + characters +
                               " 不能以 GBK 编码保存");
    }
    rp::WriteFileAtomically(QFile::encodeName(path_).toStdString(), TextBytes());
    failedWrites_ = 0;
    return true;
  } catch (const std::exception& e) {
    ++failedWrites_;
    dialogs_.ShowError(this, QString::fromUtf8(e.what()));
  }
  return failedWrites_ > 1 &&
         dialogs_.AskYesNo(this, QStringLiteral("设置报表参数"), QStringLiteral("参数文件无法保存，是否不保存就关闭？"));
}

void TSetParaForm::done(int result) {
  if (!FormClose()) return;  // the window stays open with its text
  QDialog::done(result);
}

}  // namespace ui
