#pragma once
// The main window: shows the form document (record, file names, changed flags, report slots) and
// the photo for the whole run, lays out the command bar, the folder tree and the tabs, and runs
// the document commands. Every event handler runs its body through the general error handler
// (RunGuarded): a failing command shows its message and the window goes on.

#include <QHash>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/layout_settings.h"
#include "core/lrm_store_check.h"
#include "core/rmspb_record.h"
#include "editor/dialogs.h"
#include "form/fill_inputs.h"
#include "form/form_document.h"
#include "form/program_paths.h"
#include "form/template_loading.h"
#include "report/model/report.h"

class QCheckBox;
class QFileSystemModel;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeView;

namespace ui {

class TComboEdit;
class TDateEdit;
class TDevLocalTranslator;
class TFamilyGrid;
class TMemoEdit;
class TPhotoBox;
class TPreviewControl;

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

  // The document shown: the record, its file and photo names, the changed flags, the report slots.
  report::FormDocument& Document() { return document_; }
  const report::FormDocument& Document() const { return document_; }

  QString NonPhotoPath;
  int FViewMode = 0;
  bool FPageA4 = true;
  report::Report* FCurrentReport = nullptr;  // the slot of the preview shown last, or null
  // Opens the designer on a report, modal, and returns when it is closed. Empty means the real
  // designer window; tests set it so that nothing waits on a window.
  std::function<void(report::Report& report)> OpenDesigner;
  // ---- the layout tables and margins of "Zolv.ini"
  report::LayoutSettings Layout;

  // ---- routines of the document (they raise rp::RosterpadError; handlers guard them)
  void ShowRecord();
  void CollectEditors();
  void OpenDocument(const QString& path);
  bool ConfirmSave();
  void WriteLrmFile();
  void LoadPhoto();
  void SavePhoto();

  // The four appointment-matter values, read by the back-page filler.
  QString NmrLYText() const;
  QString TBRText() const;
  QString CBDWYJText() const;
  QDate CBDate() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // window building (main_form.cpp, main_form_editors.cpp)
  void BuildWindow();
  QWidget* BuildCommandBar();
  QWidget* BuildLeftPanel();
  QWidget* BuildPageControl();
  QWidget* BuildFrontTab();
  QWidget* BuildBackTab();
  QWidget* BuildAppointmentBox();
  QWidget* BuildFamilyBox();
  void SetUpTabOrder();
  void ConnectHandlers();
  void RegisterEditorRules();

  // creation and first showing
  void FormCreate();
  void FormShow();
  void Localise();
  void PlaceOnScreen();
  void LoadTemplates();       // the three report slots: filled in when the report engine lands
  void ReadLayoutSettings();  // Zolv.ini: filled in when the layout settings land

  // handlers
  void bsSkinButtonNewClick();
  void bsSkinButtonOpenClick();
  void bsSkinButtonSaveClick();
  void bsSkinButton3Click();
  void JamShellTree1DblClick();
  void N1Click();
  void N2Click();
  void bsSkinButtonUPClick();
  void bsSkinButtonDownClick();
  void bsSkinButtonCleanClick();
  void bsSkinButtonInsertClick();
  void bsSkinPageControl1Change(int index);
  void bsSkinPageControl1Resize();
  void bsSkinCheckRadioBoxPageA4Click();
  void bsSkinCheckRadioBoxPageSizeClick();
  void bsSkinSpeedButtonDoubleRMBClick();  // print both sides (main_form_print_both.cpp)
  void bsSkinButtonEditReportClick();  // main_form_designer.cpp
  void ShortcutClick(QPushButton* button);
  template <typename Body>
  void Guard(Body&& body);

  // view switching helpers
  void ShowEditingTab();
  void SetPreviewButtonsVisible(bool visible);
  TPreviewControl* CurrentPreviewControl() const;
  // previews, zoom, printing and the parameter editor (main_form_preview.cpp)
  TPreviewControl* PreviewOf(const report::Report* report) const;
  void ShowReport(report::Report* report);
  void ConnectPreviewHandlers();
  void bsSkinSpeedButtonPrintReportClick();
  void bsSkinSpeedButtonPageWholeClick();
  void bsSkinSpeedButtonPageWidthClick();
  void bsSkinSpeedButtonDefaultClick();
  void FormMouseWheel(int wheelDelta);
  void bsSkinButton1Click();
  // report slots (main_form_reports.cpp)
  report::FillInputs CurrentFillInputs() const;
  void FillCurrentReport();
  void RefreshPreview();

  // exit rule: the control that holds the focus, and what to do when the focus leaves it
  void OnFocusChanged(QWidget* old, QWidget* now);
  QWidget* ControlOf(QWidget* widget) const;
  void ApplyExitRule(QWidget* control);

  // saving checks (main_form_documents.cpp)
  void CleanRecordForFile();
  void ShowRecordField(const std::string& field);

  report::ProgramPaths paths_;
  std::unique_ptr<Dialogs> dialogs_;
  TDevLocalTranslator* translator_ = nullptr;
  bool shown_ = false;
  report::FormDocument document_;

  QHash<QWidget*, std::function<bool()>> exitRules_;  // null function: a control without the rule
  QWidget* activeControl_ = nullptr;

  // one-line editors of the record, in the order of ShowRecord
  struct TextBinding {
    const char* field;
    std::string rp::TRmspbRecord::*member;
    QWidget* editor;
  };
  std::vector<TextBinding> textBindings_;

  // ---- controls; tests and tools find them by their objectName, the name given here
  QWidget* bsSkinPanel1 = nullptr;
  QPushButton* bsSkinButtonOpen = nullptr;
  QPushButton* bsSkinButtonSave = nullptr;
  QPushButton* bsSkinButtonNew = nullptr;
  QToolButton* bsSkinSpeedButtonDoubleRMB = nullptr;
  QToolButton* bsSkinSpeedButtonPrintReport = nullptr;
  QToolButton* bsSkinSpeedButtonPageWhole = nullptr;
  QToolButton* bsSkinSpeedButtonPageWidth = nullptr;
  QToolButton* bsSkinSpeedButtonDefault = nullptr;
  QCheckBox* bsSkinCheckRadioBoxPageA4 = nullptr;
  QCheckBox* bsSkinCheckRadioBoxPageSize = nullptr;
  QPushButton* bsSkinButtonEditReport = nullptr;
  QPushButton* bsSkinButton1 = nullptr;
  QPushButton* bsSkinButton3 = nullptr;
  QWidget* bsSkinExPanel1 = nullptr;
  QLabel* cxLabelName = nullptr;
  QTreeView* JamShellTree1 = nullptr;
  QFileSystemModel* JamShellModel = nullptr;
  QTabWidget* bsSkinPageControl1 = nullptr;
  QWidget* bsSkinTabSheetEdit = nullptr;
  QWidget* bsSkinTabSheetZM = nullptr;
  QWidget* bsSkinTabSheetBM = nullptr;
  QWidget* bsSkinTabSheetDJB = nullptr;
  TPreviewControl* frxPreviewZM = nullptr;
  TPreviewControl* frxPreviewBM = nullptr;
  TPreviewControl* frxPreviewDJB = nullptr;
  QTabWidget* bsSkinPageControlEdit = nullptr;

  QLineEdit* cxTextEditName = nullptr;
  TComboEdit* cxComboBoxXB = nullptr;
  QLineEdit* cxTextEditCsny = nullptr;
  TComboEdit* cxComboBoxMZ = nullptr;
  QLineEdit* cxTextEditJG = nullptr;
  QLineEdit* cxTextEditCSD = nullptr;
  TMemoEdit* cxMemoRDSJ = nullptr;
  QLineEdit* cxTextEditGZSJ = nullptr;
  TComboEdit* cxComboBoxJKZK = nullptr;
  QLineEdit* cxTextEditZYZW = nullptr;
  QLineEdit* cxTextEditSXZYTC = nullptr;
  TComboEdit* cxComboBoxQRZXL = nullptr;
  QLineEdit* cxTextEditQRZXX = nullptr;
  TComboEdit* cxComboBoxQRZXW = nullptr;
  QLineEdit* cxTextEditQRZXWXX = nullptr;
  TComboEdit* cxComboBoxZZXL = nullptr;
  QLineEdit* cxTextEditZZXX = nullptr;
  TComboEdit* cxComboBoxZZXW = nullptr;
  QLineEdit* cxTextEditZZXWXX = nullptr;
  QLineEdit* cxTextEditXRZW = nullptr;
  QLineEdit* cxTextEditNRZW = nullptr;
  QLineEdit* cxTextEditNMZW = nullptr;
  TMemoEdit* cxRichEditGZJL = nullptr;
  QFrame* bsSkinPanelPhoto = nullptr;
  TPhotoBox* AdvPicture1 = nullptr;

  TMemoEdit* cxRichEditJCQK = nullptr;
  TMemoEdit* cxRichEditNDKH = nullptr;
  TComboEdit* cxComboBoxNmrLY = nullptr;
  QLineEdit* cxTextEditTBR = nullptr;
  TDateEdit* cxDateEditCBDate = nullptr;
  TMemoEdit* cxRichEditCBDWYJ = nullptr;
  QPushButton* bsSkinButtonUP = nullptr;
  QPushButton* bsSkinButtonDown = nullptr;
  QPushButton* bsSkinButtonClean = nullptr;
  QPushButton* bsSkinButtonInsert = nullptr;
  TFamilyGrid* AdvStringGrid1 = nullptr;
};

}  // namespace ui

#include "editor/error_guard.h"

namespace ui {

template <typename Body>
void TMainForm::Guard(Body&& body) {
  RunGuarded(*dialogs_, this, std::forward<Body>(body));
}

}  // namespace ui
