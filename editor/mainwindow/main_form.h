#pragma once
// The main window: shows the form document (report::FormDocument, which holds the record, file
// names, changed flags, photo, appointment matters, paper, margins, view and reports) for the
// whole run, lays out the command bar, the folder tree and the tabs, and runs the document
// commands. Every event handler runs its body through the general error handler (RunGuarded): a
// failing command shows its message and the window goes on.

#include <QMainWindow>
#include <QPointer>
#include <QProgressDialog>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/layout_settings.h"
#include "core/lrm_store_check.h"
#include "core/rmspb_record.h"
#include "editor/dialogs.h"
#include "editor/mainwindow/paper_warnings.h"
#include "form/check/filling_rules.h"
#include "form/fill/fill_inputs.h"
#include "form/form_document.h"
#include "form/form_lock.h"
#include "form/form_recovery.h"
#include "form/program_paths.h"
#include "form/template_loading.h"
#include "report/model/report.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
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
  // Opens the form at `path` in place of the one shown, after AcceptFormFile and ConfirmLeave.
  void OpenDocument(const QString& path);
  // Whether the file at `path` may be opened, decided before anything changes: a form may; what
  // is not a form is refused with an error naming it and why; a damaged form (not all of it is
  // there) only when the clerk says so. A form saved in UTF-8 is shown as it reads in UTF-8 and
  // opens converted to GBK when the clerk says so (`convert` set; the record is then changed and
  // a save writes it in GBK); one with characters GBK cannot hold is refused, naming them. A file
  // that cannot be read raises.
  bool AcceptFormFile(const QString& path, bool& convert);
  // Before the form is left (another opened over it, New, closing): takes the pending edit and,
  // when the form has unsaved changes (a never saved one included), asks whether to save them.
  // True when the leaving may go on: nothing unsaved, 不保存, or 保存 and everything was written.
  // False for 取消 and for a save cancelled in its file dialog; a failed save raises.
  bool ConfirmLeave();
  // The question ConfirmLeave asks: the person's 姓名, else the file's name, else "新表格".
  QString SaveChangesQuestion() const;
  // Save: the record and the photo together (asking for a name when the form has none, and before
  // writing over a file another program changed). True when nothing is left unsaved; false when
  // the user cancelled; raises what stops the save (a read-only form, a failed write).
  bool SaveDocument();
  // Shows the document's photo sidecar, else the NonPhoto placeholder; false when the sidecar
  // could not be shown (damaged, not a picture, unreadable): the photo is then empty.
  bool LoadPhoto();
  // Shows the picture file at `path` in the photo control and makes its bytes the document's photo
  // (none when the file cannot be read or decoded: then false).
  bool ShowPhotoFile(const QString& path);
  // Tells the clerk that the photo file at `path` is not shown, by its name.
  void ReportUnshownPhoto(const QString& path);
  // The document has a photo of its own: not none and not the NonPhoto placeholder.
  bool HasPhoto() const;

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
  // The status line names the form's file (or 新表格) and says 已修改 while it has unsaved changes;
  // the file-name label above the tree and the tree's selection follow the file after every save
  // and open (main_form_documents.cpp).
  void ConnectDocumentStatus();
  void ShowDocumentStatus();
  // How to open `path` when another window or user holds it: read-only when its holder is at work;
  // taken over when the holder is gone or of another machine and the user says so (`caption`
  // titles the question); with `takeOverGone`, a holder that is gone is taken over unasked.
  report::Locking AskAboutLock(const QString& path, const QString& caption, bool takeOverGone = false);
  // Recovery after a crash (main_form_recovery.cpp): while the form has unsaved changes its state
  // is kept every 30 seconds and shortly after each change; a save or leaving the form takes it
  // away; at the first showing, forms kept by a process that has ended are offered, 恢复 / 丢弃.
  void ConnectRecovery();
  void KeepForRecovery();
  void OfferRecovery();

  // handlers
  void NewClicked();
  void OpenClicked();
  void SaveClicked();
  // 另存为: the form and its photo written under a name the user chooses, which becomes the
  // document's file; a failed write leaves the document under its old name.
  void SaveAsClicked();
  // The save dialog, then everything written under the name chosen; false when cancelled.
  bool SaveAsChosenFile();
  // True for a save that wrote (showing the characters it replaced); false for one that needs a
  // question answered first; raises the reason of one held by another or failed.
  bool ShowSaveOutcome(const report::SaveOutcome& outcome);
  // The save dialog for a form: the name chosen with ".LRM" added, asked before replacing a file
  // of that name the dialog did not confirm; empty when cancelled.
  QString ChooseNewFormFile();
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
  // A round of forms chosen in the tree (main_form_round.cpp). 打印正反面: one print dialog, then
  // each form's both sides as a print job of its own named as for one form. 导出 PDF: one PDF of
  // every form's pages with a bookmark per person, written only when the round ends. A form that
  // cannot be filled is skipped whole and listed at the end; both can be cancelled between forms.
  void PrintRound(const QStringList& forms);
  void ExportRound(const QStringList& forms);
  // 逐份导出 PDF: each form's both sides as a PDF of its own in a folder chosen, named as the form
  // with .pdf and in the same sub-folders as under the forms' common folder. An existing PDF is not
  // replaced: that form is skipped and named, as `batch` does without --overwrite.
  void ExportEach(const QStringList& forms);
  // Runs `round` (a check, print or export of several forms) through the error handler unless
  // another round is running, which is then named and left alone. A close asked for during the
  // round is carried out when it ends.
  void OneRoundAtATime(const std::function<void()>& round);
  struct RoundResult {
    int Done = 0;     // forms handed on
    int Handled = 0;  // forms gone through, skipped ones included
    QStringList Skipped;  // "<file>：<reason>"
    bool Cancelled = false;
  };
  // Builds both sides of each of `forms` in turn, off the window's thread (RunRoundOffThread) under
  // a progress dialog titled `title`, and hands them to `take`, which raises to stop the round;
  // `finish` (given) runs after the last form of a round not cancelled. Both run on the round's
  // thread and must touch no widget.
  RoundResult GoThroughRound(const QStringList& forms, const QString& title,
                             const std::function<void(const QString& path, const rp::TRmspbRecord& record,
                                                      const report::PreparedPages& pages)>& take,
                             const std::function<void()>& finish = {});
  // The summary at a round's end, titled `title`: `done` and what a cancel left as its headline,
  // then `notDone` ("<file>：<reason>" for forms gone through but not written) and the forms
  // skipped, one line each. A round that handed nothing on while something went wrong (or
  // `failed`) is shown as failed, one with lines or cancelled as partly done, else as done.
  void ReportRound(const RoundResult& result, qsizetype forms, const QString& title, const QString& done,
                   const QStringList& notDone = {}, bool failed = false);
  // A double click in the check panel: opens the form at `path` as the open command does (asking
  // to save first), then gives the focus to the editor of `field` (none: the form is only opened).
  // At the 1-based line `line` of the resume when `field` is 简历 and `line` is not 0.
  void OpenFormAtField(const QString& path, const std::string& field, int line = 0);
  // The filling rules of Data/填表规则.ini (the user's copy first; missing: the defaults), with
  // `problems` (when given) naming each value that could not be used. Raises rp::FileError when
  // the file exists but cannot be read.
  report::FillingRules ReadFillingRules(QStringList* problems);

  report::ProgramPaths paths_;
  std::unique_ptr<Dialogs> dialogs_;
  TDevLocalTranslator* translator_ = nullptr;
  bool shown_ = false;
  report::FormDocument document_;

  // ---- controls; tests and tools find them by their objectName (given where each is made)
  QWidget* commandBar_ = nullptr;
  QPushButton* openButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* saveAsButton_ = nullptr;
  QLabel* documentStatus_ = nullptr;  // in the status line: the file and 已修改
  QTimer* recoveryTimer_ = nullptr;     // keeps the document for recovery every 30 seconds
  QTimer* recoveryDebounce_ = nullptr;  // and shortly after a change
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
  QPointer<QProgressDialog> activeRound_;  // the progress of the round of forms running, if any
  bool closeAfterRound_ = false;           // the window was asked to close while a round ran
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
