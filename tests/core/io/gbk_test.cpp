// GBK <-> UTF-8 at the program's edges: nothing dropped silently.
#include "core/io/gbk.h"

#include <gtest/gtest.h>

namespace rp {
namespace {

TEST(Gbk, RoundTripsChineseAndAscii) {
  const std::string text = "干部任免审批表 ABC 123\r\n＂＃＠";
  GbkEncoding e = Utf8ToGbk(text);
  ASSERT_TRUE(e.ok());
  EXPECT_EQ(e.gbk.substr(0, 4), "\xB8\xC9\xB2\xBF");  // 干部
  GbkDecoding d = GbkToUtf8(e.gbk);
  EXPECT_TRUE(d.ok());
  EXPECT_EQ(d.utf8, text);
}

TEST(Gbk, ReportsEveryCharacterItCannotHold) {
  GbkEncoding e = Utf8ToGbk("a😀b\xFF" "c한");
  EXPECT_EQ(e.gbk, "abc");
  ASSERT_EQ(e.unencodable.size(), 3u);
  EXPECT_EQ(e.unencodable[0].character, "😀");
  EXPECT_EQ(e.unencodable[0].utf8Offset, 1u);
  EXPECT_EQ(e.unencodable[1].character, "\\xFF");
  EXPECT_EQ(e.unencodable[2].character, "한");
  EXPECT_EQ(Gbk("a😀b"), "a?b");
}

// Codes where code page 936 and glibc's GBK might differ: each converts (or is refused) alike in
// both directions on every build.
TEST(Gbk, CharactersAtTheEdgesOfGbkRoundTrip) {
  const struct {
    const char* utf8;
    const char* gbk;
  } cases[] = {
      {"中文", "\xD6\xD0\xCE\xC4"},
      {"６", "\xA3\xB6"},      // full-width digit
      {"€", "\x80"},            // the one single byte above 0x7F
      {"·", "\xA1\xA4"},       // U+00B7
      {"—", "\xA1\xAA"},       // U+2014
      {"―", "\xA8\x44"},       // U+2015
      {"丂", "\x81\x40"},      // the first double-byte code
      {"\x7F", "\x7F"},
  };
  for (const auto& c : cases) {
    GbkEncoding e = Utf8ToGbk(c.utf8);
    EXPECT_TRUE(e.ok()) << c.utf8;
    EXPECT_EQ(e.gbk, c.gbk) << c.utf8;
    GbkDecoding d = GbkToUtf8(c.gbk);
    EXPECT_TRUE(d.ok()) << c.utf8;
    EXPECT_EQ(d.utf8, c.utf8);
  }
}

// Code page 936 gives these codes (user-defined areas, codes GBK left empty) characters of the
// Private Use Area; GBK has neither the codes nor those characters.
TEST(Gbk, PrivateUseCharactersAndTheirCodesAreRefused) {
  const struct {
    const char* gbk;
    const char* privateUse;
  } cases[] = {
      {"\xA8\xBF", "\uE7C8"}, {"\xA6\xD9", "\uE78D"}, {"\xFE\x50", "\uE815"},
      {"\xAA\xA1", "\uE000"}, {"\xA2\xAB", "\uE766"}, {"\xD7\xFA", "\uE810"},
      {"\xFE\xFE", "\uE4C5"},
  };
  for (const auto& c : cases) {
    const std::string gbk = std::string("a") + c.gbk + "b";
    GbkDecoding d = GbkToUtf8(gbk);
    EXPECT_FALSE(d.ok()) << testing::PrintToString(gbk);
    EXPECT_EQ(d.utf8.substr(0, 4), "a\xEF\xBF\xBD") << testing::PrintToString(gbk);
    GbkEncoding e = Utf8ToGbk(std::string("a") + c.privateUse + "b");
    EXPECT_EQ(e.gbk, "ab");
    ASSERT_EQ(e.unencodable.size(), 1u);
    EXPECT_EQ(e.unencodable[0].character, c.privateUse);
    EXPECT_EQ(e.unencodable[0].utf8Offset, 1u);
  }
}

TEST(Gbk, InvalidBytesDecodeToReplacementCharacter) {
  GbkDecoding d = GbkToUtf8("a\xFF" "b\x81");
  EXPECT_EQ(d.invalidSequences, 2u);
  EXPECT_EQ(d.utf8, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

}  // namespace
}  // namespace rp
