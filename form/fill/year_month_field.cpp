#include "form/fill/year_month_field.h"

#include "core/formatting.h"

namespace report {

std::string YearMonthFieldError::Hint() const { return caption_ + "：应填写为 年.月，例如 1985.03"; }

std::string FormatYearMonthField(const std::string& text, const std::string& caption) {
  try {
    return FormatYearMonth(text);
  } catch (const rp::ConversionError& e) {
    throw YearMonthFieldError(e.what(), caption);
  }
}

}  // namespace report
