#pragma once
// What the .LRM format cannot hold. The format has no escape: a '"' in any value, a '#' or '@'
// in an education sub-field, or an '@' in a family entry is read back into the wrong fields; so is
// a double-byte character whose second byte is '@' in those separated fields; and a character
// outside GBK cannot be stored at all. Every writer of .LRM files runs this one check.

#include <string>
#include <vector>

#include "core/rmspb_record.h"

namespace rp {

struct StoreProblem {
  std::string field;        // record field name, family entries as "CYXM[3]"
  std::string character;    // the character, UTF-8
  bool cleanable = false;   // true for ASCII '"', '#', '@', which have full-width stand-ins
  std::string replacement;  // the stand-in (UTF-8) when cleanable

  // One line for the user, in Chinese, naming the field by its caption on the form ("现任职务")
  // and the character; `withFieldCode` adds the field's name in the record ("现任职务（XRZW）"),
  // for the command line, whose records name their fields so.
  std::string Describe(bool withFieldCode = false) const;
};

// Every problem of a GBK record, in declared field order.
std::vector<StoreProblem> FindLrmProblems(const TRmspbRecord& record);

// Replaces each ASCII '"', '#', '@' that the file cannot hold by '＂', '＃', '＠' and returns the
// replacements made. What cannot be cleaned is left as it is (FindLrmProblems still lists it).
std::vector<StoreProblem> CleanLrmProblems(TRmspbRecord& record);

// Encodes one UTF-8 value for `field` to GBK; each character GBK cannot hold is left out of the
// result and added to `problems` (not cleanable).
std::string EncodeFieldText(const std::string& field, const std::string& utf8,
                            std::vector<StoreProblem>& problems);

// The problems, one Describe() line each.
std::string DescribeProblems(const std::vector<StoreProblem>& problems);

}  // namespace rp
