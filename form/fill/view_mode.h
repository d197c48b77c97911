#pragma once
// Which view of the form is shown, and on which paper it is printed.

namespace report {

// The view: the editing tabs, or the preview of the front page, the back page or the
// registration sheet. The numbers are the view modes of the report slots (1 to 3).
enum class ViewMode { Edit = 0, Front = 1, Back = 2, Register = 3 };

enum class Paper { A4, B5 };

}  // namespace report
