/*
 * Reads and writes a record file: one line of 31 double-quoted fields separated by commas and
 * ended by CR LF. Two fields pack four subfields with '#', '@', '#' between them. Five family
 * fields pack their column's entries, each followed by '@'. ParseLrmBytes fills fields by their
 * order in the line, and FormatLrmBytes writes them back in the same order. WriteLrmRecord checks
 * the record before an atomic, synced write.
 */
#include "core/lrm_file.h"

#include "core/io/atomic_file_writer.h"
#include "core/io/file_bytes.h"
#include "core/lrm_store_check.h"
#include "core/io/rosterpad_error.h"

namespace rp {

namespace {

// Matches cases 0 to 30 of AssignField; the parser stops after this many fields.
constexpr int kFieldCount = 31;

// "x#y" gives a = "x" and b = "y", with c and d empty. d takes all that remains, separators
// included.
void AssignSubFields(std::string_view value, std::string& a, std::string& b, std::string& c,
                     std::string& d) {
  a.assign(CutAtSeparator(value, '#'));
  b.assign(CutAtSeparator(value, '@'));
  c.assign(CutAtSeparator(value, '#'));
  d.assign(value);
}

// "p@q@" fills the first two entries and leaves the rest empty. Pieces beyond the column's size
// are dropped.
void AssignFamily(std::string_view value, FamilyColumn& column) {
  for (auto& entry : column) entry.assign(CutAtSeparator(value, '@'));
}

void AssignField(TRmspbRecord& r, int field, std::string_view value) {
  switch (field) {
    case 0: r.Name.assign(value); break;
    case 1: r.XB.assign(value); break;
    case 2: r.Csny.assign(value); break;
    case 3: r.MZ.assign(value); break;
    case 4: r.JG.assign(value); break;
    case 5: r.RDSJ.assign(value); break;
    case 6: r.JKZK.assign(value); break;
    case 7: r.CSD.assign(value); break;
    case 8: r.GZSJ.assign(value); break;
    case 9: AssignSubFields(value, r.QRZXL, r.QRZXW, r.ZZXL, r.ZZXW); break;
    case 10: AssignSubFields(value, r.QRZXX, r.QRZXWXX, r.ZZXX, r.ZZXWXX); break;
    case 11: r.ZYZW.assign(value); break;
    case 12: r.Extra12.assign(value); break;
    case 13: r.Extra13.assign(value); break;
    case 14: r.Extra14.assign(value); break;
    case 15: r.Extra15.assign(value); break;
    case 16: r.SXZYTC.assign(value); break;
    case 17: r.GZJL.assign(value); break;
    case 18: r.JCQK.assign(value); break;
    case 19: r.NDKH.assign(value); break;
    case 20: AssignFamily(value, r.CYCW); break;
    case 21: AssignFamily(value, r.CYXM); break;
    case 22: AssignFamily(value, r.CYCSNY); break;
    case 23: AssignFamily(value, r.CYZZMM); break;
    case 24: AssignFamily(value, r.CYGZDW); break;
    case 25: r.XRZW.assign(value); break;
    case 26: r.NRZW.assign(value); break;
    case 27: r.NMZW.assign(value); break;
    case 28: r.Extra28.assign(value); break;
    case 29: r.Extra29.assign(value); break;
    case 30: r.Extra30.assign(value); break;
    default: break;
  }
}

// Writes "value" with a trailing comma; FormatLrmBytes turns the last comma into the line end.
void AppendQuoted(std::string& out, const std::string& value) {
  out += '"';
  out += value;
  out += "\",";
}

void AppendSubFields(std::string& out, const std::string& a, const std::string& b,
                     const std::string& c, const std::string& d) {
  out += '"';
  out += a;
  out += '#';
  out += b;
  out += '@';
  out += c;
  out += '#';
  out += d;
  out += "\",";
}

// The last entry is also followed by '@', matching what AssignFamily reads back.
void AppendFamily(std::string& out, const FamilyColumn& column) {
  out += '"';
  for (const auto& entry : column) {
    out += entry;
    out += '@';
  }
  out += "\",";
}

// Position of the extension's dot in `path`, or npos when the last component has none.
size_t ExtensionDot(const std::string& path) {
  auto slash = path.rfind('/');
  auto dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return std::string::npos;
  }
  return dot;
}

}  // namespace

// "a@b" returns "a" and leaves "b". Without the separator, all of `rest` is returned and `rest`
// becomes empty.
std::string_view CutAtSeparator(std::string_view& rest, char separator) {
  auto pos = rest.find(separator);
  if (pos == std::string_view::npos) {
    std::string_view piece = rest;
    rest = std::string_view();
    return piece;
  }
  std::string_view piece = rest.substr(0, pos);
  rest.remove_prefix(pos + 1);
  return piece;
}

std::string CutAtSeparator(std::string& rest, char separator) {
  std::string_view view(rest);
  std::string piece(CutAtSeparator(view, separator));
  // Erases exactly the bytes the view consumed, piece and separator.
  rest.erase(0, rest.size() - view.size());
  return piece;
}

// Everything between a closing quote and the next opening quote is skipped, such as commas and CR
// LF. For "A","B" CR LF, field 0 is "A" and field 1 is "B". An unclosed quote takes the rest of
// the bytes. Fields the bytes lack stay empty.
TRmspbRecord ParseLrmBytes(std::string_view bytes) {
  TRmspbRecord record;
  int field = 0;
  size_t i = 0;
  while (i < bytes.size() && field < kFieldCount) {
    if (bytes[i] != '"') {
      ++i;
      continue;
    }
    size_t start = i + 1;
    size_t end = bytes.find('"', start);
    if (end == std::string_view::npos) end = bytes.size();
    AssignField(record, field++, bytes.substr(start, end - start));
    i = end + 1;
  }
  return record;
}

std::string FormatLrmBytes(const TRmspbRecord& r) {
  std::string out;
  // Reserves the sum of the record's texts plus a fixed extra, so the appends rarely reallocate.
  size_t size = 200;
  ForEachRecordText(r, [&](const std::string&, const std::string& v, FieldStorage) { size += v.size(); });
  out.reserve(size);
  for (const std::string* v : {&r.Name, &r.XB, &r.Csny, &r.MZ, &r.JG, &r.RDSJ, &r.JKZK, &r.CSD, &r.GZSJ}) {
    AppendQuoted(out, *v);
  }
  AppendSubFields(out, r.QRZXL, r.QRZXW, r.ZZXL, r.ZZXW);
  AppendSubFields(out, r.QRZXX, r.QRZXWXX, r.ZZXX, r.ZZXWXX);
  for (const std::string* v : {&r.ZYZW, &r.Extra12, &r.Extra13, &r.Extra14, &r.Extra15, &r.SXZYTC,
                               &r.GZJL, &r.JCQK, &r.NDKH}) {
    AppendQuoted(out, *v);
  }
  for (const FamilyColumn* c : {&r.CYCW, &r.CYXM, &r.CYCSNY, &r.CYZZMM, &r.CYGZDW}) {
    AppendFamily(out, *c);
  }
  for (const std::string* v : {&r.XRZW, &r.NRZW, &r.NMZW, &r.Extra28, &r.Extra29, &r.Extra30}) {
    AppendQuoted(out, *v);
  }
  // `out` is never empty here, since all 31 fields end in a comma.
  out.back() = '\r';  // the last field has no comma after it
  out += '\n';
  return out;
}

TRmspbRecord ReadLrmFile(const std::string& path) { return ParseLrmBytes(ReadFileBytes(path, kFormFileLimit)); }

// The record is checked before any write, so a record with problems leaves the file on disk
// untouched.
void WriteLrmRecord(const std::string& path, const TRmspbRecord& record, const WriteRule& rule) {
  auto problems = FindLrmProblems(record);
  if (!problems.empty()) {
    throw RosterpadError("无法保存文件 " + path + "：\n" + DescribeProblems(problems));
  }
  WriteFileAtomically(path, FormatLrmBytes(record), Durability::Synced, rule);
}

// The extension is compared with ASCII letters upper-cased. "a.lrm" is returned as is, "a.txt"
// becomes "a.txt.LRM" and "a" becomes "a.LRM".
std::string WithLrmExtension(const std::string& path) {
  size_t dot = ExtensionDot(path);
  if (dot != std::string::npos) {
    std::string ext = path.substr(dot);
    for (char& c : ext) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (ext == ".LRM") return path;
  }
  return path + ".LRM";
}

// "dir/x.LRM" becomes "dir/x.pic", and "dir.v/x" becomes "dir.v/x.pic".
std::string PhotoFileNameFor(const std::string& path) {
  size_t dot = ExtensionDot(path);
  return (dot == std::string::npos ? path : path.substr(0, dot)) + ".pic";
}

}  // namespace rp
