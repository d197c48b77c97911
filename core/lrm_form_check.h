#pragma once
// Whether a file is a form: the one decision behind the command line's refusal of what is not a
// form (fill, render, batch, roster) and the warning the editor gives before it shows one. The
// reader itself (ParseLrmBytes) takes any bytes; this check says what they are.

#include <string>
#include <string_view>
#include <vector>

#include "core/io/rosterpad_error.h"
#include "core/rmspb_record.h"

namespace rp {

// The fields a form's file holds (fields 9 and 10 and the five family fields count once each).
constexpr int kLrmFileFields = 31;

enum class LrmFileKind {
  Form,      // at least 31 quoted fields, separated by commas (blanks around them allowed)
  Damaged,   // begins as a form, but has fewer fields, a field without its closing quote, or
             // something else than a comma between two fields (a truncated file, a value that
             // held a '"'): what can be read is still read, but not all of the form is there
  NotAForm,  // empty, marked as UTF-8, or not starting with a quoted field (binary: a zero byte; no
             // quoted field at all; other text first): a photo, a text file or another program's
             // file renamed.
  Utf8Text,  // shaped as a form (or a damaged one), but its text is UTF-8: every byte is valid
             // UTF-8, Chinese characters among them, and read as GBK the fields would be other
             // characters (bytes that are not GBK, or characters outside the common set GB2312
             // that real text hardly uses). Printed as it stands it would show garbled text.
};
// Every record FindLrmProblems accepts is written as a Form, unless its texts are UTF-8 (Utf8Text).

struct LrmFormCheck {
  LrmFileKind kind = LrmFileKind::Form;
  std::string reason;  // UTF-8, why the file is not a Form ("文件是空的"); empty for a Form. For
                       // Utf8Text, the first field that is not ASCII as UTF-8 and as GBK read it.
  int fieldCount = 0;  // the quoted fields found, a last one without its closing quote included
  // Fields whose bytes are not GBK, named as ForEachRecordText names them ("Name", "CYXM[3]"), in
  // declared order. Such a form is still a Form: stored forms may hold such bytes.
  std::vector<std::string> nonGbkFields;
  // True when some field is not GBK and every byte of the file is valid UTF-8: the form was most
  // likely saved in UTF-8 by another program.
  bool looksUtf8 = false;

  bool IsForm() const { return kind == LrmFileKind::Form; }

  // The message that refuses the file at `path` (UTF-8, the path shown by PrintableText):
  // "<path> 不是任免审批表文件（<reason>）", "文件不完整，可能已损坏：<path>（<reason>）" or
  // "<path> 是 UTF-8 编码的，任免审批表文件是 GBK 编码的（<reason>）". Empty for a Form.
  std::string Refusal(const std::string& path) const;

  // One line naming every field of nonGbkFields by caption and name:
  // "<path>：栏目 姓名（Name）、出生年月（Csny） 含有不是 GBK 编码的字节", with the UTF-8 note when
  // looksUtf8; without the path and its colon when `path` is empty. Empty when every field is GBK.
  std::string NonGbkWarning(const std::string& path) const;
};

// What `bytes` (a whole .LRM file) are. Never fails.
LrmFormCheck CheckLrmBytes(std::string_view bytes);

// A file refused by ReadLrmForm; what() is LrmFormCheck::Refusal.
class NotAFormError : public RosterpadError {
 public:
  NotAFormError(const std::string& path, LrmFormCheck check)
      : RosterpadError(check.Refusal(path)), check_(std::move(check)) {}
  const LrmFormCheck& check() const { return check_; }

 private:
  LrmFormCheck check_;
};

// The record of a form saved in UTF-8 (LrmFileKind::Utf8Text), read by ParseLrmBytes, with every
// text turned into GBK: what the editor offers when such a form is opened. False when a character
// has no GBK form; each is listed in `unconvertible` as "<caption>：<character>", and the record is
// left as it was.
bool ConvertUtf8Record(TRmspbRecord& record, std::vector<std::string>& unconvertible);

// The first `lines` fields of `utf8Record` that are not empty, one line each as "<caption>：<text>"
// (UTF-8, each text cut by EchoedText): a preview of what a conversion gives.
std::string Utf8RecordPreview(const TRmspbRecord& utf8Record, std::size_t lines);

// Reads the form at `path`: FileError as ReadLrmFile when the file cannot be read (one larger than
// kFormFileLimit included), NotAFormError unless CheckLrmBytes finds a Form. `check`, when given, receives the check (for its warnings).
TRmspbRecord ReadLrmForm(const std::string& path, LrmFormCheck* check = nullptr);

}  // namespace rp
