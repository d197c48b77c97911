/*
 * Builds a print job's name from the person's GBK name and the view mode.
 */
#include "form/print_job_name.h"

#include "report/model/gbk_text.h"

namespace report {

QString PrintJobName(const std::string& gbkName, ViewMode view) {
  // simplified() trims the ends and collapses inner whitespace, so a name of only spaces counts as
  // empty and yields the bare form name.
  const QString name = FromGbk(gbkName).simplified();
  QString what;
  switch (view) {
    case ViewMode::Front: what = QStringLiteral("任免审批表 正面"); break;
    case ViewMode::Back: what = QStringLiteral("任免审批表 背面"); break;
    case ViewMode::Register: what = QStringLiteral("登记表"); break;
    case ViewMode::Edit: what = QStringLiteral("任免审批表 正反面"); break;
  }
  return name.isEmpty() ? what : name + QLatin1Char(' ') + what;
}

}  // namespace report
