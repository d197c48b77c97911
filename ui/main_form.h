#pragma once
// The main window: owns the record, the document state and the report slots for the whole run.

#include <QMainWindow>

#include "model/rmspb_record.h"
#include "report/program_paths.h"

namespace ui {

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(const report::ProgramPaths& paths, QWidget* parent = nullptr);

  const report::ProgramPaths& Paths() const { return paths_; }

  rp::TRmspbRecord Record;  // starts with every field empty

 private:
  report::ProgramPaths paths_;
};

}  // namespace ui
