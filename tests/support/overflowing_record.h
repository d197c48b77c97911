#pragma once
// The record the overflow tests fill: texts that do not fit their cells on paper.

#include <string>

#include "core/io/gbk.h"
#include "core/rmspb_record.h"

namespace testsupport {

// `r` with a long in-service school, a long work unit of family member 1 and a resume of forty
// long lines. The school is too long for its cell even at the 6 pt the fill may step down to.
inline rp::TRmspbRecord WithOverflowingTexts(rp::TRmspbRecord r) {
  const std::string school =
      rp::Gbk("中共浙江省委党校经济管理专业在职研究生班暨浙江大学管理学院公共管理硕士及清华大学公共政策研究院联合培养项目");
  r.ZZXX = school + school + school;
  r.ZZXWXX.clear();
  r.CYGZDW[0] = rp::Gbk("杭州市第一中学高中部数学教研组教师兼任高三年级组长、学校教务处副主任、校团委书记和杭州市数学学会常务理事");
  std::string resume;
  for (int year = 1980; year < 2020; ++year) {
    resume += std::to_string(year) + ".09--" + std::to_string(year + 1) +
              rp::Gbk(".07  某某省某某市某某县某某局某某科某某股科员兼某某办公室副主任") + "\r\n";
  }
  r.GZJL = resume;
  return r;
}

}  // namespace testsupport
