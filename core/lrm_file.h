#pragma once
// The .LRM file: one line of 31 double-quoted GBK fields separated by commas, CR LF at the end,
// no escaping. Field 9 and 10 join four sub-fields with "#" and "@"; fields 20 to 24 hold twelve
// family entries, each followed by "@".

#include <string>
#include <string_view>

#include "core/io/atomic_file_writer.h"
#include "core/rmspb_record.h"

namespace rp {

// Takes the next piece of `rest` up to the first byte equal to `separator` and removes the piece
// and the separator from `rest`. Without a separator the piece is all of `rest` and `rest` becomes
// empty. The search is byte by byte, without regard to double-byte characters.
std::string CutAtSeparator(std::string& rest, char separator);
std::string_view CutAtSeparator(std::string_view& rest, char separator);

// The record that `bytes` hold, starting from a record with every field empty: fields the bytes
// lack stay empty, values after the 31st are ignored, a last value without its closing quote runs
// to the end. Never fails.
TRmspbRecord ParseLrmBytes(std::string_view bytes);

// The bytes of the file for `record`. The caller makes sure the record can be stored
// (FindLrmProblems); this function writes the values as they stand.
std::string FormatLrmBytes(const TRmspbRecord& record);

// Reads the file at `path`. Raises FileError ("无法打开文件", the file, the system's reason) when it
// cannot be read; the caller's record is then untouched.
TRmspbRecord ReadLrmFile(const std::string& path);

// Writes `record` to `path` as it stands through the atomic writer. Refuses (RosterpadError listing
// each problem, nothing written) a record that FindLrmProblems finds fault with; raises FileError
// when the file cannot be written, leaving any old file as it was.
// `rule` narrows what the write may do to a file or link already at `path`.
void WriteLrmRecord(const std::string& path, const TRmspbRecord& record, const WriteRule& rule = WriteRule());

// `path` with ".LRM" appended unless its extension already is .LRM in any letter case.
std::string WithLrmExtension(const std::string& path);

// `path` with its extension (from the last dot of the last component) replaced by ".pic".
std::string PhotoFileNameFor(const std::string& path);

}  // namespace rp
