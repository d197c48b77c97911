/*
 * Looks up a report object by its GBK name and, when one exists, casts it to a memo and sets the
 * memo's text from the GBK conversion.
 */
#include "form/fill/set_memo_text.h"

#include "report/model/gbk_text.h"
#include "report/model/memo_view.h"

namespace report {

void SetMemoText(Report& report, const std::string& gbkText, const std::string& name) {
  ReportObject* object = report.FindObject(FromGbk(name));
  if (!object) return;
  MemoView& memo = ObjectCast<MemoView>(*object);
  memo.Text = FromGbk(gbkText);
}

}  // namespace report
