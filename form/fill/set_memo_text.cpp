#include "form/fill/set_memo_text.h"

#include "core/io/gbk.h"
#include "report/model/memo_view.h"

namespace report {

void SetMemoText(Report& report, const std::string& gbkText, const std::string& name) {
  ReportObject* object = report.FindObject(QString::fromStdString(rp::Utf8(name)));
  if (!object) return;
  MemoView& memo = ObjectCast<MemoView>(*object);
  memo.Text = QString::fromStdString(rp::GbkToUtf8(gbkText).utf8);
}

}  // namespace report
