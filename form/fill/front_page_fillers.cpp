#include "form/fill/front_page_fillers.h"

#include <algorithm>

#include "form/fill/binding_table.h"
#include "form/fill/set_memo_text.h"
#include "form/fill/year_month_field.h"
#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/render/page_renderer.h"

namespace report {

namespace {

constexpr char kJoint = '\r';  // two texts in one cell are joined by a lone CR

int Len(const std::string& gbk) { return static_cast<int>(gbk.size()); }

// Two different texts in one cell: 11 up to 28 bytes for the longer, else 308 / length, at most 11.
int TwoTextSize(const std::string& a, const std::string& b) {
  int m = std::max(Len(a), Len(b));
  return m <= 28 ? 11 : std::min(11, 308 / m);
}

// Sets the font size of the memo `name`, if the report has one.
void SetMemoFontSize(Report& report, const char* name, int size) {
  if (ReportObject* object = report.FindObject(QString::fromLatin1(name))) {
    ObjectCast<MemoView>(*object).Font.Size = size;
  }
}

// Sizes are never stepped below this many points to make a text fit its cell.
constexpr double kSmallestFittedSize = 6;
constexpr double kFitStep = 0.5;

bool Overflows(const MemoView& memo) {
  const double width = memo.AutoWidth ? std::max(memo.Width, MemoAutoWidthPx(memo)) : memo.Width;
  return MemoTextOverflows(memo, width, memo.Height);
}

// Steps the font of the memo `name` down by half a point while its text runs past its cell, not
// below 6 pt; a text that fits keeps its size untouched.
void StepDownToFit(Report& report, const char* name) {
  ReportObject* object = report.FindObject(QString::fromLatin1(name));
  if (!object) return;
  MemoView& memo = ObjectCast<MemoView>(*object);
  if (memo.Width <= 0 || memo.Height <= 0) return;  // no cell to fit into
  while (memo.Font.Size > kSmallestFittedSize && Overflows(memo)) {
    memo.Font.Size = std::max(kSmallestFittedSize, memo.Font.Size - kFitStep);
  }
}

}  // namespace

void FillBasicData(Report& report, const rp::TRmspbRecord& r, rp::DayNumber today) {
  for (const ObjectBinding& b : BindingTable()) {
    if (b.WrittenBy == Filler::BasicData) SetMemoText(report, b.Text(r, today), b.Object);
  }
}

void FillPhoto(Report& report, const QByteArray& photo) {
  ReportObject* object = report.FindObject(QString::fromLatin1(objects::kPhoto));
  if (!object) return;
  auto& picture = ObjectCast<PictureView>(*object);
  if (photo.isEmpty()) {
    picture.Clear();
  } else {
    picture.SetImageData(photo);
  }
}

std::string PartyEntryText(const rp::TRmspbRecord& r) {
  return FilledYearMonthText(YearMonthField::PartyEntry, r.RDSJ);
}

void FillPoliticalStatus(Report& report, const rp::TRmspbRecord& r) {
  ReportObject* object = report.FindObject(QString::fromLatin1(objects::kPartyEntry));
  if (!object) return;
  ObjectCast<MemoView>(*object);  // the kind is checked before anything is written
  SetMemoText(report, PartyEntryText(r), objects::kPartyEntry);
  SetMemoFontSize(report, objects::kPartyEntry, 11);
  // Where 11 pt does not fit (the 9 pt cells of B5), the cell takes the size of its neighbour in
  // the row (参加工作时间, whose size the fill never changes), and steps down from there.
  auto& memo = ObjectCast<MemoView>(*object);
  if (memo.Width <= 0 || memo.Height <= 0 || !Overflows(memo)) return;
  if (const ReportObject* neighbour = report.FindObject(QString::fromLatin1(objects::kWorkStart))) {
    if (neighbour->Kind() == ObjectKind::Memo) {
      memo.Font.Size = std::min(memo.Font.Size, static_cast<const MemoView&>(*neighbour).Font.Size);
    }
  }
  StepDownToFit(report, objects::kPartyEntry);
}

EducationCells ComputeEducationCells(const rp::TRmspbRecord& r) {
  EducationCells c;
  // Full-time row: an empty level or school before a degree keeps its empty first line.
  c.FullTimeLevel = r.QRZXW.empty() ? r.QRZXL : r.QRZXL + kJoint + r.QRZXW;
  if (!r.QRZXWXX.empty() && r.QRZXWXX != r.QRZXX) {
    c.FullTimeSchool = r.QRZXX + kJoint + r.QRZXWXX;
    c.FullTimeSchoolSize = TwoTextSize(r.QRZXX, r.QRZXWXX);
  } else {
    c.FullTimeSchool = r.QRZXX;
    int n = Len(r.QRZXX);
    c.FullTimeSchoolSize = n == 30 ? 10 : n > 56 ? std::min(11, 616 / n) : 11;
  }
  // In-service row: an empty level or school is left out instead; a single school never shrinks
  // below 10.
  if (r.ZZXW.empty()) {
    c.InServiceLevel = r.ZZXL;
  } else if (r.ZZXL.empty()) {
    c.InServiceLevel = r.ZZXW;
  } else {
    c.InServiceLevel = r.ZZXL + kJoint + r.ZZXW;
  }
  if (r.ZZXWXX.empty() || r.ZZXWXX == r.ZZXX || r.ZZXX.empty()) {
    c.InServiceSchool = r.ZZXWXX.empty() || r.ZZXWXX == r.ZZXX ? r.ZZXX : r.ZZXWXX;
    c.InServiceSchoolSize = Len(c.InServiceSchool) == 30 ? 10 : 11;
  } else {
    c.InServiceSchool = r.ZZXX + kJoint + r.ZZXWXX;
    c.InServiceSchoolSize = TwoTextSize(r.ZZXX, r.ZZXWXX);
  }
  return c;
}

void FillEducation(Report& report, const rp::TRmspbRecord& record) {
  const EducationCells c = ComputeEducationCells(record);
  SetMemoText(report, c.FullTimeLevel, objects::kFullTimeLevel);
  SetMemoText(report, c.FullTimeSchool, objects::kFullTimeSchool);
  SetMemoFontSize(report, objects::kFullTimeSchool, c.FullTimeSchoolSize);
  SetMemoText(report, c.InServiceLevel, objects::kInServiceLevel);
  SetMemoText(report, c.InServiceSchool, objects::kInServiceSchool);
  SetMemoFontSize(report, objects::kInServiceSchool, c.InServiceSchoolSize);
  // The size rule counts bytes for cells of 11 pt; a text it leaves too wide for its cell (the
  // 9 pt cells of B5) is stepped down until it fits.
  StepDownToFit(report, objects::kFullTimeSchool);
  StepDownToFit(report, objects::kInServiceSchool);
}

}  // namespace report
