// The integer conversion: what it accepts, what it refuses, and the message of a refusal.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/io/gbk.h"
#include "core/integer_conversion.h"
#include "core/io/rosterpad_error.h"

namespace {

struct Accepted {
  const char* text;
  std::int32_t value;
};

TEST(IntegerConversion, AcceptsWholeIntegers) {
  const Accepted cases[] = {
      {"0", 0},
      {"42", 42},
      {"007", 7},
      {"   42", 42},
      {"+42", 42},
      {"-42", -42},
      {" -1", -1},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"0000000000000000000042", 42},
      {"$1F", 31},
      {"$ff", 255},
      {"x10", 16},
      {"X10", 16},
      {"0x10", 16},
      {"0XaB", 171},
      {"-$10", -16},
      {"  0x7FFFFFFF", 2147483647},
      {"-0x80000000", INT32_MIN},
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rp::StrToInt(c.text), c.value);
  }
}

TEST(IntegerConversion, RefusesEverythingElse) {
  const char* cases[] = {
      "",            // empty
      "   ",         // blanks only
      "42 ",         // trailing blank
      "\t42",        // leading tab is not a blank here
      "4 2",         // blank inside
      "+",           // sign without digits
      "-",           //
      "+-1",         // two signs
      "- 1",         // blank after the sign
      "1.5",         // not an integer
      "12a",         // trailing letter
      "$",           // prefix without digits
      "0x",          //
      "$1G",         // not a hex digit
      "0x-1",        // sign after the prefix
      "2147483648",  // above the signed 32-bit range
      "-2147483649", // below it
      "$80000000",   // hex above it
      "99999999999999999999999",
      "\xA3\xB1",    // a full-width digit one
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    std::int32_t value = 1234;
    EXPECT_FALSE(rp::TryStrToInt(text, value));
    EXPECT_EQ(value, 1234);
    EXPECT_THROW(rp::StrToInt(text), rp::ConversionError);
  }
}

TEST(IntegerConversion, MessageNamesTheFailedTextInUtf8) {
  const struct {
    std::string gbk;
    std::string message;
  } cases[] = {
      {"", "'' is not a valid integer value"},
      {"24 ", "'24 ' is not a valid integer value"},
      {rp::Gbk("年"), "'年' is not a valid integer value"},
      // A text too long to show is cut after 80 characters.
      {rp::Gbk(std::string(30000, 'x') + "年"), "'" + std::string(80, 'x') + "…' is not a valid integer value"},
      {rp::Gbk(std::string(79, 'x') + "年年"), "'" + std::string(79, 'x') + "年…' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    try {
      rp::StrToInt(c.gbk);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const rp::ConversionError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

}  // namespace
