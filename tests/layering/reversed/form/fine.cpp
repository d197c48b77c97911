// The check's own fixture: includes that follow the order.
#include "form/fill/fill_dispatch.h"
#include "report/model/report.h"
#include "core/io/gbk.h"
#include <QString>
