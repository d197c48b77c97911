#pragma once
// Reads template files (the report kit's .fr3 XML) into a Report, leniently: attribute values that
// are not valid UTF-8 are taken as GBK, numbers may use ',' or '.', unknown elements are skipped with
// a warning, and a script is never run. What each element's attributes mean comes from the template
// schema (report/model/template_schema.h); attributes it does not name are kept on their object as
// RawAttributes (those of no known use with a warning), so that writing gives them back.

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

#include "report/model/report.h"

namespace report {

// The paper sizes a page may have, in millimetres: from a label to a plotter's roll.
constexpr int kSmallestPaperMm = 10;
constexpr int kLargestPaperMm = 3000;

// The report held by `bytes`. `fileName` only names the file in messages. A file that is not XML,
// is not a report template, inherits from a parent template, or gives a page a PaperWidth or
// PaperHeight outside kSmallestPaperMm to kLargestPaperMm raises rp::RosterpadError naming the
// file, the line and (for a size) the attribute. Warnings (UTF-8, one line each, with their line) are appended to `warnings`.
Report ReadTemplate(const QByteArray& bytes, const QString& fileName, std::vector<std::string>* warnings = nullptr);

// Reads the template file at `path`: rp::FileError when it cannot be opened or read or is larger
// than rp::kTemplateFileLimit, otherwise as ReadTemplate.
Report ReadTemplateFile(const QString& path, std::vector<std::string>* warnings = nullptr);

// Empties `report`, then reads the template at `path` into it. A missing file leaves the report empty
// and returns false, without any error. A file that exists but cannot be read, or is not a template,
// raises rp::RosterpadError (rp::FileError for the file system) naming the file, and leaves the
// report empty. Warnings about parts that were skipped are appended to `warnings`.
bool LoadReportFile(Report& report, const QString& path, std::vector<std::string>* warnings = nullptr);

}  // namespace report
