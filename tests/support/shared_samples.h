#pragma once
// Files from ../shared beside the checkout: extras that a bare clone lacks. A test that reads one
// starts with ROSTERPAD_SKIP_UNLESS_PRESENT, so that it reports itself skipped, with the reason,
// where the file is absent.

#include <gtest/gtest.h>

#include <sys/stat.h>

// The report kit's own sample template (five printable pages, bar codes, a rotated watermark).
#define ROSTERPAD_KIT_SAMPLE ROSTERPAD_SHARED_DIR "/fr3-samples/acbr-DACTE_1_04.fr3"

#define ROSTERPAD_SKIP_UNLESS_PRESENT(path)                                                         \
  do {                                                                                              \
    struct stat st_ {};                                                                             \
    if (stat(path, &st_) != 0) GTEST_SKIP() << path << " is absent (../shared is not beside this checkout)"; \
  } while (0)
