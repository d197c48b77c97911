#include "core/rmspb_record.h"

#include "core/gbk.h"

namespace rp {

namespace {
constexpr FieldStorage P = FieldStorage::Plain;
constexpr FieldStorage E = FieldStorage::EducationPart;
}  // namespace

const std::array<ScalarField, 32>& ScalarFields() {
  static const std::array<ScalarField, 32> fields = {{
      {"Name", &TRmspbRecord::Name, P},       {"XB", &TRmspbRecord::XB, P},
      {"Csny", &TRmspbRecord::Csny, P},       {"MZ", &TRmspbRecord::MZ, P},
      {"JG", &TRmspbRecord::JG, P},           {"RDSJ", &TRmspbRecord::RDSJ, P},
      {"JKZK", &TRmspbRecord::JKZK, P},       {"CSD", &TRmspbRecord::CSD, P},
      {"GZSJ", &TRmspbRecord::GZSJ, P},       {"QRZXL", &TRmspbRecord::QRZXL, E},
      {"QRZXW", &TRmspbRecord::QRZXW, E},     {"ZZXL", &TRmspbRecord::ZZXL, E},
      {"ZZXW", &TRmspbRecord::ZZXW, E},       {"QRZXX", &TRmspbRecord::QRZXX, E},
      {"QRZXWXX", &TRmspbRecord::QRZXWXX, E}, {"ZZXX", &TRmspbRecord::ZZXX, E},
      {"ZZXWXX", &TRmspbRecord::ZZXWXX, E},   {"ZYZW", &TRmspbRecord::ZYZW, P},
      {"Extra12", &TRmspbRecord::Extra12, P}, {"Extra13", &TRmspbRecord::Extra13, P},
      {"Extra14", &TRmspbRecord::Extra14, P}, {"Extra15", &TRmspbRecord::Extra15, P},
      {"SXZYTC", &TRmspbRecord::SXZYTC, P},   {"GZJL", &TRmspbRecord::GZJL, P},
      {"JCQK", &TRmspbRecord::JCQK, P},       {"NDKH", &TRmspbRecord::NDKH, P},
      {"XRZW", &TRmspbRecord::XRZW, P},       {"NRZW", &TRmspbRecord::NRZW, P},
      {"NMZW", &TRmspbRecord::NMZW, P},       {"Extra28", &TRmspbRecord::Extra28, P},
      {"Extra29", &TRmspbRecord::Extra29, P}, {"Extra30", &TRmspbRecord::Extra30, P},
  }};
  return fields;
}

const std::array<FamilyField, 5>& FamilyFields() {
  static const std::array<FamilyField, 5> fields = {{
      {"CYXM", &TRmspbRecord::CYXM},
      {"CYCW", &TRmspbRecord::CYCW},
      {"CYCSNY", &TRmspbRecord::CYCSNY},
      {"CYZZMM", &TRmspbRecord::CYZZMM},
      {"CYGZDW", &TRmspbRecord::CYGZDW},
  }};
  return fields;
}

bool TRmspbRecord::operator==(const TRmspbRecord& o) const {
  for (const auto& f : ScalarFields()) {
    if (this->*(f.member) != o.*(f.member)) return false;
  }
  for (const auto& f : FamilyFields()) {
    if (this->*(f.member) != o.*(f.member)) return false;
  }
  return true;
}

TRmspbRecord NewRecordDefaults() {
  TRmspbRecord r;
  r.XB = Gbk("男");
  r.MZ = Gbk("汉族");
  return r;
}

}  // namespace rp
