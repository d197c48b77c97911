#include "core/lrm_store_check.h"

#include "core/io/gbk.h"

namespace rp {

namespace {

const char kFullWidthQuote[] = "\xA3\xA2";  // ＂
const char kFullWidthHash[] = "\xA3\xA3";   // ＃
const char kFullWidthAt[] = "\xA3\xC0";     // ＠

bool IsSeparator(char c, FieldStorage storage) {
  switch (storage) {
    case FieldStorage::Plain: return c == '"';
    case FieldStorage::EducationPart: return c == '"' || c == '#' || c == '@';
    case FieldStorage::FamilyEntry: return c == '"' || c == '@';
  }
  return false;
}

const char* StandIn(char c) {
  return c == '"' ? kFullWidthQuote : c == '#' ? kFullWidthHash : kFullWidthAt;
}

// The GBK trail range includes '@' (0x40) but not '"' (0x22) or '#' (0x23), so only '@' can hide
// inside a double-byte character.
bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// Walks `value` as the reader would see it, calling onByte(position, problem) for each problem.
// A lead byte followed by a trail byte is one character; the reader still splits it when that
// trail byte is '@' in a separated field.
template <typename Fn>
void ScanValue(const std::string& field, const std::string& value, FieldStorage storage, Fn&& onProblem) {
  for (size_t i = 0; i < value.size(); ++i) {
    auto b = static_cast<unsigned char>(value[i]);
    // A '"' after a lead byte is outside the trail range, so the lead byte is not paired and the
    // '"' is still caught below. Example: 0x81 0x40 in a FamilyEntry value is one character,
    // reported as not cleanable.
    if (IsGbkLeadByte(b) && i + 1 < value.size() && IsTrailByte(static_cast<unsigned char>(value[i + 1]))) {
      if (value[i + 1] == '@' && storage != FieldStorage::Plain) {
        StoreProblem p;
        p.field = field;
        p.character = Utf8(value.substr(i, 2));
        onProblem(i, p);
      }
      // Skips the trail byte so that it is not checked again as a separate byte.
      ++i;
      continue;
    }
    if (IsSeparator(value[i], storage)) {
      StoreProblem p;
      p.field = field;
      p.character = std::string(1, value[i]);
      p.cleanable = true;
      p.replacement = Utf8(StandIn(value[i]));
      onProblem(i, p);
    }
  }
}

}  // namespace

// Without withFieldCode, or when the field has no caption of its own, only the caption is shown.
std::string StoreProblem::Describe(bool withFieldCode) const {
  // The field as the form captions it (现任职务, 家庭成员第2行的姓名).
  const std::string caption = FieldCaption(field);
  const std::string named = withFieldCode && caption != field ? caption + "（" + field + "）" : caption;
  if (cleanable) {
    return named + "：字符 " + character + " 会被读作分隔符，无法原样保存（可替换为 " + replacement + "）";
  }
  return named + "：字符 " + character + " 无法保存在 LRM 文件中";
}

std::vector<StoreProblem> FindLrmProblems(const TRmspbRecord& record) {
  std::vector<StoreProblem> problems;
  ForEachRecordText(record, [&](const std::string& name, const std::string& value, FieldStorage storage) {
    ScanValue(name, value, storage, [&](size_t, const StoreProblem& p) { problems.push_back(p); });
  });
  return problems;
}

// One ScanValue pass per value records positions. Nothing changes until the pass ends, so the scan
// sees the bytes as they were.
std::vector<StoreProblem> CleanLrmProblems(TRmspbRecord& record) {
  std::vector<StoreProblem> replaced;
  ForEachRecordText(record, [&](const std::string& name, std::string& value, FieldStorage storage) {
    std::vector<size_t> positions;
    ScanValue(name, value, storage, [&](size_t pos, const StoreProblem& p) {
      if (p.cleanable) {
        positions.push_back(pos);
        replaced.push_back(p);
      }
    });
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
      value.replace(*it, 1, StandIn(value[*it]));
    }
  });
  return replaced;
}

std::string EncodeFieldText(const std::string& field, const std::string& utf8,
                            std::vector<StoreProblem>& problems) {
  GbkEncoding e = Utf8ToGbk(utf8);
  for (const auto& bad : e.unencodable) {
    StoreProblem p;
    p.field = field;
    p.character = bad.character;
    problems.push_back(p);
  }
  return e.gbk;
}

// Lines are joined by '\n' with none at the end; an empty list gives an empty string.
std::string DescribeProblems(const std::vector<StoreProblem>& problems) {
  std::string out;
  for (const auto& p : problems) {
    if (!out.empty()) out += '\n';
    out += p.Describe();
  }
  return out;
}

}  // namespace rp
