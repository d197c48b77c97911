// The .LRM byte layout, the reader's tolerance, and the name rules.
#include "core/lrm_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

#include "core/io/atomic_file_writer.h"
#include "core/io/file_bytes.h"
#include "core/io/gbk.h"
#include "core/io/rosterpad_error.h"
#include "support/scratch_dir.h"

namespace rp {
namespace {

// Tests the .LRM writer and reader against one fixed line, round trips, the reader's tolerance of
// loose input, cutting at separators, file naming and the refusing atomic write. kNewRecordLine is
// the exact output for NewRecordDefaults(): 31 quoted values joined by commas and ended by CRLF.
// In it the two education values hold '#' and '@' between empty sub-values, and each of the five
// family values holds twelve '@', one after each empty entry. Most tests format and parse in
// memory; the few that touch disk get paths from TempPath.
const std::string kNewRecordLine =
    "\"\",\"\xC4\xD0\",\"\",\"\xBA\xBA\xD7\xE5\",\"\",\"\",\"\",\"\",\"\",\"#@#\",\"#@#\",\"\",\"\",\"\","
    "\"\",\"\",\"\",\"\",\"\",\"\",\"@@@@@@@@@@@@\",\"@@@@@@@@@@@@\",\"@@@@@@@@@@@@\","
    "\"@@@@@@@@@@@@\",\"@@@@@@@@@@@@\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";

// Every field different, so a field landing in the wrong place shows.
TRmspbRecord FullRecord() {
  // Every text field gets a GBK prefix, its own name and a running number, so no two values are
  // equal and a value read into the wrong field fails the comparison.
  TRmspbRecord r;
  int n = 0;
  ForEachRecordText(r, [&](const std::string& name, std::string& value, FieldStorage) {
    value = Gbk("值") + name + std::to_string(n++);
  });
  // GZJL is then given CRLF line breaks inside one value, which the round trip must keep.
  r.GZJL = Gbk("1990.09--1994.07 北京大学\r\n1994.07--2000.01 某局科员\r\n2000.01-- 某局副处长");
  return r;
}

std::string TempPath(const std::string& name) {
  // The counter prefix makes every path of a run distinct, and the static scratch folder is made
  // only on the first call.
  static int counter = 0;
  static const std::string dir = testsupport::ScratchDir("rosterpad-lrm-test");
  return dir + "/" + std::to_string(counter++) + name;
}

TEST(LrmFormat, NewRecordIsTheWorkedExample) {
  EXPECT_EQ(FormatLrmBytes(NewRecordDefaults()), kNewRecordLine);
  EXPECT_EQ(kNewRecordLine.size(), 166u);
  // Reading the line back must give the defaults again, so writer and reader agree on every field.
  EXPECT_EQ(ParseLrmBytes(kNewRecordLine), NewRecordDefaults());
}

TEST(LrmFormat, SubFieldsAndFamilyEntries) {
  TRmspbRecord r;
  r.QRZXL = Gbk("大学");
  r.ZZXL = Gbk("研究生");
  r.CYCW[0] = Gbk("妻子");
  r.CYCW[1] = Gbk("儿子");
  std::string bytes = FormatLrmBytes(r);
  // Education sub-values are written as first#second@third#fourth; here the second and fourth are
  // empty.
  EXPECT_NE(bytes.find("\"" + Gbk("大学") + "#@" + Gbk("研究生") + "#\","), std::string::npos);
  // Each family entry is followed by '@'. Two filled entries are followed by eleven more '@': one
  // for the second entry and ten for the empty entries.
  EXPECT_NE(bytes.find("\"" + Gbk("妻子") + "@" + Gbk("儿子") + std::string(11, '@') + "\","),
            std::string::npos);
}

TEST(LrmFormat, FullRecordRoundTripsWithLineBreaks) {
  TRmspbRecord r = FullRecord();
  std::string bytes = FormatLrmBytes(r);
  // The line break inside GZJL stays as a raw CRLF in the bytes, and the record ends with one more
  // CRLF.
  EXPECT_NE(bytes.find("\r\n1994.07"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_EQ(ParseLrmBytes(bytes), r);
}

TEST(LrmFormat, FamilyColumnsAreWrittenRelationsFirst) {
  TRmspbRecord r;
  r.CYCW[0] = "rel";
  r.CYXM[0] = "name";
  std::string bytes = FormatLrmBytes(r);
  EXPECT_LT(bytes.find("rel@"), bytes.find("name@"));
}

// One reader case: a label for SCOPED_TRACE, the input bytes and a check. The check is a plain
// function pointer, so only lambdas without captures fit.
struct ReadCase {
  const char* what;
  std::string bytes;
  void (*check)(const TRmspbRecord&);
};

TEST(LrmReader, ToleratesWhatLiesBetweenAndAfterValues) {
  const ReadCase cases[] = {
      {"adjacent values", "\"a\"\"b\"", [](const TRmspbRecord& r) {
         EXPECT_EQ(r.Name, "a");
         EXPECT_EQ(r.XB, "b");
       }},
      {"commas, blanks, line breaks between", "\"a\" , \r\n \"b\"", [](const TRmspbRecord& r) {
         EXPECT_EQ(r.Name, "a");
         EXPECT_EQ(r.XB, "b");
       }},
      {"last value without closing quote", "\"a\",\"open to the end\r\n", [](const TRmspbRecord& r) {
         // An unclosed last value runs to the end of the input and keeps the CRLF as part of the
         // value.
         EXPECT_EQ(r.XB, "open to the end\r\n");
       }},
      {"family field of two entries without final at", std::string(20 * 2, '"') + "\"x@y\"",
       [](const TRmspbRecord& r) {
         // Forty quote characters are twenty empty adjacent values, so x@y lands in the family
         // relations value. A missing final '@' still yields two entries.
         EXPECT_EQ(r.CYCW[0], "x");
         EXPECT_EQ(r.CYCW[1], "y");
         for (int k = 2; k < 12; ++k) EXPECT_EQ(r.CYCW[k], "");
       }},
      {"fourteen family entries keep twelve", std::string(20 * 2, '"') + "\"1@2@3@4@5@6@7@8@9@10@11@12@13@14@\"",
       [](const TRmspbRecord& r) {
         // Entries past the twelfth are dropped, not carried into the next family column.
         EXPECT_EQ(r.CYCW[11], "12");
         EXPECT_EQ(r.CYXM[0], "");
       }},
      {"field 9 without separators", std::string(9 * 2, '"') + "\"only\"", [](const TRmspbRecord& r) {
         // After nine empty values, a value without '#' or '@' fills only the first education
         // sub-field.
         EXPECT_EQ(r.QRZXL, "only");
         EXPECT_EQ(r.QRZXW, "");
         EXPECT_EQ(r.ZZXL, "");
         EXPECT_EQ(r.ZZXW, "");
       }},
      {"field 10 with one separator", std::string(10 * 2, '"') + "\"a#b\"", [](const TRmspbRecord& r) {
         EXPECT_EQ(r.QRZXX, "a");
         EXPECT_EQ(r.QRZXWXX, "b");
         EXPECT_EQ(r.ZZXX, "");
       }},
      {"values after the 31st ignored", kNewRecordLine.substr(0, 164) + ",\"32nd\"\r\n",
       [](const TRmspbRecord& r) { EXPECT_EQ(r, NewRecordDefaults()); }},
      {"empty file", "", [](const TRmspbRecord& r) { EXPECT_EQ(r, TRmspbRecord()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.check(ParseLrmBytes(c.bytes));
  }
}

TEST(LrmReader, FileWithoutFinalLineBreakReadsTheSame) {
  // 164 bytes is the 166-byte line without its final CRLF.
  EXPECT_EQ(ParseLrmBytes(kNewRecordLine.substr(0, 164)), NewRecordDefaults());
}

TEST(LrmReader, ShortFileLeavesNothingOfThePreviousRecord) {
  // Opening starts from an empty record: fields the file lacks are empty, not left over.
  std::string path = TempPath("short.LRM");
  WriteFileAtomically(path, "\"Zhang\",\"m\"\r\n");
  TRmspbRecord record = FullRecord();
  record = ReadLrmFile(path);
  EXPECT_EQ(record.Name, "Zhang");
  EXPECT_EQ(record.XB, "m");
  // FullRecord filled GZJL, the last family entry and Extra30, and all of them must come back
  // empty.
  EXPECT_EQ(record.GZJL, "");
  EXPECT_EQ(record.CYGZDW[11], "");
  EXPECT_EQ(record.Extra30, "");
}

TEST(LrmReader, UnreadableFileRaisesNamingTheFile) {
  // A missing file and a directory both fail to open, and each error message must contain the
  // path.
  for (std::string path : {TempPath("missing.LRM"), std::string("/tmp")}) {
    try {
      ReadLrmFile(path);
      FAIL() << "no error for " << path;
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("无法打开文件"), std::string::npos);
    }
  }
}

TEST(CutAtSeparator, Cases) {
  struct Case {
    std::string rest;
    std::string piece, left;
  } cases[] = {
      {"@abc", "", "abc"},
      {"ab@cd@", "ab", "cd@"},
      {"abc", "abc", ""},
      {"", "", ""},
  };
  // A leading separator gives an empty piece. Only the first separator is cut. No separator takes
  // everything, and empty input stays empty.
  for (auto& c : cases) {
    std::string rest = c.rest;
    EXPECT_EQ(CutAtSeparator(rest, '@'), c.piece) << c.rest;
    EXPECT_EQ(rest, c.left) << c.rest;
  }
  // Byte by byte: the second byte of a double-byte character counts.
  std::string rest = "\x81\x40tail";
  // The scan goes byte by byte, so the 0x40 trail byte after lead byte 0x81 is taken as '@', and
  // the lead byte is returned alone.
  EXPECT_EQ(CutAtSeparator(rest, '@'), "\x81");
  EXPECT_EQ(rest, "tail");
}

TEST(LrmNames, ExtensionAndPhotoName) {
  struct Case {
    const char* chosen;
    const char* file;
    const char* photo;
  } cases[] = {
      {"/d/zhang.txt", "/d/zhang.txt.LRM", "/d/zhang.txt.pic"},
      {"/d/zhang.Lrm", "/d/zhang.Lrm", "/d/zhang.pic"},
      {"/d/zhang.LRM", "/d/zhang.LRM", "/d/zhang.pic"},
      {"/d/zhang", "/d/zhang.LRM", "/d/zhang.pic"},
      {"/d.x/zhang", "/d.x/zhang.LRM", "/d.x/zhang.pic"},
  };
  // A name ending in .LRM in any letter case keeps it; otherwise .LRM is appended. The photo name
  // swaps that extension for .pic, so a .txt name keeps .txt before .pic. A dot in a folder name
  // is not taken as an extension.
  for (const auto& c : cases) {
    std::string file = WithLrmExtension(c.chosen);
    EXPECT_EQ(file, c.file);
    EXPECT_EQ(PhotoFileNameFor(file), c.photo);
  }
}

TEST(LrmWrite, WritesAtomicallyAndRefusesWhatCannotBeStored) {
  std::string path = TempPath("w.LRM");
  WriteLrmRecord(path, NewRecordDefaults());
  EXPECT_EQ(ReadFileBytes(path), kNewRecordLine);

  TRmspbRecord bad = NewRecordDefaults();
  bad.Name = "a\"b";
  EXPECT_THROW(WriteLrmRecord(path, bad), RosterpadError);
  // The refused write leaves the earlier file as it was.
  EXPECT_EQ(ReadFileBytes(path), kNewRecordLine);
}

}  // namespace
}  // namespace rp
