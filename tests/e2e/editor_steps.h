// Steps of the editor in a pseudo-terminal that several end-to-end tests take: naming a source
// file and its author, adding a Glyphogram, and what the two files then hold.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e/pty_terminal.h"
#include "e2e/xterm_keys.h"
#include "test_support/file_contents.h"

// From the main menu of glypho: the editor on source file `base`, author "Tester", at the bar.
inline void OpenEditor(PtyTerminal& term, const std::string& base) {
  ASSERT_TRUE(term.WaitForText(14, "F1 Create Glyphograms"));
  term.Send(kF1);
  ASSERT_TRUE(term.WaitForText(11, "Enter filename :"));
  term.Send(base + "\r");
  ASSERT_TRUE(term.WaitForText(13, "Author's Name :"));
  term.Send(std::string("Tester") + kF10);
  ASSERT_TRUE(term.WaitForText(24, "Add"));
}

// At the editor's bar: adds and saves a Glyphogram; back at the bar with `count` in the panel.
inline void AddGlyphogram(PtyTerminal& term, const std::string& quotation, int count) {
  term.Send("a");
  ASSERT_TRUE(term.WaitForText(1, "ENTER THE QUOTATION"));
  term.Send(quotation + kF10);
  ASSERT_TRUE(term.WaitForText(17, "Description :"));
  term.Send(std::string("Proverb") + kF10);
  ASSERT_TRUE(term.WaitForText(24, "Abandon"));
  term.Send("s");
  ASSERT_TRUE(term.WaitForText(13, "and contains " + std::to_string(count) + " Glyphogram(s)."));
  term.Settle();
}

// The puzzle file `base`.glp is what a rebuild from `base`.gsr writes: one record per source
// record, each the source record's playing fields (the header's author name aside).
inline bool PairInStep(const std::string& base, size_t glyphograms) {
  const auto source = ReadBytes(base + ".gsr");
  const auto puzzle = ReadBytes(base + ".glp");
  if (source.size() != (glyphograms + 1) * kSourceRecordBytes) return false;
  if (puzzle.size() != (glyphograms + 1) * kPuzzleRecordBytes) return false;
  for (size_t k = 1; k <= glyphograms; ++k) {
    const auto from =
        source.begin() + static_cast<long>(k * kSourceRecordBytes + kPuzzleFieldsInSource);
    const auto at = puzzle.begin() + static_cast<long>(k * kPuzzleRecordBytes);
    if (!std::equal(from, from + kPuzzleRecordBytes, at)) return false;
  }
  return true;
}

// The terminal as the program found it: normal screen, no mouse reports, cursor shown, modes
// cooked.
inline void ExpectTerminalGivenBack(PtyTerminal& term, const std::string& how) {
  const termios modes = term.Modes();
  EXPECT_FALSE(term.AltScreen()) << how;
  EXPECT_EQ(term.MouseMode(), VTERM_PROP_MOUSE_NONE) << how;
  EXPECT_TRUE(term.CursorVisible()) << how;
  EXPECT_TRUE((modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0) << how;
}
