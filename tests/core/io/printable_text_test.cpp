// Texts from outside shown in messages: UTF-8 kept, GBK decoded, what would act on a terminal or is
// neither UTF-8 nor GBK becomes \xNN.
#include "core/io/printable_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/io/file_reason.h"

namespace rp {
namespace {

TEST(PrintableText, KeepsUtf8DecodesGbkAndEscapesTheRest) {
  const struct {
    const char* what;
    std::string text;
    std::string shown;
  } cases[] = {
      // The broken UTF-8 below ends in \xFF, which no GBK character holds: decoded as GBK, most
      // of these bytes would be Chinese characters.
      {"plain ASCII", "/home/user/forms/a b.LRM", "/home/user/forms/a b.LRM"},
      {"Chinese and a four-byte character kept", "张三\xF0\x9F\x98\x80.LRM", "张三\xF0\x9F\x98\x80.LRM"},
      {"backslashes of a Windows path kept", "C:\\Data\\a.LRM", "C:\\Data\\a.LRM"},
      {"line break, tab, carriage return", "a\nb\tc\rd", "a\\x0Ab\\x09c\\x0Dd"},
      {"terminal escape sequence", "\x1B[31mred\x1B[0m", "\\x1B[31mred\\x1B[0m"},
      {"zero byte, bell, DEL", std::string("a\0b\x07\x7F", 5), "a\\x00b\\x07\\x7F"},
      {"C1 control (CSI) as its two bytes", "a\xC2\x9B" "2J", "a\\xC2\\x9B2J"},
      {"a right-to-left override", "abc\xE2\x80\xAEgpj.LRM", "abc\\xE2\\x80\\xAEgpj.LRM"},
      {"GBK bytes of 张三, decoded", "\xD5\xC5\xC8\xFD.LRM", "张三.LRM"},
      {"GBK with a line break: decoded, the break escaped", "\xD5\xC5\n\xC8\xFD", "张\\x0A三"},
      {"GBK cut short: neither, each bad byte escaped", "\xD5\xC5\xC8", "\\xD5\\xC5\\xC8"},
      {"UTF-8 with one stray byte: the UTF-8 kept", "张\xFF三", "张\\xFF三"},
      {"valid as UTF-8 and as GBK: read as UTF-8", "\xE5\xBC\xA0", "张"},
      {"a lone continuation byte", "a\x80z\xFF", "a\\x80z\\xFF"},
      {"overlong slash", "\xC0\xAF\xFF", "\\xC0\\xAF\\xFF"},
      {"a surrogate", "\xED\xA0\x80\xFF", "\\xED\\xA0\\x80\\xFF"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80\xFF", "\\xF4\\x90\\x80\\x80\\xFF"},
      {"a sequence cut before a byte GBK has not", "ab\xE5\xBC\xFF", "ab\\xE5\\xBC\\xFF"},
      {"a lead byte before ASCII", "\xE5" "A\xFF", "\\xE5A\\xFF"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PrintableText(c.text), c.shown);
    // What it shows is valid UTF-8 and holds no control byte.
    const std::string shown = PrintableText(c.text);
    EXPECT_TRUE(IsValidUtf8(shown));
    for (char b : shown) EXPECT_FALSE(static_cast<unsigned char>(b) < 0x20 || b == 0x7F) << shown;
  }
}

TEST(PrintableText, ValidUtf8) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("出生年月 1985.03"));
  EXPECT_FALSE(IsValidUtf8("\xB3\xF6\xC9\xFA"));  // 出生 in GBK
  EXPECT_FALSE(IsValidUtf8("\xE5\xBC"));
}

// A value repeated in a message is cut after a number of characters, with "…"; an escape counts
// as one character and is never cut in two.
TEST(PrintableText, EchoedTextIsCutWithAMark) {
  const struct {
    std::string text;
    std::size_t longest;
    std::string shown;
  } cases[] = {
      {"1968.05", 80, "1968.05"},
      {std::string(100000, '9'), 80, std::string(80, '9') + "…"},
      {std::string(80, 'x'), 80, std::string(80, 'x')},
      {"出生年月出生年月", 4, "出生年月…"},
      {"ab\ncd", 3, "ab\\x0A…"},
      {"\xB3\xF6\xC9\xFA\xC4\xEA", 2, "出生…"},  // GBK, decoded first
  };
  for (const auto& c : cases) EXPECT_EQ(EchoedText(c.text, c.longest), c.shown) << c.text.substr(0, 20);
}

// Every file error names the file as PrintableText shows it.
TEST(PrintableText, FileErrorMessagesShowTheNameEscaped) {
  EXPECT_EQ(FileErrorMessage("无法打开文件", "/tmp/a\nb\x1B.LRM", 2),
            "无法打开文件: /tmp/a\\x0Ab\\x1B.LRM: " + ErrorReason(2));
  EXPECT_EQ(FileErrorMessage("无法打开文件", "/tmp/\xB8\xC9\xB2\xBF.LRM", 2),
            "无法打开文件: /tmp/干部.LRM: " + ErrorReason(2));
}

}  // namespace
}  // namespace rp
