#pragma once
// What the objects the fill writes show of a person's form: how to name such an object to the
// user, and which record field is edited to change it.

#include <string>

#include "core/rmspb_record.h"

namespace report {

struct FilledObjectSource {
  // UTF-8. The caption of the record field the object shows, from the record's field table
  // ("姓名", "家庭成员第3行的工作单位及职务"); for an object that shows several fields or a value
  // that is no record field, the caption the form prints beside it ("全日制教育的毕业院校系及专业",
  // "任免理由"); for an object the fill does not write, its name.
  std::string Caption;
  // The record field whose editor changes the object, named as ForEachRecordText names it
  // ("QRZXX", "CYGZDW[3]"); for an object of several fields the first of those it shows. Empty
  // for an object that shows no record field (the appointment matters, unknown names).
  std::string Field;
};

// The source of the object `objectName` (as FilledObjectNames names it) filled from `record`.
// Which of the fields of a shared cell it shows (the education cells join two) is read from
// `record` as the education filler reads it: an empty or repeated value is not shown.
FilledObjectSource SourceOfFilledObject(const std::string& objectName, const rp::TRmspbRecord& record);

}  // namespace report
