// rosterpad-cli roster: a folder of forms made with `import`, listed in one table, read back from
// the .csv directly and from the .xlsx through LibreOffice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/test_file_system.h"

namespace {

using testsupport::MakeFifo;
using testsupport::MakeFolder;
using testsupport::MakeSymlink;
using testsupport::PathExists;
using testsupport::ReadFileBytes;
using testsupport::RunCli;
using testsupport::WriteFileBytes;

using Row = std::vector<std::string>;

// Days since 1 March of year 0 in the proleptic Gregorian calendar, and back.
long DaysFromCivil(long y, long m, long d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
}
long YearOfDays(long days) {
  long z = days, era = (z >= 0 ? z : z - 146096) / 146097;
  long doe = z - era * 146097;
  long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
  long month = mp < 10 ? mp + 3 : mp - 9;
  return yoe + era * 400 + (month <= 2);
}

// The age the form prints for a person born in month `m` of year `y` on the day `today`: the days
// from the first of that month to today, counted on from 30 December 1899, give a year; the age is
// that year minus 1900.
int FormAge(int y, int m, int todayY, int todayM, int todayD) {
  const long lived = DaysFromCivil(todayY, todayM, todayD) - DaysFromCivil(y, m, 1);
  return static_cast<int>(YearOfDays(DaysFromCivil(1899, 12, 30) + lived) - 1900);
}

struct Person {
  const char* file;  // under the folder
  const char* json;  // the record
  Row expected;      // 姓名 .. 拟免职务; "@AGE" in 出生年月 stands for the computed age
  int birthYear, birthMonth;
};

// Forms in sub-folders, with extensions in several letter cases; listed sorted by path.
const std::vector<Person>& People() {
  static const std::vector<Person> people = {
      {"a.LRM",
       R"({"Name":"张三","XB":"男","Csny":"1965.8","MZ":"汉族","JG":"河北保定","RDSJ":"1985.6","GZSJ":"198607",)"
       R"("QRZXL":"大学","ZZXL":"研究生","XRZW":"某县县长","NRZW":"某市副市长","NMZW":"某县县长"})",
       {"张三", "男", "1965.08@AGE", "汉族", "河北保定", "1985.06", "1986.07", "大学", "研究生", "某县县长",
        "某市副市长", "某县县长"},
       1965, 8},
      {"sub/B.Lrm",
       R"({"Name":"李四, 小名四儿","XB":"女","Csny":"1973.05","MZ":"回族","JG":"山东济南",)"
       R"("RDSJ":"1995.07 中共党员","GZSJ":"1995.7","XRZW":"某局科长\r\n兼某办主任"})",
       {"李四, 小名四儿", "女", "1973.05@AGE", "回族", "山东济南", "1995.07 中共党员", "1995.07", "", "",
        "某局科长\r\n兼某办主任", "", ""},
       1973, 5},
      {"sub/c.lrm", R"({"Name":"王五","XB":"男","Csny":"1990.12","RDSJ":"党员","GZSJ":""})",
       {"王五", "男", "1990.12@AGE", "", "", "党员", "", "", "", "", "", ""}, 1990, 12},
      {"sub/deep/d.LRM", R"({"Name":"赵六","Csny":"不详"})",
       {"赵六", "", "不详", "", "", "", "", "", "", "", "", ""}, 0, 0},
  };
  return people;
}
constexpr const char* kBroken = "broken.LRM";  // a link to a form that was moved away

const Row kHeader = {"序号", "姓名", "性别", "出生年月", "民族", "籍贯", "入党时间", "参加工作时间",
                     "全日制学历", "在职学历", "现任职务", "拟任职务", "拟免职务", "文件"};

// The rows the roster must hold on `today` (y, m, d), in order, `lineBreak` standing for the break
// inside a cell (CSV turns it into a blank, a workbook keeps it).
std::vector<Row> ExpectedRows(int y, int m, int d, const std::string& lineBreak) {
  std::vector<std::pair<std::string, Row>> byFile;
  for (const Person& p : People()) {
    Row cells = p.expected;
    const size_t at = cells[2].find("@AGE");
    if (at != std::string::npos) {
      cells[2].replace(at, 4, "(" + std::to_string(FormAge(p.birthYear, p.birthMonth, y, m, d)) + "岁)");
    }
    for (std::string& c : cells) {
      for (size_t pos; (pos = c.find("\r\n")) != std::string::npos;) c.replace(pos, 2, lineBreak);
    }
    byFile.emplace_back(p.file, cells);
  }
  Row broken(12, "");
  byFile.emplace_back(kBroken, broken);
  std::sort(byFile.begin(), byFile.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Row> rows;
  for (size_t i = 0; i < byFile.size(); ++i) {
    Row row = {std::to_string(i + 1)};
    row.insert(row.end(), byFile[i].second.begin(), byFile[i].second.end());
    row.push_back(byFile[i].first);
    rows.push_back(row);
  }
  return rows;
}

// Rows of a CSV text (quoted fields may hold commas, doubled quotes and line breaks).
std::vector<Row> ParseCsv(std::string text) {
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::vector<Row> rows;
  Row row;
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += text[++i];
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      row.push_back(field);
      rows.push_back(row);
      row.clear();
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty() || !row.empty()) {
    row.push_back(field);
    rows.push_back(row);
  }
  return rows;
}

// The name cell of an unreadable form holds the reason; compared apart from the other cells.
void ExpectRows(const std::vector<Row>& got, const std::vector<Row>& want) {
  ASSERT_EQ(got.size(), want.size() + 1);
  EXPECT_EQ(got[0], kHeader);
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    Row row = got[i + 1];
    ASSERT_EQ(row.size(), kHeader.size());
    if (row.back() == kBroken) {
      EXPECT_EQ(row[1].rfind("无法读取：", 0), 0u) << row[1];
      EXPECT_NE(row[1].find("符号链接指向的文件不存在"), std::string::npos) << row[1];
      row[1].clear();
    }
    EXPECT_EQ(row, want[i]);
  }
}

bool HaveOffice() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

class RosterCli : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = testsupport::MakeTempDir();
    forms_ = dir_ + "/forms";
    for (const char* sub : {"/forms", "/forms/sub", "/forms/sub/deep", "/json"}) MakeFolder(dir_ + sub);
    int n = 0;
    for (const Person& p : People()) {
      const std::string json = dir_ + "/json/" + std::to_string(++n) + ".json";
      WriteFileBytes(json, p.json);
      const auto r = RunCli({"import", json, "-o", forms_ + "/" + p.file});
      ASSERT_EQ(r.exitCode, 0) << p.file << ": " << r.err;
    }
    WriteFileBytes(forms_ + "/notes.txt", "not a form");
    // A link leading nowhere: the tests that list it skip where there is none (Windows).
    if (testsupport::PosixFilesMissing().empty()) {
      ASSERT_TRUE(MakeSymlink(dir_ + "/moved-away.LRM", forms_ + "/" + kBroken));
    }
  }
  static std::string dir_, forms_;
};
std::string RosterCli::dir_, RosterCli::forms_;

TEST_F(RosterCli, CsvListsEveryFormWithAgesAndReportsTheUnreadableOne) {
  ROSTERPAD_SKIP_WITHOUT_POSIX_FILES();
  struct Case {
    const char* today;
    int y, m, d;
  } cases[] = {{"2013-06-15", 2013, 6, 15}, {"2013-05-01", 2013, 5, 1}, {"2013-05-02", 2013, 5, 2},
               {"2026-12-13", 2026, 12, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today);
    const std::string out = dir_ + "/roster.csv";
    const auto r = RunCli({"roster", forms_, "-o", out, "--today", c.today});
    EXPECT_EQ(r.exitCode, 1) << "one form could not be read";
    EXPECT_NE(r.err.find("FAILED broken.LRM"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("sub/deep/d.LRM: 出生年月 “不详”"), std::string::npos) << r.err;
    const std::string csv = ReadFileBytes(out);
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF序号,姓名,", 0), 0u) << "UTF-8 with its byte-order mark";
    EXPECT_NE(csv.find(",\"李四, 小名四儿\",女,"), std::string::npos) << "quoted as the CSV export quotes";
    ExpectRows(ParseCsv(csv), ExpectedRows(c.y, c.m, c.d, " "));
  }
}

TEST_F(RosterCli, GbkCsvHoldsTheSameTable) {
  ROSTERPAD_SKIP_WITHOUT_POSIX_FILES();
  const std::string out = dir_ + "/roster-gbk.csv";
  const auto r = RunCli({"roster", forms_, "-o", out, "--today", "2013-06-15", "--encoding", "gbk"});
  EXPECT_EQ(r.exitCode, 1);
  const std::string csv = ReadFileBytes(out);
  EXPECT_EQ(csv.rfind("\xD0\xF2\xBA\xC5,\xD0\xD5\xC3\xFB,", 0), 0u) << "序号,姓名, in GBK without a byte-order mark";
}

TEST_F(RosterCli, WorkbookReadsBackThroughLibreOfficeAndPrintsOnA4Landscape) {
  ROSTERPAD_SKIP_WITHOUT_POSIX_FILES();
  if (!HaveOffice()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  const std::string out = dir_ + "/roster.xlsx";
  const auto r = RunCli({"roster", forms_, "-o", out, "--today", "2013-06-15"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  // A profile of its own, so that the conversion neither needs nor touches the user's.
  const auto convert = [&out](const std::string& to) {
    return std::system(("soffice -env:UserInstallation=file://" + dir_ + "/profile --headless --convert-to '" + to +
                        "' --outdir " + dir_ + " " + out + " >/dev/null 2>&1")
                           .c_str());
  };
  ASSERT_EQ(convert("csv:Text - txt - csv (StarCalc):44,34,76"), 0);
  ExpectRows(ParseCsv(ReadFileBytes(dir_ + "/roster.csv")), ExpectedRows(2013, 6, 15, "\n"));

  // The header row is bold and the columns are as wide as their texts.
  ASSERT_EQ(std::system(("cd " + dir_ + " && unzip -o -q roster.xlsx xl/styles.xml xl/worksheets/sheet1.xml").c_str()), 0);
  const std::string sheet = ReadFileBytes(dir_ + "/xl/worksheets/sheet1.xml");
  EXPECT_NE(ReadFileBytes(dir_ + "/xl/styles.xml").find("<b/>"), std::string::npos);
  EXPECT_NE(sheet.find("orientation=\"landscape\""), std::string::npos);
  const auto width = [&sheet](int column) {
    const std::string key = "<col min=\"" + std::to_string(column) + "\" max=\"" + std::to_string(column) + "\" width=\"";
    const size_t at = sheet.find(key);
    return at == std::string::npos ? 0.0 : std::stod(sheet.substr(at + key.size()));
  };
  EXPECT_LT(width(1), 8) << "序号";
  EXPECT_GE(width(11), 10) << "某局科长 / 兼某办主任: its longer line";
  EXPECT_LT(width(11), 16) << "not both lines side by side";
  EXPECT_GE(width(8), 12) << "参加工作时间";
  EXPECT_GE(width(12), 10) << "某市副市长";
  EXPECT_LT(width(2), 20) << "姓名: the reason an unreadable form gives there wraps, it does not widen the column";

  // Printed: one A4 landscape page holds every column.
  ASSERT_EQ(convert("pdf"), 0);
  ASSERT_EQ(std::system(("pdfinfo " + dir_ + "/roster.pdf >" + dir_ + "/info.txt").c_str()), 0);
  const std::string info = ReadFileBytes(dir_ + "/info.txt");
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       841.89 x 595."), std::string::npos) << "A4, the long side across: " << info;
}

// A folder given relative to the working folder is read (it was joined twice and read nothing); a
// form named in GBK bytes, one in a linked sub-folder, and entries that cannot be read are each
// one row, and the last line counts them.
TEST_F(RosterCli, EveryFormCountedFromARelativeFolderThroughLinksAndGbkNames) {
  ROSTERPAD_SKIP_WITHOUT_POSIX_FILES();
  const std::string base = dir_ + "/counted";
  for (const std::string& d : {base, base + "/rel", base + "/elsewhere"}) MakeFolder(d);
  const std::string form = ReadFileBytes(forms_ + "/a.LRM");  // 张三
  const std::string gbkName = "\xB8\xC9\xB2\xBF.LRM";         // 干部.LRM in GBK
  WriteFileBytes(base + "/rel/" + gbkName, form);
  WriteFileBytes(base + "/elsewhere/c.LRM", form);
  ASSERT_TRUE(MakeSymlink("../elsewhere", base + "/rel/linked"));
  ASSERT_TRUE(MakeSymlink("..", base + "/elsewhere/up"));  // a loop back above the folder
  ASSERT_TRUE(MakeFifo(base + "/rel/pipe.LRM"));

  const auto r = RunCli({"roster", "rel", "-o", "r.csv", "--today", "2013-06-15"}, base);
  EXPECT_EQ(r.exitCode, 1) << "the pipe is not a form that can be read";
  EXPECT_NE(r.err.find("wrote r.csv: 3 forms found, 2 done, 1 failed"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("FAILED pipe.LRM: 无法打开文件: rel/pipe.LRM: 不是普通文件"), std::string::npos) << r.err;
  const std::vector<Row> rows = ParseCsv(ReadFileBytes(base + "/r.csv"));
  ASSERT_EQ(rows.size(), 4u);
  const struct {
    const char* name;
    const char* file;
  } expected[] = {{"张三", "linked/c.LRM"}, {"", "pipe.LRM"}, {"张三", "干部.LRM"}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].file);
    EXPECT_EQ(rows[i + 1].back(), expected[i].file) << "the file shown as its GBK name reads";
    if (*expected[i].name) {
      EXPECT_EQ(rows[i + 1][1], expected[i].name);
    }
    else EXPECT_EQ(rows[i + 1][1].rfind("无法读取：", 0), 0u) << rows[i + 1][1];
  }
}

TEST_F(RosterCli, AllReadableFormsExitZeroAndBadArgumentsFail) {
  const std::string good = dir_ + "/good";
  MakeFolder(good);
  WriteFileBytes(good + "/x.LRM", ReadFileBytes(forms_ + "/a.LRM"));
  const auto ok = RunCli({"roster", good, "-o", dir_ + "/good.csv", "--today", "2013-06-15"});
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  EXPECT_EQ(ParseCsv(ReadFileBytes(dir_ + "/good.csv")).size(), 2u);

  const std::string empty = dir_ + "/empty";
  MakeFolder(empty);
  const std::vector<std::vector<std::string>> bad = {
      {"roster"},
      {"roster", good},
      {"roster", good, "-o", dir_ + "/out.pdf"},
      {"roster", good, "-o", dir_ + "/out.csv", "--today", "13.06.2013"},
      {"roster", good, "-o", dir_ + "/out.csv", "--encoding", "latin1"},
      {"roster", dir_ + "/missing", "-o", dir_ + "/out.csv"},
      {"roster", empty, "-o", dir_ + "/out.csv"},
      {"roster", good, "-o", dir_ + "/no/such/folder/out.csv"},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args.size() > 3 ? args[3] : args.back());
    const auto r = RunCli(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.err.empty());
  }
  EXPECT_FALSE(PathExists(dir_ + "/out.csv")) << "nothing written on a usage error";
  const auto help = RunCli({"roster", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--today"), std::string::npos);
}

}  // namespace
