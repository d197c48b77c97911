#include "editor/mainwindow/set_para_form.h"

#include <QFrame>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/io/atomic_file_writer.h"
#include "core/io/file_bytes.h"
#include "core/io/gbk.h"
#include "core/io/rosterpad_error.h"
#include "editor/dialogs.h"
#include "report/model/local_path.h"

namespace ui {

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
    : TSetParaForm(path, path, dialogs, parent) {}

TSetParaForm::TSetParaForm(const QString& readPath, const QString& savePath, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), path_(readPath), savePath_(savePath), dialogs_(dialogs) {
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
    bytes = rp::ReadFileBytes(report::LocalPath(path_));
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
      throw rp::RosterpadError("无法保存 " + report::LocalPath(savePath_) + "：字符 " + characters +
                               " 不能以 GBK 编码保存");
    }
    rp::WriteFileAtomically(report::LocalPath(savePath_), TextBytes());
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
