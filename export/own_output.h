#pragma once
// Telling the files this program made from files a user put in the same place, so that a command
// that clears away an earlier run's output removes only its own: PNG pages carry a text chunk of
// ours (png_encoder.h), PDFs of a form our producer with the form they were made of.

#include <QString>

#include <string>

namespace report {

// Whether the regular file at `path` is a PNG whose chunks before the image data hold our mark.
bool IsOwnPngPage(const std::string& path);

// Whether the regular file at `path` is a PDF of this program made of the form `form` (the name
// given to PdfDocument::SetSourceForm, also what ExportPdf's `sourceForm` takes).
bool IsOwnPdfOfForm(const std::string& path, const QString& form);

}  // namespace report
