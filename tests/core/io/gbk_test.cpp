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

TEST(Gbk, InvalidBytesDecodeToReplacementCharacter) {
  GbkDecoding d = GbkToUtf8("a\xFF" "b\x81");
  EXPECT_EQ(d.invalidSequences, 2u);
  EXPECT_EQ(d.utf8, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

}  // namespace
}  // namespace rp
