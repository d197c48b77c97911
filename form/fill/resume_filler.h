#pragma once
// Lays the resume into the rich-text object `Rich1`: one font size for the whole resume chosen by
// its length from the layout settings' tables, a hanging indent that grows with the size, and an
// indent of its own for a closing block after the last blank line.

#include <string>

#include "core/layout_settings.h"
#include "form/fill/view_mode.h"
#include "report/model/report.h"
#include "report/model/rich_view.h"
#include "report/render/rich_text_layout.h"

namespace report {

// The font size of the resume for `lineCount` display lines: entry lineCount / 2 of the table of
// the view mode and paper (front page: A4 or B5 table; registration sheet: its A4 table on both
// papers; any other view mode: 8). An index below 1 uses entry 1 and above 100 entry 100; an entry
// the settings left at 0 takes the built-in default table's size for that entry.
int ResumeFontSize(int lineCount, ViewMode viewMode, Paper paper, const LayoutSettings& settings);

// The editing box in which the resume's display lines are counted: 185 pixels wide at 96 dpi, less
// a 2-pixel border on each side (no scroll bar, no inner margin). Lines are laid out with each
// paragraph's own font and indents, as the page draws rich text.
constexpr double kResumeBoxTextWidthPx = 185 - 2 * 2;

// The display-line count that chooses the resume's size: the resume without its trailing bytes up to
// 0x20, added to an emptied `rich` in the formats new text takes there, laid out in the editing
// box.
// Paragraphs laid out before are taken from `lineBreaks` when given.
int ResumeLineCount(const RichView& rich, const std::string& gzjl, LineBreakCache* lineBreaks = nullptr);

// Fills `Rich1` of `report` with the resume `gzjl` (GBK, lines separated by CR LF). Nothing happens
// when the report has no `Rich1`; an object of that name of another kind raises "Invalid class
// typecast". The paragraphs it lays out are kept in `lineBreaks` when given, else only for this call.
void FillResume(Report& report, const std::string& gzjl, ViewMode viewMode, Paper paper,
                const LayoutSettings& settings, LineBreakCache* lineBreaks = nullptr);

}  // namespace report
