#pragma once
// Writes a Report as a template file in one clean form: UTF-8 throughout with standalone="no",
// '.' as the decimal separator, CR LF line ends. The template reader reads it back to an equal
// report. Font sizes are stored as pixel heights at 96 dpi, as the format has them. Each element
// gets the attributes of its kind's template schema, then the raw attributes its object kept.

#include <QByteArray>
#include <QString>

#include "report/model/report.h"

namespace report {

QByteArray WriteTemplate(const Report& report);

// Writes the template to `path` through the atomic writer; rp::FileError names the file on failure.
void WriteTemplateFile(const Report& report, const QString& path);

}  // namespace report
