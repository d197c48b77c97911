#pragma once
// The preview window of printing both sides: a modal, maximized window that shows built pages in
// a preview control, with a toolbar to print, export, zoom, move between pages and find a text.
// Its modal dialogs (print dialog, export file, CSV encoding) go through the dialog seam.

#include <QDialog>

#include <functional>

#include "export/export_format.h"
#include "report/model/report.h"
#include "report/render/prepared_pages.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QToolBar;

namespace ui {

class Dialogs;
class TPreviewControl;

// The export formats of the window: those of report::ExportFormats().
using ExportFormat = report::ExportFormat;

// The filter list of the export dialog, one filter per format in the order of ExportFormat.
QString ExportFilters();

// The format of a chosen file: by its extension, else by the filter chosen in the dialog; a name
// without extension gets the filter's extension appended to `path`. False when neither tells.
bool ExportFormatOf(QString& path, const QString& selectedFilter, ExportFormat& format);

class TPreviewWindow : public QDialog {
  Q_OBJECT
 public:
  // Shows `pages` (taken over) at `zoomMode`. `dialogs` (not owned) answers the modal questions
  // and shows errors; it must outlive the window.
  TPreviewWindow(report::PreparedPages pages, report::ZoomMode zoomMode, Dialogs& dialogs, QWidget* parent = nullptr);
  ~TPreviewWindow() override;

  // Shows the window maximized and returns when it is closed. Tests replace this by a function
  // that works on the window and closes it (SetModalRunnerForTesting).
  void RunModal();
  // Replaces what RunModal does; an empty function restores the real modal loop.
  static void SetModalRunnerForTesting(std::function<void(TPreviewWindow&)> runner);

  TPreviewControl* Preview() const { return preview_; }
  const report::PreparedPages& Pages() const;

  // ---- toolbar commands; every one reports its error through the dialogs and returns
  // 打印: the print dialog, then the pages. False when cancelled or printing failed.
  bool Print();
  // The name of the print job (and of a PDF printer's file); empty means Qt's default.
  void SetDocumentName(const QString& name) { documentName_ = name; }
  // 导出: the export file dialog, for CSV the encoding, for PNG the resolution, then the file.
  // False when cancelled or the export failed (the error is shown).
  bool Export();
  // Writes the pages to `path` in `format` and returns the files written (PNG: one per page);
  // raises rp::RosterpadError (naming the file).
  QStringList ExportTo(const QString& path, ExportFormat format, report::CsvEncoding encoding, double dpi) const;
  // 查找: finds `text` in the texts of the pages, after the match found last (from the start
  // when the text changed or the last match was the final one), shows its page with the match
  // in view and marks it. False when the text is nowhere in the pages.
  bool Find(const QString& text);
  // The page (1-based) and place (mm on the paper) of the match found last; page 0 when none.
  int FoundPage() const { return foundPage_; }
  QRectF FoundRect() const { return foundRect_; }

  // Places `bar` (taken over) above the status line: the warnings of what the pages do not print
  // as typed. Null removes nothing.
  void SetWarningBar(QWidget* bar);
  QWidget* WarningBar() const { return warningBar_; }

  // "第 n 页 / 共 m 页" as the toolbar shows it now.
  QString PageText() const;

 private:
  void BuildToolBar();
  void UpdatePageText();
  void PlaceFindMarker();

  Dialogs& dialogs_;
  TPreviewControl* preview_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QLineEdit* findEdit_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  QWidget* warningBar_ = nullptr;
  QString documentName_;
  QFrame* findMarker_ = nullptr;
  QString lastFind_;
  int foundIndex_ = -1;  // index of the match found last in the list of matches
  int foundPage_ = 0;
  QRectF foundRect_;
};

}  // namespace ui
