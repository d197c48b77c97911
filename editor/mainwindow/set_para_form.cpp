/*
 * Implements the settings editor dialog. On its first showing it reads the file as GBK with line
 * breaks made CR LF, and shows the text with LF. On save, full-width digits are made ASCII, the
 * text is checked for GBK encodability and then for layout-setting problems, and it is written
 * atomically only when both checks pass. MarkProblems turns problem lines into background marks
 * and reasons into the red label, and records the lines for MarkedLines. failedWrites_ counts
 * failed writes in a row, so the user is offered closing without saving after a second failure.
 */
#include "editor/mainwindow/set_para_form.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QVBoxLayout>

#include "core/io/atomic_file_writer.h"
#include "core/io/file_bytes.h"
#include "core/io/rosterpad_error.h"
#include "core/layout_settings.h"
#include "editor/dialogs.h"
#include "report/model/gbk_text.h"
#include "report/model/local_path.h"

namespace ui {

// Example: "a\rb\r\nc\n" becomes "a\r\nb\r\nc\r\n".
std::string NormaliseLineBreaks(const std::string& bytes) {
  // CR and LF never occur inside a GBK double-byte character (trail bytes are 0x40 to 0xFE).
  std::string out;
  // The extra sixteenth leaves room for CRs added to lone LFs without regrowing in the common
  // case.
  out.reserve(bytes.size() + bytes.size() / 16);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r') {
      // A CR LF pair is consumed as one break, so it is not doubled into two.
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
  auto* buttons = new QHBoxLayout(panel);
  buttons->setContentsMargins(16, 16, 40, 16);
  buttons->addStretch(1);
  const auto addButton = [&](const char* name, const QString& text) {
    auto* button = new QPushButton(text, panel);
    button->setObjectName(QLatin1String(name));
    // With no auto-default button, Enter does not press 保存 or 取消 behind the user's back.
    button->setAutoDefault(false);
    buttons->addWidget(button);
    return button;
  };
  defaultsButton_ = addButton("ButtonDefaults", QStringLiteral("恢复默认"));
  saveButton_ = addButton("bsSkinButtonOpen", QStringLiteral("保存"));
  cancelButton_ = addButton("ButtonCancel", QStringLiteral("取消"));
  layout->addWidget(panel);

  textEdit_ = new QPlainTextEdit(this);
  textEdit_->setObjectName(QStringLiteral("cxMemoPara"));
  textEdit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);  // on screen only
  textEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  textEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(textEdit_, 1);

  problemLabel_ = new QLabel(this);
  problemLabel_->setObjectName(QStringLiteral("ProblemLabel"));
  problemLabel_->setStyleSheet(QStringLiteral("color: #c00000; padding: 4px;"));
  problemLabel_->setWordWrap(true);
  problemLabel_->hide();
  layout->addWidget(problemLabel_);

  connect(saveButton_, &QPushButton::clicked, this, &TSetParaForm::SaveAndClose);
  connect(cancelButton_, &QPushButton::clicked, this, &TSetParaForm::reject);
  connect(defaultsButton_, &QPushButton::clicked, this, &TSetParaForm::RestoreDefaults);

  // The dialog is centred on the primary screen's usable area, using the size set above.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

void TSetParaForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The file is read only on the first showing, so hiding and showing the dialog again keeps
  // unsaved edits.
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
  textEdit_->setPlainText(report::FromGbk(NormaliseLineBreaks(bytes)).remove(QLatin1Char('\r')));
}

std::string TSetParaForm::TextBytes() const {
  QString text = textEdit_->toPlainText();
  // Each LF becomes CR LF; no break is appended after the last line.
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return report::GbkOrQuestionMarks(text);
}

namespace {

// `text` with the full-width digits and commas an input method types made ASCII.
QString WithAsciiDigits(QString text) {
  for (QChar& c : text) {
    // For example, U+FF13 becomes '3' and U+FF0C (the full-width comma) becomes ','.
    if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) c = QChar(u'0' + (c.unicode() - 0xFF10));
    else if (c.unicode() == 0xFF0C) c = QLatin1Char(',');
  }
  return text;
}

}  // namespace

void TSetParaForm::RestoreDefaults() {
  textEdit_->setPlainText(report::FromGbk(report::DefaultLayoutSettingsText()).remove(QLatin1Char('\r')));
  // The old marks are cleared because their line numbers no longer refer to the new text.
  MarkProblems({}, {});
}

void TSetParaForm::MarkProblems(const std::vector<int>& lines, const QStringList& reasons) {
  markedLines_.clear();
  QList<QTextEdit::ExtraSelection> marks;
  for (int line : lines) {
    const QTextBlock block = textEdit_->document()->findBlockByNumber(line - 1);
    if (!block.isValid()) continue;
    markedLines_ << line;
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(block);
    mark.format.setBackground(QColor(0xff, 0xd8, 0xd8));
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    marks << mark;
  }
  textEdit_->setExtraSelections(marks);
  problemLabel_->setText(reasons.join(QLatin1Char('\n')));
  problemLabel_->setVisible(!reasons.isEmpty());
  // The cursor moves to the first marked line and the editor takes focus, so the user lands on the
  // first problem.
  if (!markedLines_.isEmpty()) {
    textEdit_->setTextCursor(QTextCursor(textEdit_->document()->findBlockByNumber(markedLines_.first() - 1)));
    textEdit_->setFocus(Qt::OtherFocusReason);
  }
}

// A hidden label means the last check found nothing, whatever text it still holds.
QString TSetParaForm::ProblemText() const { return problemLabel_->isHidden() ? QString() : problemLabel_->text(); }

QList<int> TSetParaForm::MarkedLines() const { return markedLines_; }

bool TSetParaForm::FormClose() {
  // Replacing the whole text through one cursor makes the conversion a single undo step.
  const QString ascii = WithAsciiDigits(textEdit_->toPlainText());
  if (ascii != textEdit_->toPlainText()) {
    // Kept as an edit of its own, so Ctrl+Z brings the typed characters back.
    QTextCursor all(textEdit_->document());
    all.select(QTextCursor::Document);
    all.insertText(ascii);
  }
  try {
    // A character the GBK file cannot hold is not written as something else: the user is told
    // which, and the window stays open with the text.
    const rp::GbkEncoding encoded = report::EncodeGbk(textEdit_->toPlainText());
    if (!encoded.ok()) {
      std::string characters;
      // Unencodable characters are joined with single spaces, for example two characters give "X
      // Y".
      for (const auto& bad : encoded.unencodable) characters += (characters.empty() ? "" : " ") + bad.character;
      throw rp::RosterpadError("无法保存 " + report::LocalPath(savePath_) + "：字符 " + characters +
                               " 不能以 GBK 编码保存");
    }
  } catch (const std::exception& e) {
    dialogs_.ShowError(this, QString::fromUtf8(e.what()));
    return false;
  }
  // The check runs on the bytes that would be written, so its line numbers match the lines saved
  // in the file.
  const std::vector<report::LayoutSettingProblem> problems = report::CheckLayoutSettingsText(TextBytes());
  std::vector<int> lines;
  QStringList reasons;
  for (const report::LayoutSettingProblem& p : problems) {
    lines.push_back(p.Line);
    reasons << QStringLiteral("第 %1 行 [%2] %3=%4：%5")
                   .arg(p.Line)
                   .arg(report::FromGbk(p.Section), report::FromGbk(p.Key), report::FromGbk(p.Value),
                        QString::fromUtf8(p.Expected));
  }
  MarkProblems(lines, reasons);
  if (!problems.empty()) return false;  // nothing written; the window stays open with its text
  try {
    rp::WriteFileAtomically(report::LocalPath(savePath_), TextBytes());
    // A successful write resets the count, so only failures in a row lead to the question.
    failedWrites_ = 0;
    return true;
  } catch (const std::exception& e) {
    ++failedWrites_;
    dialogs_.ShowError(this, QString::fromUtf8(e.what()));
  }
  // The first failed write only returns false. A second failure in a row asks the user, and
  // closing without saving needs their yes.
  return failedWrites_ > 1 &&
         dialogs_.AskYesNo(this, QStringLiteral("设置报表参数"), QStringLiteral("参数文件无法保存，是否不保存就关闭？"));
}

void TSetParaForm::SaveAndClose() {
  if (FormClose()) QDialog::done(QDialog::Accepted);
}

void TSetParaForm::closeEvent(QCloseEvent* event) {
  // Closing the window saves as 保存 does; Esc and 取消 (reject) leave without writing.
  if (!isVisible()) return event->accept();
  // A failed check or write keeps the window open with its text; success ends it as Accepted, as
  // 保存 does.
  if (!FormClose()) return event->ignore();
  QDialog::done(QDialog::Accepted);
  event->accept();
}

}  // namespace ui
