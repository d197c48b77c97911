// Opening and previewing many forms in a row does not make the editor grow.

#include <QTabWidget>

#include <malloc.h>

#include <cstdio>
#include <fstream>

#include "support/main_form_fixture.h"

namespace gui_test {
namespace {

// The resident size once the allocator has handed its free memory back: what freed pages of other
// threads' arenas still count for says nothing about what the editor holds.
long ResidentKb() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class MemoryTest : public MainFormTest {};

#if defined(__SANITIZE_ADDRESS__)
#define ROSTERPAD_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROSTERPAD_ASAN 1
#endif
#endif

TEST_F(MemoryTest, TwoHundredFormsOpenedAndPreviewedDoNotGrowTheEditor) {
#ifdef ROSTERPAD_ASAN
  GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine; resident size says nothing here";
#endif
  const QString first = CopyFixture("full_sample.LRM", QStringLiteral("a.LRM"));
  const QString second = CopyFixture("render_sample.LRM", QStringLiteral("b.LRM"));
  long afterTen = 0;
  for (int i = 0; i < 200; ++i) {
    form->OpenDocument(i % 2 ? second : first);
    Find<QTabWidget>("bsSkinPageControl1")->setCurrentIndex(1 + i % 3);  // fill, build and show a preview
    QApplication::processEvents();
    Find<QTabWidget>("bsSkinPageControl1")->setCurrentIndex(0);
    QApplication::processEvents();
    if (i == 9) afterTen = ResidentKb();
  }
  const long growthKb = ResidentKb() - afterTen;
  std::printf("resident memory after 10 forms %ld KB, growth over the next 190: %ld KB\n", afterTen, growthKb);
  EXPECT_LT(growthKb, 20 * 1024);
}

}  // namespace
}  // namespace gui_test
