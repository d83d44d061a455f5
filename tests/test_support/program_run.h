// Runs a whole program (glypho or glyphoplay, whichever the test executable links) on the
// headless machine with a given command line, and looks at the main screen it leaves.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "shell/shell.h"
#include "test_support/temp_dir.h"

constexpr uint8_t kScanF1 = 59;
constexpr uint8_t kScanUp = 72;
constexpr uint8_t kScanDown = 80;

// The program with argv[1..] = arguments; returns its exit code. Throws HeadlessScriptEnded
// when the program still waits for input after the script has run out.
inline int RunWithArguments(const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {"glypho"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return RunFromCommandLine(static_cast<int>(words.size()), argv.data());
}

// Each test on a fresh headless machine, in an empty directory of its own, so that the actions
// find no puzzle or source files (choosing "Play GLYPHO" shows its "no files" message, which any
// key dismisses).
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { HeadlessReset(); }

 private:
  ScopedTempDir dir_;
};

// The row of main-menu item n (1-based) and the column of its highlight marker, for the main
// menu's box at row 10 with two headings.
inline int MainMenuItemRow(int item) {
  return 13 + item;
}

// The number of the main-menu item whose marker cell shows the highlight, 0 when none does.
inline int HighlightedMainMenuItem(int itemCount, int markerColumn) {
  int found = 0;
  for (int item = 1; item <= itemCount; ++item) {
    if (HeadlessCharAt(markerColumn, MainMenuItemRow(item)) == 16) {
      if (found != 0) return -1;  // two markers: the old highlight was not taken away
      found = item;
    }
  }
  return found;
}

// After a normal end: every cell a blank in light grey on black, the underline cursor.
inline void ExpectClearedEndScreen() {
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(HeadlessCharAt(column, row), ' ') << column << "," << row;
      ASSERT_EQ(HeadlessAttrAt(column, row), 0x07) << column << "," << row;
    }
  }
}

// The no-argument run's time before the main menu waits: logo 9.9 s, animation 4.8 s, the
// title's last wait 2.9 s.
constexpr int64_t kFullTitleSequenceMs = 9900 + 4800 + 2900;
