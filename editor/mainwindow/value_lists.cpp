/*
 * Copies each core list of UTF-8 strings into a QStringList for the combo boxes, keeping its order
 * and its repeats.
 */
#include "editor/mainwindow/value_lists.h"

#include "core/value_lists.h"

namespace ui {

namespace {

// fromStdString reads the bytes as UTF-8.
QStringList FromUtf8(const std::vector<std::string>& items) {
  QStringList list;
  for (const std::string& item : items) list << QString::fromStdString(item);
  return list;
}

}  // namespace

QStringList SexList() { return FromUtf8(rp::SexValues()); }
QStringList EthnicGroupList() { return FromUtf8(rp::EthnicGroupValues()); }
QStringList HealthList() { return FromUtf8(rp::HealthValues()); }
QStringList EducationLevelList() { return FromUtf8(rp::EducationLevelValues()); }
QStringList DegreeList() { return FromUtf8(rp::DegreeValues()); }
QStringList AppointmentReasonList() { return FromUtf8(rp::AppointmentReasonValues()); }

}  // namespace ui
