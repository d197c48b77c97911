#pragma once
// The suggestion lists of the editor's combo boxes, each in its order with its repeats (UTF-8):
// the editor offers them, and the check of the filling rules names a value typed beside them.

#include <string>
#include <vector>

namespace rp {

const std::vector<std::string>& SexValues();                // cxComboBoxXB, 2 entries
const std::vector<std::string>& EthnicGroupValues();        // cxComboBoxMZ, 59 entries
const std::vector<std::string>& HealthValues();             // cxComboBoxJKZK, 27 entries
const std::vector<std::string>& EducationLevelValues();     // cxComboBoxQRZXL, cxComboBoxZZXL, 47 entries
const std::vector<std::string>& DegreeValues();             // cxComboBoxQRZXW, cxComboBoxZZXW, 53 entries
const std::vector<std::string>& AppointmentReasonValues();  // cxComboBoxNmrLY, 6 entries

}  // namespace rp
