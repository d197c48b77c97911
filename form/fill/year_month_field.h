#pragma once
// A year-month field of the form formatted for the printed form. When it does not convert, the
// error says which field it was and how it is written, for the windows to tell the clerk.

#include <string>

#include "core/io/rosterpad_error.h"

namespace report {

// The conversion error of a year-month field: what() is the conversion's own message (as the
// command line reports it); Hint() the line the windows add below it.
class YearMonthFieldError : public rp::ConversionError {
 public:
  YearMonthFieldError(const std::string& message, const std::string& caption)
      : rp::ConversionError(message), caption_(caption) {}
  const std::string& Caption() const { return caption_; }
  // "出生年月：应填写为 年.月，例如 1985.03" (UTF-8).
  std::string Hint() const;

 private:
  std::string caption_;
};

// FormatYearMonth of the GBK `text` of the field captioned `caption` (UTF-8, e.g. "出生年月");
// a conversion error is raised as YearMonthFieldError.
std::string FormatYearMonthField(const std::string& text, const std::string& caption);

}  // namespace report
