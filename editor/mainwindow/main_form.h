#pragma once
// The main window: shows the form document (report::FormDocument, which holds the record, file
// names, changed flags, photo, appointment matters, paper, margins, view and reports) for the
// whole run, lays out the command bar, the folder tree and the tabs, and runs the document
// commands. Every event handler runs its body through the general error handler (RunGuarded): a
// failing command shows its message and the window goes on.

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/layout_settings.h"
#include "core/lrm_store_check.h"
#include "core/rmspb_record.h"
#include "editor/dialogs.h"
#include "editor/mainwindow/paper_warnings.h"
#include "form/fill/fill_inputs.h"
#include "form/form_document.h"
#include "form/program_paths.h"
#include "form/template_loading.h"
#include "report/model/report.h"

class QAction;
class QCheckBox;
class QFrame;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace ui {

class CheckPanel;
class FolderPane;
class PreviewPane;
class RecordEditors;
class TDevLocalTranslator;
class TOverflowBar;
class TPreviewControl;
struct DesignerSetUp;

// The text of the file-name label for `path`: its file name without the folder, less its last
// four bytes as GBK text (the name without ".LRM"); a character cut in half goes too. Empty for a
// name of four bytes or fewer.
QString FileNameLabelText(const QString& path);

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  // Builds the window and runs its creation steps. `dialogs` answers every modal question; null
  // means the real dialogs. A "DevLocal.ini" that cannot be read is reported through it and the
  // creation goes on.
  explicit TMainForm(const report::ProgramPaths& paths, std::unique_ptr<Dialogs> dialogs = nullptr,
                     QWidget* parent = nullptr);
  ~TMainForm() override;

  const report::ProgramPaths& Paths() const { return paths_; }
  Dialogs& dialogs() { return *dialogs_; }
  void SetDialogs(std::unique_ptr<Dialogs> dialogs);

  // Opens the document named on the command line (OpenDocument through the error handler).
  void OpenFromCommandLine(const QString& path);

  // The document shown: the record, its file and photo names, the changed flags, the photo, the
  // appointment matters, paper, margins and view, the layout settings of "Zolv.ini", the reports.
  report::FormDocument& Document() { return document_; }
  const report::FormDocument& Document() const { return document_; }

  QString NonPhotoPath;
  // Opens the designer on a report, modal, and returns when it is closed. Empty means the real
  // designer window; tests set it so that nothing waits on a window.
  std::function<void(report::Report& report)> OpenDesigner;
  // ---- routines of the document (they raise rp::RosterpadError; handlers guard them)
  void OpenDocument(const QString& path);
  bool ConfirmSave();
  void WriteLrmFile();
  void LoadPhoto();
  void SavePhoto();
  // Shows the picture file at `path` in the photo control and makes its bytes the document's photo.
  void ShowPhotoFile(const QString& path);

  // The editing tabs: the record's editors, the photo, the appointment matters, the family table.
  RecordEditors& Editors() { return *recordEditors_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // window building (main_form.cpp)
  void BuildWindow();
  QWidget* BuildCommandBar();
  QWidget* BuildLeftPanel();
  QWidget* BuildPageControl();
  void ConnectHandlers();

  // creation and first showing
  void FormCreate();
  void FormShow();
  void Localise();
  void PlaceOnScreen();
  void LoadTemplates();       // the templates of the paper into the three report slots
  void ReadLayoutSettings();  // Layout from the program folder's Zolv.ini

  // handlers
  void NewClicked();
  void OpenClicked();
  void SaveClicked();
  void ExitClicked();
  void OpenFromFolderPane(const QString& path);
  void LoadPhotoFromFile();
  void SavePhotoToFile();
  void MainTabChanged(int index);
  void CentreEditingTabs();
  void PaperClicked();
  void MarginsClicked();
  void PrintBothSides();  // main_form_print_both.cpp
  void EditReport();      // main_form_designer.cpp
  // What the designer is told about `slot`: its template file in Data/, the objects the fill
  // writes and the person whose texts they hold.
  DesignerSetUp DesignerSetUpFor(report::ViewMode view);
  void ShortcutClick(QPushButton* button);
  template <typename Body>
  void Guard(Body&& body);

  // view switching helpers
  void ShowEditingTab();
  void SetPreviewButtonsVisible(bool visible);
  TPreviewControl* CurrentPreviewControl() const;
  // previews, zoom, printing and the parameter editor (main_form_preview.cpp)

  void ConnectPreviewHandlers();
  void PrintPreviewedPage();
  void ZoomWholePage();
  void ZoomPageWidth();
  void ZoomDefault();
  void ScrollPreviewByWheel(int wheelDelta);
  void EditParameters();
  // report slots (main_form_reports.cpp)
  void FillCurrentReport();

  // Print-current-page is enabled while the current preview has pages.
  void UpdatePrintCommand();

  // A click on a name in the status line of the previews or of the print-both window (a text
  // that does not fit its cell) goes to the editor of that field.
  void GoToOverflowTarget(const OverflowTarget& target);

  // 检查表格 (main_form_check.cpp): the forms under `folder` checked with the window's templates,
  // layout settings, paper and margins, listed in the check panel docked at the bottom.
  void CheckFolder(const QString& folder);
  // A double click in the check panel: opens the form at `path` as the open command does (asking
  // to save first), then gives the focus to the editor of `field` (none: the form is only opened).
  void OpenFormAtField(const QString& path, const std::string& field);

  report::ProgramPaths paths_;
  std::unique_ptr<Dialogs> dialogs_;
  TDevLocalTranslator* translator_ = nullptr;
  bool shown_ = false;
  report::FormDocument document_;

  // ---- controls; tests and tools find them by their objectName (given where each is made)
  QWidget* commandBar_ = nullptr;
  QPushButton* openButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* newButton_ = nullptr;
  QToolButton* printBothButton_ = nullptr;
  QToolButton* printPreviewButton_ = nullptr;
  QToolButton* wholePageButton_ = nullptr;
  QToolButton* pageWidthButton_ = nullptr;
  QToolButton* defaultZoomButton_ = nullptr;
  QCheckBox* paperA4Box_ = nullptr;
  QCheckBox* mirroredMarginsBox_ = nullptr;
  QPushButton* editReportButton_ = nullptr;
  QPushButton* parametersButton_ = nullptr;
  QPushButton* exitButton_ = nullptr;
  FolderPane* folderPane_ = nullptr;  // the folder tree, the form's name above it, the roster command
  CheckPanel* checkPanel_ = nullptr;  // made at the first 检查表格
  QTabWidget* mainTabs_ = nullptr;
  QWidget* editingSheet_ = nullptr;
  QWidget* frontPreviewSheet_ = nullptr;
  QWidget* backPreviewSheet_ = nullptr;
  QWidget* registerPreviewSheet_ = nullptr;
  PreviewPane* previewPane_ = nullptr;  // the three previews, the fill and the status line below them
  RecordEditors* recordEditors_ = nullptr;  // the editing tabs
};

}  // namespace ui

#include "editor/error_guard.h"

namespace ui {

template <typename Body>
void TMainForm::Guard(Body&& body) {
  RunGuarded(*dialogs_, this, std::forward<Body>(body));
}

}  // namespace ui
