#pragma once
// The report designer: a window on a report it does not own (a report slot of the main window, or
// any report), with the page view, the object list and the property panel; menus to open, save and
// save as template files, insert, copy, paste, duplicate, delete, align, order, zoom and page
// set-up; every change undoable and named in the Edit menu. Its texts are Simplified Chinese.
// Closing it with changes not saved to a file asks whether to save them; either way the report
// keeps what was edited.

#include <QMainWindow>
#include <QStringList>

#include <memory>

#include "form/program_paths.h"
#include "report/model/report.h"

class QAction;
class QComboBox;
class QLabel;

namespace ui {

class Dialogs;
class TDesignerCanvas;
class TDesignerDocument;
class TDesignerObjectList;
class TDesignerPropertyPanel;

class TDesignerWindow : public QMainWindow {
  Q_OBJECT
 public:
  // `report` and `dialogs` must outlive the window. `fileName` is the template file the report
  // stands for, if any: "保存" writes there without asking.
  TDesignerWindow(report::Report& report, Dialogs& dialogs, const QString& fileName = QString(),
                  QWidget* parent = nullptr);
  ~TDesignerWindow() override;

  // Shows the window modal and returns when it has been closed.
  void Exec();

  // The program folder and settings folder whose templates "保存" keeps a copy of before the first
  // save over them and "恢复默认模板" brings back (by default those of the running program).
  void SetProgramPaths(const report::ProgramPaths& paths) { paths_ = paths; }

  // Names the objects the form's fill wrote into the report and whose texts they are. Saving
  // while one of them holds something asks whether to save the template with them emptied (the
  // first choice) or with the person's texts in it; the report in the window keeps them either way.
  void SetFilledObjects(const QStringList& names, const QString& personName);

  TDesignerDocument& Document() { return *document_; }
  TDesignerCanvas* Canvas() const { return canvas_; }
  TDesignerObjectList* ObjectList() const { return objectList_; }
  TDesignerPropertyPanel* PropertyPanel() const { return panel_; }
  // The action whose objectName is `name` ("actionSave", "actionUndo", ...), or nullptr.
  QAction* Action(const char* name) const;

  // ---- commands (also the menus' handlers); errors are shown through the dialogs
  void NewReport();
  void OpenTemplate();
  // Save to the file name, or ask for one. False when nothing was written.
  bool Save();
  bool SaveAs();
  // "恢复默认模板": after the user confirms, writes the copy of the shipped template kept before the
  // first save (report/template_backup.h) back over the template file, byte for byte, and opens it.
  // Says so when no copy was kept. False when nothing was restored.
  bool RestoreShippedTemplate();
  // Inserts a new view of `kind` at the last point clicked on the page, into the band there or
  // onto the page, named with its kind's prefix and a free number, and selects it.
  void InsertView(report::ObjectKind kind);
  void InsertPage();
  void DeletePage();
  void CopySelection();
  void CutSelection();
  void Paste();
  void DuplicateSelection();
  void DeleteSelection();
  void SelectAll();
  // How the selected views are aligned to the first selected one.
  enum class Alignment { Left, Right, Top, Bottom, SameWidth, SameHeight };
  void AlignSelection(Alignment alignment);
  // Where the selected views move in the drawing order of what holds each of them.
  enum class OrderChange { Forward, Backward, ToFront, ToBack };
  void ChangeOrder(OrderChange change);

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildActions();
  void BuildMenus();
  void BuildToolBars();
  void UpdateTitle();
  void UpdateActions();
  void UpdatePageCombo();
  // Asks whether to save changes not written to a file; false when saving failed, so that the
  // command that asked stops.
  bool AskToSave();
  // Writes the report to `path`: as the changes since the template file was read, written into its
  // bytes (so that what the form's fill put into the report stays out and the file keeps what the
  // designer does not model); a report without a template file, emptied of the person's texts if
  // the user chooses so. Keeps a copy of a shipped template first. False when the user cancelled.
  bool WriteTemplate(const QString& path);
  // Takes `bytes` as the template file the report stands for, as the report is now.
  void TakeTemplate(const QByteArray& bytes);
  // Inserts clones of `objects` (with their parents' names) with free names, moved by `offsetMm`.
  void InsertClones(const std::vector<const report::ReportObject*>& objects,
                    const std::vector<QString>& parentNames, double offsetMm, const QString& text);
  QAction* MakeAction(const char* name, const QString& text, const QKeySequence& keys = QKeySequence());

  Dialogs& dialogs_;
  std::unique_ptr<TDesignerDocument> document_;
  TDesignerCanvas* canvas_ = nullptr;
  TDesignerObjectList* objectList_ = nullptr;
  TDesignerPropertyPanel* panel_ = nullptr;
  QComboBox* pageCombo_ = nullptr;
  QLabel* positionLabel_ = nullptr;
  QLabel* zoomLabel_ = nullptr;
  bool closing_ = false;
  QStringList filledObjects_;
  QString personName_;
  report::ProgramPaths paths_;
  // The template file as last read or written, and the report as it stood then (possibly filled):
  // a save writes the changes from that report to the report now into those bytes.
  QByteArray templateBytes_;
  report::Report templateBefore_;
};

// What the designer is told about the report it is opened on.
struct DesignerSetUp {
  QString FileName;           // the template file the report was loaded from, if any
  QStringList FilledObjects;  // the objects the form's fill writes
  QString PersonName;         // whose texts the fill wrote
};

// Opens a designer window on `report`, modal, and returns when it is closed.
void RunDesigner(report::Report& report, Dialogs& dialogs, QWidget* parent, const DesignerSetUp& setUp = {});

}  // namespace ui
