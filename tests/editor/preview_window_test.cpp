// The preview window of printing both sides: toolbar, keys, page navigation, zoom, print, export
// and find, on the built pages of the render sample.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "core/io/gbk.h"
#include "editor/preview/preview_control.h"
#include "editor/preview/preview_window.h"
#include "support/export_dialogs.h"
#include "support/sample_pages.h"

namespace {

using gui_test::ExportDialogs;
using ui::TPreviewWindow;

// Runs pdftotext with "-" as the output, so the text comes back on standard output and is read as
// UTF-8. pdftotext ends each page with a form feed, which is why the tests count '\f' to get the
// number of pages printed.
QString PdfText(const QString& path) {
  return QString::fromUtf8(report_test::RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
}

// Every test gets a new window over the two built pages of the sample (front, then back), starting
// at whole-page zoom. The print, file and choice dialogs answer from the lists the test fills in
// on `dialogs`, and files are written to a temporary folder.
class PreviewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    window = std::make_unique<TPreviewWindow>(report_test::SampleBothSides(), report::ZoomMode::WholePage, dialogs);
    window->resize(1000, 700);
    window->show();
    // Key clicks, focus and viewport geometry are only meaningful once the window is really
    // exposed, so a test that starts earlier could see no effect.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  // Uses EXPECT, not ASSERT, because the helper returns a value: a missing object name is reported
  // with that name, and the caller gets null.
  QAction* Action(const char* name) {
    auto* action = window->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
  }
  // Keys go to the preview control, not to the window. The events are then processed so that the
  // page label and zoom have caught up before the test checks them.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window->Preview(), static_cast<Qt::Key>(key), modifiers);
    QApplication::processEvents();
  }
  // Only builds the path inside the temporary folder. Nothing is created there.
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

  QTemporaryDir dir;
  ExportDialogs dialogs;
  std::unique_ptr<TPreviewWindow> window;
};

TEST_F(PreviewWindowTest, ToolbarButtonsCarryChineseCaptionsAndTooltips) {
  const struct {
    const char* name;
    const char* caption;
    const char* tip;
  } kButtons[] = {
      {"PrintButton", "打印", "打印 (Ctrl+P)"},
      {"ExportButton", "导出", "导出为 PDF、PNG、CSV、RTF 或 Excel 文件"},
      {"WholePageButton", "整页", "整页显示"},
      {"PageWidthButton", "页宽", "按页宽显示"},
      {"ActualSizeButton", "100%", "按实际大小显示 (100%)"},
      {"ZoomInButton", "放大", "放大"},
      {"ZoomOutButton", "缩小", "缩小"},
      {"FirstPageButton", "首页", "第一页 (Home)"},
      {"PriorPageButton", "上一页", "上一页 (PgUp)"},
      {"NextPageButton", "下一页", "下一页 (PgDn)"},
      {"LastPageButton", "末页", "最后一页 (End)"},
      {"FindButton", "查找", "查找下一处 (Ctrl+F, Enter)"},
      {"CloseButton", "关闭", "关闭 (Esc)"},
  };
  // ASSERT stops at the first action that cannot be found, because the next lines would
  // dereference null.
  for (const auto& b : kButtons) {
    QAction* action = Action(b.name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QString::fromUtf8(b.caption)) << b.name;
    EXPECT_EQ(action->toolTip(), QString::fromUtf8(b.tip)) << b.name;
  }
  EXPECT_TRUE(window->isModal());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("打印预览"));
}

TEST_F(PreviewWindowTest, PagesZoomAndKeys) {
  ui::TPreviewControl* preview = window->Preview();
  EXPECT_EQ(preview->ZoomMode(), report::ZoomMode::WholePage);
  auto* label = window->findChild<QLabel*>(QStringLiteral("PageLabel"));
  ASSERT_NE(label, nullptr);
  // The sample has two pages, and the window opens on the first.
  EXPECT_EQ(label->text(), QStringLiteral("第 1 页 / 共 2 页"));

  const struct {
    int key;
    int page;
  } kKeys[] = {{Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 2}, {Qt::Key_PageUp, 1}, {Qt::Key_End, 2}, {Qt::Key_Home, 1}};
  for (const auto& k : kKeys) {
    Key(k.key);
    EXPECT_EQ(preview->PageNo(), k.page) << k.key;
    EXPECT_EQ(label->text(), QStringLiteral("第 %1 页 / 共 2 页").arg(k.page));
  }
  Action("NextPageButton")->trigger();
  EXPECT_EQ(preview->PageNo(), 2);
  Action("PriorPageButton")->trigger();
  EXPECT_EQ(preview->PageNo(), 1);
  Action("LastPageButton")->trigger();
  EXPECT_EQ(preview->PageNo(), 2);
  Action("FirstPageButton")->trigger();
  EXPECT_EQ(preview->PageNo(), 1);

  // ActualSize sets the mode to Default at zoom 1.0. Each zoom step is 0.25: 1.0 → 1.25 on ZoomIn,
  // then 1.25 → 1.0 → 0.75 on two ZoomOuts.
  Action("PageWidthButton")->trigger();
  EXPECT_EQ(preview->ZoomMode(), report::ZoomMode::PageWidth);
  Action("ActualSizeButton")->trigger();
  EXPECT_EQ(preview->ZoomMode(), report::ZoomMode::Default);
  EXPECT_DOUBLE_EQ(preview->Zoom(), 1.0);
  Action("ZoomInButton")->trigger();
  EXPECT_DOUBLE_EQ(preview->Zoom(), 1.25);
  Action("ZoomOutButton")->trigger();
  Action("ZoomOutButton")->trigger();
  EXPECT_DOUBLE_EQ(preview->Zoom(), 0.75);
  Action("WholePageButton")->trigger();
  EXPECT_EQ(preview->ZoomMode(), report::ZoomMode::WholePage);

  // Ctrl+F moves the focus into the find box. Esc pressed there, not on the preview, still closes
  // the whole window, with the result Rejected.
  Key(Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), window->findChild<QLineEdit*>(QStringLiteral("FindEdit")));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(window->isVisible()) << "Esc closes the window";
  EXPECT_EQ(window->result(), QDialog::Rejected);
}

TEST_F(PreviewWindowTest, PrintShowsThePrintDialogThenPrintsEveryPage) {
  // The print dialog takes one answer per print. An empty path is a cancelled dialog, which writes
  // nothing; the second answer sends the print to the PDF.
  dialogs.printTargets = {QString(), Path("printed.pdf")};
  Key(Qt::Key_P, Qt::ControlModifier);  // cancelled
  EXPECT_EQ(dialogs.printDialogs, 1);
  EXPECT_FALSE(QFile::exists(Path("printed.pdf")));
  Action("PrintButton")->trigger();
  EXPECT_EQ(dialogs.printDialogs, 2);
  const QString text = PdfText(Path("printed.pdf"));
  EXPECT_TRUE(text.contains(QStringLiteral("陈思远"))) << "front page";
  EXPECT_TRUE(text.contains(QStringLiteral("周一诺"))) << "back page";
  // Two form feeds means both sides were printed, one page each.
  EXPECT_EQ(text.count(QLatin1Char('\f')), 2) << "two pages";
  EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Each case queues a file answer (a path and the chosen filter) and its choice answers. `written`
// can differ from `file`: "b" gets .pdf from the filter, PNG writes one file per page with -1, -2
// added, and the CSV choice is the encoding (1 GBK, 0 UTF-8, which starts with a BOM). `start` is
// the leading bytes expected in the file.
TEST_F(PreviewWindowTest, ExportsEachFormatAndReportsFailures) {
  const struct {
    const char* file;
    const char* filter;
    std::vector<int> choices;
    const char* written;  // the file that must exist afterwards
    QByteArray start;
  } kCases[] = {
      {"a.pdf", "", {}, "a.pdf", "%PDF-"},
      {"b", "PDF 文件 (*.pdf)", {}, "b.pdf", "%PDF-"},  // extension from the filter
      {"c.png", "", {0}, "c-1.png", "\x89PNG"},       // one PNG per page, 96 dpi
      {"d.csv", "", {1}, "d.csv", QByteArray::fromStdString(rp::Gbk("干部任免审批表"))},  // GBK
      {"e.csv", "", {0}, "e.csv", "\xEF\xBB\xBF"},     // UTF-8
      {"f.rtf", "", {}, "f.rtf", "{\\rtf1"},
      {"g.xlsx", "", {}, "g.xlsx", "PK"},
  };
  for (const auto& c : kCases) {
    dialogs.exportFiles.push_back({Path(c.file), QString::fromUtf8(c.filter)});
    for (int choice : c.choices) dialogs.choices.push_back(choice);
    EXPECT_TRUE(window->Export()) << c.file;
    QFile file(Path(c.written));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.written;
    EXPECT_TRUE(file.readAll().startsWith(c.start)) << c.written;
  }
  EXPECT_TRUE(QFile::exists(Path("c-2.png")));
  // The resolution offered first is 300 dpi: an A4 page 2480 pixels wide.
  dialogs.exportFiles.push_back({Path("k.png"), QString()});
  // kTakePreset accepts the option the dialog offers first. At 300 dpi an A4 page 210 mm wide is
  // 210 / 25.4 × 300 ≈ 2480 pixels.
  dialogs.choices.push_back(ExportDialogs::kTakePreset);
  EXPECT_TRUE(window->Export());
  // The questions are recorded in the order they were asked: c.png (0), d.csv (1), e.csv (2),
  // k.png (3). Each is the title, the label and the options joined by '/', with '|' between the
  // three.
  EXPECT_EQ(dialogs.choiceQuestions.value(3), QStringLiteral("导出 PNG|分辨率（每页一个文件）：|96 点/英寸/150 点/英寸/300 点/英寸/600 点/英寸"));
  EXPECT_EQ(QImage(Path("k-1.png")).width(), 2480);
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("StatusLabel"))->text(),
            QStringLiteral("已导出到 %1：k-1.png、k-2.png").arg(QDir::toNativeSeparators(dir.path())))
      << "the status line names every file written";
  EXPECT_EQ(dialogs.choiceQuestions.value(1), QStringLiteral("导出 CSV|文字编码：|UTF-8（通用）/GBK（简体中文 Windows 程序）"));
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(QLatin1Char('\n')).toStdString();

  // Cancelled file dialog, cancelled encoding: nothing written, nothing reported.
  dialogs.exportFiles.push_back({QString(), QString()});
  EXPECT_FALSE(window->Export());
  dialogs.exportFiles.push_back({Path("h.csv"), QString()});
  // -1 cancels the encoding question after a file was already chosen. Nothing is written and no
  // error is reported.
  dialogs.choices.push_back(-1);
  EXPECT_FALSE(window->Export());
  EXPECT_FALSE(QFile::exists(Path("h.csv")));
  EXPECT_TRUE(dialogs.errors.isEmpty());

  // A folder that does not exist and an unknown extension: an error, no file.
  dialogs.exportFiles.push_back({Path("missing/i.xlsx"), QString()});
  EXPECT_FALSE(window->Export());
  ASSERT_EQ(dialogs.errors.size(), 1);
  EXPECT_TRUE(dialogs.errors[0].contains(Path("missing/i.xlsx"))) << dialogs.errors[0].toStdString();
  dialogs.exportFiles.push_back({Path("j.doc"), QString()});
  EXPECT_FALSE(window->Export());
  ASSERT_EQ(dialogs.errors.size(), 2);
  EXPECT_TRUE(dialogs.errors[1].startsWith(QStringLiteral("无法识别的导出格式")));
  EXPECT_FALSE(QFile::exists(Path("j.doc")));
}

// A window that was constructed but never shown, so its normal geometry is the one it starts with.
// With an available area of 1920×1040, the width must be at least 1440 and the height at least 780
// (integer division).
TEST_F(PreviewWindowTest, RestoredFromMaximisedTheWindowKeepsMostOfTheScreen) {
  const TPreviewWindow fresh(report_test::SampleBothSides(), report::ZoomMode::WholePage, dialogs);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect normal = fresh.geometry();
  EXPECT_TRUE(screen.contains(normal)) << "on the screen";
  EXPECT_GE(normal.width(), screen.width() * 3 / 4);
  EXPECT_GE(normal.height(), screen.height() * 3 / 4);
}

TEST_F(PreviewWindowTest, FindShowsThePageAndMarksTheCell) {
  auto* marker = window->findChild<QFrame*>(QStringLiteral("FindMarker"));
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(window->Find(QStringLiteral("周一诺")));
  EXPECT_EQ(window->FoundPage(), 2);
  EXPECT_EQ(window->Preview()->PageNo(), 2);
  EXPECT_TRUE(marker->isVisible());
  // The marker lies inside the viewport's rectangle, so the preview scrolled to show the match.
  EXPECT_TRUE(window->Preview()->viewport()->rect().intersects(marker->geometry())) << "the match is in view";

  // A text with several matches: each Find moves on, and after the last it starts again.
  EXPECT_TRUE(window->Find(QStringLiteral("毕业院校")));
  const QRectF first = window->FoundRect();
  EXPECT_TRUE(window->Find(QStringLiteral("毕业院校")));
  EXPECT_NE(window->FoundRect(), first);
  EXPECT_TRUE(window->Find(QStringLiteral("毕业院校")));
  EXPECT_EQ(window->FoundRect(), first);
  EXPECT_EQ(window->FoundPage(), 1);

  // Typed into the find box and Enter; a line break inside a cell does not hide a text.
  auto* edit = window->findChild<QLineEdit*>(QStringLiteral("FindEdit"));
  edit->setText(QStringLiteral("全日制教育"));
  // No match, because the cell text does not hold these characters in a row.
  EXPECT_FALSE(window->Find(edit->text())) << "the label is 全日制 / 教  育";
  edit->setText(QStringLiteral("作时间"));
  // Return in the find box runs the same search. A match that runs across the cell's line break is
  // still found.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(window->FoundPage(), 1) << "参加工\\r\\n作时间";

  // A failed Find sets FoundPage to 0, hides the marker and puts the quoted text in the status
  // line.
  EXPECT_FALSE(window->Find(QStringLiteral("不存在的文字")));
  EXPECT_EQ(window->FoundPage(), 0);
  EXPECT_FALSE(marker->isVisible());
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("StatusLabel"))->text(), QStringLiteral("未找到“不存在的文字”"));
}

}  // namespace
