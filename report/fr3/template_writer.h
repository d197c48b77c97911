#pragma once
// Writes a Report as a template file in one clean form: UTF-8 throughout with standalone="no",
// '.' as the decimal separator, CR LF line ends. The template reader reads it back to an equal
// report. Font sizes are stored as pixel heights at 96 dpi, as the format has them. Each element
// gets the attributes of its kind's template schema, then the raw attributes its object kept.

#include <QByteArray>
#include <QString>

#include "report/fr3/field_writer.h"
#include "report/model/report.h"

namespace report {

QByteArray WriteTemplate(const Report& report);

// Writes the template to `path` through the atomic writer; rp::FileError names the file on failure.
void WriteTemplateFile(const Report& report, const QString& path);

// The start tag the writer gives the report's root element, and one object's element (without
// its children); the template changes writer compares these.
ElementWriter RootElement(const Report& report);
ElementWriter ObjectElement(const ReportObject& o);
// `o` and everything it holds as the writer writes them, indented for nesting depth `depth`.
QByteArray WriteObjectElement(const ReportObject& o, int depth);

}  // namespace report
