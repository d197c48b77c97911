#pragma once
// What the fillers read besides the record: the photo, the four appointment-matter values that
// belong to no document, the layout settings, the paper and margins, and today.

#include <QByteArray>

#include <string>

#include "core/day_number.h"
#include "core/layout_settings.h"
#include "core/rmspb_record.h"
#include "form/fill/view_mode.h"

namespace report {

// The appointment matters (任免事项) as the four editors of the back tab hold them, GBK.
struct AppointmentMatters {
  std::string Reason;                  // 任免理由
  std::string Opinion;                 // 呈报单位意见, plain text with its line breaks
  std::string FillerName;              // 填表人
  rp::DayNumber Date = rp::kEmptyDate; // 呈报日期, kEmptyDate when none is chosen
};

struct FillInputs {
  rp::TRmspbRecord Record;
  QByteArray Photo;  // the image file bytes the photo control holds; empty: no picture
  AppointmentMatters Matters;
  LayoutSettings Settings;
  Paper PaperKind = Paper::A4;
  bool MirroredMargins = true;  // the "对称页边距" box
  rp::DayNumber Today = 0;
};

}  // namespace report
