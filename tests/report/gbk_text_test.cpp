// The Qt side of GBK (report/model/gbk_text.h): one rule for every QString that meets GBK bytes,
// as a table of texts and what each direction makes of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/gbk.h"
#include "report/model/gbk_text.h"
#include "report/model/local_path.h"

namespace report {
namespace {

// A QString with the lone surrogates `units` between "a" and "b".
QString WithLoneUnits(std::initializer_list<char16_t> units) {
  QString text = QStringLiteral("a");
  for (char16_t u : units) text += QChar(u);
  return text + QStringLiteral("b");
}

TEST(GbkTextTest, EncodingListsWhatGbkCannotHoldAndTheLenientFormWritesAQuestionMark) {
  const struct {
    const char* what;
    QString text;
    std::string gbk;                   // EncodeGbk(...).gbk
    std::vector<std::string> listed;   // EncodeGbk(...).unencodable[...].character
    std::vector<std::size_t> offsets;  // and their offsets in text.toUtf8()
    std::string lenient;               // GbkOrQuestionMarks
  } cases[] = {
      {"Chinese and ASCII", QStringLiteral("张三 A1"), "\xD5\xC5\xC8\xFD A1", {}, {}, "\xD5\xC5\xC8\xFD A1"},
      {"empty", QString(), "", {}, {}, ""},
      {"a character outside GBK",
       QStringLiteral("张\U0001F600三"),
       "\xD5\xC5\xC8\xFD",
       {"\xF0\x9F\x98\x80"},
       {3},
       "\xD5\xC5?\xC8\xFD"},
      {"U+FFFD of a decoded invalid byte", QStringLiteral("x\uFFFD"), "x", {"\xEF\xBF\xBD"}, {1}, "x?"},
      {"a file name's byte kept as U+DC81 (LocalPath)", WithLoneUnits({0xDC81}), "ab", {"\\x81"}, {1}, "a?b"},
      {"two escaped bytes", WithLoneUnits({0xDCB0, 0xDCA1}), "ab", {"\\xB0", "\\xA1"}, {1, 2}, "a??b"},
      {"a lone high surrogate", WithLoneUnits({0xD800}), "ab", {"\\uD800"}, {1}, "a?b"},
      {"a surrogate pair is one character", QStringLiteral("a\U00020000b"), "ab", {"\xF0\xA0\x80\x80"}, {1}, "a?b"},
  };
  for (const auto& c : cases) {
    const rp::GbkEncoding encoded = EncodeGbk(c.text);
    EXPECT_EQ(encoded.gbk, c.gbk) << c.what;
    std::vector<std::string> listed;
    std::vector<std::size_t> offsets;
    for (const rp::UnencodableChar& bad : encoded.unencodable) {
      listed.push_back(bad.character);
      offsets.push_back(bad.utf8Offset);
    }
    EXPECT_EQ(listed, c.listed) << c.what;
    EXPECT_EQ(offsets, c.offsets) << c.what;
    EXPECT_EQ(GbkOrQuestionMarks(c.text), c.lenient) << c.what;
  }
}

TEST(GbkTextTest, DecodingShowsEachInvalidSequenceAsOneReplacementCharacter) {
  const struct {
    const char* what;
    std::string gbk;
    QString text;
  } cases[] = {
      {"Chinese and ASCII", "\xD5\xC5\xC8\xFD A1", QStringLiteral("张三 A1")},
      {"a lead byte at the end", "a\x81", QStringLiteral("a\uFFFD")},
      {"a byte no GBK text has",
       "a\xFF"
       "b",
       QStringLiteral("a\uFFFDb")},
      {"a lead byte before a line feed", "\x81\n", QStringLiteral("\uFFFD\n")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FromGbk(c.gbk), c.text) << c.what;
    EXPECT_EQ(FromGbk(QByteArray::fromStdString(c.gbk)), c.text) << c.what;
  }
}

TEST(GbkTextTest, ValidGbkMakesTheRoundTripAndAFileNamesByteNeverBecomesGbk) {
  // Every double-byte code of the first GBK rows and a few single bytes come back as they were.
  std::string gbk = "Az09 ~";
  for (int lead = 0xB0; lead <= 0xB2; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) gbk += {static_cast<char>(lead), static_cast<char>(trail)};
  }
  const rp::GbkEncoding back = EncodeGbk(FromGbk(gbk));
  EXPECT_TRUE(back.ok());
  EXPECT_EQ(back.gbk, gbk);
  // A GBK file name read as a path keeps its bytes as U+DC80..U+DCFF: those are not text, and the
  // adapter refuses to make GBK of them (which would put a lone lead byte into a record).
  const QString name = FromLocalPath("\xD5\xC5.LRM");
  ASSERT_EQ(name, QString(QChar(char16_t(0xDCD5))) + QChar(char16_t(0xDCC5)) + QStringLiteral(".LRM"));
  EXPECT_EQ(EncodeGbk(name).unencodable.size(), 2u);
  EXPECT_EQ(GbkOrQuestionMarks(name), "??.LRM");
}

}  // namespace
}  // namespace report
