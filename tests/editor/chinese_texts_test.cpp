// Every window the program opens speaks Chinese: the main window, its message boxes, the file,
// print and choice dialogs (Qt's own, with Qt's Chinese translations), the parameter editor, the
// designer and the preview window. A visible text made only of ASCII letters (such as "Cancel",
// "OK" or "*.LRM (*.LRM)") fails the test and is named in the failure.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolBar>

#include <deque>
#include <functional>

#include "editor/chinese_translations.h"
#include "editor/mainwindow/photo_box.h"
#include "editor/preview/preview_window.h"
#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

// True for a text made only of ASCII letters, blanks and punctuation, with at least one letter:
// "OK", "&Cancel", "*.LRM (*.LRM)". Digits make a text a name or a number ("A4", "150 dpi").
bool OnlyAsciiLetters(QString text) {
  text.remove(QLatin1Char('&'));
  text = text.section(QLatin1Char('\t'), 0, 0);  // a menu entry's shortcut
  bool letter = false;
  for (const QChar c : text) {
    if (c.unicode() >= 0x80 || c.isDigit()) return false;
    letter = letter || c.isLetter();
  }
  return letter;
}

QString PlainText(const QString& text) {
  return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// The visible texts of `window` and its children that are made only of ASCII letters, each with
// where it was found.
class EnglishTextFinder {
 public:
  QStringList Find(QWidget* window) {
    found_.clear();
    Check(window, QStringLiteral("window title"), window->windowTitle());
    Visit(window);
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
      for (QAction* action : main->menuBar()->actions()) VisitAction(action);
    }
    return found_;
  }

 private:
  void Check(QObject* where, const QString& what, const QString& text) {
    const QString plain = PlainText(text);
    if (OnlyAsciiLetters(plain)) {
      found_ << QStringLiteral("%1 of %2 (%3): \"%4\"")
                    .arg(what, where->objectName(), QString::fromLatin1(where->metaObject()->className()), plain);
    }
  }

  void VisitAction(QAction* action) {
    if (!action->isVisible() || action->isSeparator()) return;
    Check(action, QStringLiteral("menu entry"), action->text());
    if (QMenu* menu = action->menu()) {
      Check(menu, QStringLiteral("menu title"), menu->title());
      for (QAction* entry : menu->actions()) VisitAction(entry);
    }
  }

  void Visit(QWidget* widget) {
    if (!widget->isVisible()) return;
    Check(widget, QStringLiteral("tooltip"), widget->toolTip());
    if (auto* label = qobject_cast<QLabel*>(widget); label && !IsSystemValue(label))
      Check(widget, QStringLiteral("label"), label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) Check(widget, QStringLiteral("button"), button->text());
    if (auto* box = qobject_cast<QGroupBox*>(widget)) Check(widget, QStringLiteral("group title"), box->title());
    if (auto* dock = qobject_cast<QDockWidget*>(widget)) Check(widget, QStringLiteral("dock title"), dock->windowTitle());
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) Check(widget, QStringLiteral("placeholder"), edit->placeholderText());
    if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
      for (int i = 0; i < tabs->count(); ++i) {
        Check(widget, QStringLiteral("tab"), tabs->tabText(i));
        Check(widget, QStringLiteral("tab tooltip"), tabs->tabToolTip(i));
      }
    }
    if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model()) {
      for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i)) continue;
        Check(widget, QStringLiteral("column"), header->model()->headerData(i, header->orientation()).toString());
      }
    }
    // The entries of a list the program fills (file types, choices); not the folders, printers or
    // paper names a combo box shows from the system.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && !combo->isEditable() && IsProgramList(combo)) {
      for (int i = 0; i < combo->count(); ++i) Check(widget, QStringLiteral("list entry"), combo->itemText(i));
    }
    for (QObject* child : widget->children()) {
      if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) Visit(w);
    }
  }

  // The print dialog's labels that show what the system says of the chosen printer (its make and
  // model, its location): English on a machine whose print server has a queue.
  static bool IsSystemValue(const QLabel* label) {
    return label->objectName() == QLatin1String("type") || label->objectName() == QLatin1String("location");
  }

  static bool IsProgramList(const QComboBox* combo) {
    for (const char* system : {"lookInCombo", "printers", "paperSize", "pageSizeCombo", "paperSource", "colorMode",
                               "duplex", "pageOrder", "pagesPerSheetCombo", "pagesPerSheetLayoutCombo", "unit",
                               "outputBin", "paperSourceCombo", "layoutCombo"}) {
      if (combo->objectName() == QLatin1String(system)) return false;
    }
    return true;
  }

  QStringList found_;
};

// Runs a scripted step on each modal window as it comes up (a window seen again after a nested
// dialog closed counts as new), recording its English texts. Each step closes its window or posts
// the click that opens the next one.
class ModalWalker {
 public:
  using Step = std::function<void(QWidget*)>;

  explicit ModalWalker(std::deque<Step> steps) : steps_(std::move(steps)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(20);
  }
  ~ModalWalker() {
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " windows expected did not open";
  }
  const QStringList& English() const { return english_; }
  const QStringList& Titles() const { return titles_; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal == last_) return;
    last_ = modal;
    titles_ << modal->windowTitle();
    english_ << EnglishTextFinder().Find(modal);
    if (steps_.empty()) {
      ADD_FAILURE() << "unexpected window: " << modal->windowTitle().toStdString();
      modal->close();
      return;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step(modal);
  }

  std::deque<Step> steps_;
  QTimer timer_;
  QWidget* last_ = nullptr;
  QStringList english_, titles_;
};

// Closes a dialog (cancelled) or a window.
void Dismiss(QWidget* window) {
  QTimer::singleShot(0, window, [window] {
    if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
    else window->close();
  });
}

// Posts a click on the toolbar action named `name` of `window`, then leaves the window.
ModalWalker::Step TriggerAction(const char* name) {
  return [name](QWidget* window) {
    QAction* action = window->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    QTimer::singleShot(0, action, &QAction::trigger);
  };
}

class ChineseTextsTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    form->SetDialogs(std::make_unique<ui::QtDialogs>(dir.filePath(QStringLiteral("folders.ini"))));
  }
  void TearDown() override {
    form->SetDialogs(nullptr);
    MainFormTest::TearDown();
  }
  template <typename W>
  W* Named(const char* name) {
    W* widget = form->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // Runs `command` with `steps` answering the windows it opens; fails on every English text.
  void Walk(const char* what, std::deque<ModalWalker::Step> steps, const std::function<void()>& command) {
    ModalWalker walker(std::move(steps));
    command();
    QApplication::processEvents();
    EXPECT_TRUE(walker.English().isEmpty()) << what << ":\n" << U8(walker.English().join(QLatin1Char('\n')));
    titles << walker.Titles();
  }
  QStringList titles;
};

TEST(ChineseTranslations, QtsOwnTextsAreLoaded) {
  ASSERT_TRUE(ui::InstallChineseTranslations(*qApp)) << "qtbase_zh_CN.qm (package qt6-translations-l10n)";
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
  // The file dialog's type column, which Qt's Chinese file leaves in English.
  EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
            QStringLiteral("文件夹"));
  EXPECT_EQ(QLocale().language(), QLocale::Chinese);
}

TEST_F(ChineseTextsTest, TheMainWindowAndItsMessageBoxes) {
  EXPECT_TRUE(EnglishTextFinder().Find(form.get()).isEmpty()) << U8(EnglishTextFinder().Find(form.get()).join(QLatin1Char('\n')));
  ui::Dialogs& real = form->dialogs();
  Walk("question", {Dismiss}, [&] { real.AskYesNo(form.get(), QStringLiteral("保存确认"), QStringLiteral("是否保存数据？")); });
  Walk("error", {Dismiss}, [&] { real.ShowError(form.get(), QStringLiteral("无法打开文件")); });
  Walk("information", {Dismiss}, [&] { real.ShowInfo(form.get(), QStringLiteral("已保存")); });
  Walk("choice", {Dismiss}, [&] {
    real.ChooseOne(form.get(), QStringLiteral("导出 CSV"), QStringLiteral("文字编码："), {QStringLiteral("UTF-8")});
  });
  EXPECT_EQ(titles, (QStringList{QStringLiteral("保存确认"), QStringLiteral("错误"), QStringLiteral("提示"),
                                 QStringLiteral("导出 CSV")}));
}

// The question before a form is left: its buttons are 保存, 不保存 and 取消, each giving its
// answer; closing the box is 取消.
TEST_F(ChineseTextsTest, TheSaveQuestionOffersSaveDiscardAndCancel) {
  const struct {
    const char* button;  // null: the box is closed
    ui::SaveAnswer answer;
  } cases[] = {
      {"保存", ui::SaveAnswer::Save},
      {"不保存", ui::SaveAnswer::Discard},
      {"取消", ui::SaveAnswer::Cancel},
      {nullptr, ui::SaveAnswer::Cancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button ? c.button : "closed");
    QStringList captions;
    const ModalWalker::Step answer = [&](QWidget* box) {
      QAbstractButton* chosen = nullptr;
      for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
        captions << button->text();
        if (c.button && button->text() == QString::fromUtf8(c.button)) chosen = button;
      }
      if (!c.button) return Dismiss(box);
      ASSERT_NE(chosen, nullptr);
      QTimer::singleShot(0, chosen, &QAbstractButton::click);
    };
    ui::SaveAnswer given = ui::SaveAnswer::Save;
    Walk("save question", {answer}, [&] {
      given = form->dialogs().AskSaveChanges(form.get(), QStringLiteral("是否保存对“甲”的修改？"));
    });
    EXPECT_EQ(given, c.answer);
    QStringList expected{QStringLiteral("保存"), QStringLiteral("不保存"), QStringLiteral("取消")};
    expected.sort();
    captions.sort();
    EXPECT_EQ(captions, expected);
  }
}

TEST_F(ChineseTextsTest, TheFileDialogsOfFormsAndPhotos) {
  Walk("open a form", {Dismiss}, [&] { Click(Named<QWidget>("bsSkinButtonOpen")); });
  auto* photo = Named<ui::TPhotoBox>("AdvPicture1");
  Walk("load a photo", {Dismiss}, [&] { emit photo->LoadRequested(); });
  form->ShowPhotoFile(gui_test::FixturePath("photo_sample.jpg"));  // 另存照片 needs a photo
  Walk("save the photo", {Dismiss}, [&] { emit photo->SaveRequested(); });
  EXPECT_EQ(titles, (QStringList{QStringLiteral("打开任免审批表"), QStringLiteral("选择照片"), QStringLiteral("另存照片")}));
}

TEST_F(ChineseTextsTest, TheParameterEditorAndTheDesigner) {
  Walk("parameter editor", {Dismiss}, [&] { Click(Named<QWidget>("bsSkinButton1")); });
  Walk("designer", {TriggerAction("actionOpen"), Dismiss, TriggerAction("actionSaveAs"), Dismiss, Dismiss},
       [&] { Click(Named<QWidget>("bsSkinButtonEditReport")); });
  ASSERT_EQ(titles.size(), 6);
  EXPECT_EQ(titles[1], QStringLiteral("报表设计器 - RMSPBD.fr3")) << "the template of the slot, the registration sheet at start";
  EXPECT_EQ(titles[2], QStringLiteral("打开报表模板"));
  EXPECT_EQ(titles[4], QStringLiteral("报表模板另存为"));
}

TEST_F(ChineseTextsTest, ThePreviewWindowWithItsPrintAndExportDialogs) {
  Walk("print both sides", {TriggerAction("PrintButton"), Dismiss, TriggerAction("ExportButton"), Dismiss, Dismiss},
       [&] { Click(Named<QWidget>("bsSkinSpeedButtonDoubleRMB")); });
  ASSERT_EQ(titles.size(), 5);
  EXPECT_EQ(titles[1], QStringLiteral("打印"));
  EXPECT_EQ(titles[3], QStringLiteral("导出"));
}

}  // namespace
}  // namespace gui_test
