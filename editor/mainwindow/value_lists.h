#pragma once
// The suggestion lists of the combo boxes, each in its order with its repeats.

#include <QStringList>

namespace ui {

QStringList SexList();                // cxComboBoxXB, 2 entries
QStringList EthnicGroupList();        // cxComboBoxMZ, 59 entries
QStringList HealthList();             // cxComboBoxJKZK, 27 entries
QStringList EducationLevelList();     // cxComboBoxQRZXL, cxComboBoxZZXL, 47 entries
QStringList DegreeList();             // cxComboBoxQRZXW, cxComboBoxZZXW, 53 entries
QStringList AppointmentReasonList();  // cxComboBoxNmrLY, 6 entries

}  // namespace ui
