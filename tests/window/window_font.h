// The system's console font for the window tests, or a skip that names the missing package.
#pragma once

#include <gtest/gtest.h>

#include "platform/window/psf_font.h"

// Loads the screen font the window programs use; false (and the test is to be skipped) when
// the console-data package is not installed.
inline bool LoadTestFont(ScreenFont& font) {
  std::string why;
  return LoadScreenFont(ScreenFontPath(), font, why);
}

#define GLYPHO_REQUIRE_FONT(font)                                                     \
  do {                                                                                \
    if (!LoadTestFont(font)) GTEST_SKIP() << "no console font: install console-data"; \
  } while (0)
