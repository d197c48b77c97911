// Fuzzes the RTF reader of rich texts: any bytes must read without fault, and what was read must
// write as RTF that reads back to the same paragraphs and default formats.
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "report/fr3/rich_text_codec.h"
#include "report/model/rich_view.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray rtf(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  report::RichView view;
  report::ReadRtf(rtf, view);
  report::RichView again;
  report::ReadRtf(report::WriteRtf(view), again);
  if (again.Paragraphs != view.Paragraphs || !(again.DefaultChar == view.DefaultChar) ||
      !(again.DefaultPara == view.DefaultPara)) {
    std::abort();  // what the writer writes, the reader must read back
  }
  return 0;
}
