#pragma once
// The record as a JSON object: one key per field with the record's names, in file order; the
// five family fields as arrays of exactly 12 strings.

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

#include "core/lrm_store_check.h"
#include "core/rmspb_record.h"

namespace cli {

// The JSON text (UTF-8, 2-space indent, newline at the end). Bytes that are not GBK become U+FFFD;
// the name of each field where that happened is appended to `invalidFields`.
std::string RecordToJson(const rp::TRmspbRecord& record, std::vector<std::string>& invalidFields);

// The record of a JSON object. Missing keys are empty; a family array shorter than 12 is padded.
// Raises RosterpadError naming `source` and the fault for text that is not such an object (not
// JSON, unknown key, a value that is not a string, more than 12 family entries), and for what the
// JSON reader would take silently changed: a key given twice in one object (naming the key) and a
// \u escape of half a surrogate pair (naming the field), each with its line. Characters GBK
// cannot hold are left out and listed in `problems`.
rp::TRmspbRecord RecordFromJson(const QByteArray& json, const QString& source,
                                std::vector<rp::StoreProblem>& problems);

}  // namespace cli
