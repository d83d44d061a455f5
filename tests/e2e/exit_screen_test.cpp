// End-to-end: leaving the program shows the cleared light grey screen before the terminal is
// given back, so that on a terminal without an alternate screen (the Linux console, a VT100)
// the shell's prompt comes back to a clean screen, not onto the last menu.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "e2e/pty_terminal.h"
#include "test_support/temp_dir.h"

namespace {

TEST(ExitScreen, QuitLeavesAClearedScreenWithoutAnAlternateScreen) {
  struct Case {
    const char* program;
    const char* term;
    const char* quitRowText;
    int quitRow;
    const char* quit;
    int fg;  // every cell's colours afterwards: light grey on black, or the terminal's own
    int bg;
  };
  const Case cases[] = {
      {"glyphoplay", "linux", "F3 Quit", 16, "\x1bOR", kAnsiOfPc[7], kAnsiOfPc[0]},
      {"glypho", "linux", "F4 Quit", 17, "\x1bOS", kAnsiOfPc[7], kAnsiOfPc[0]},
      {"glyphoplay", "vt100", "F3 Quit", 16, "\x1bOR", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " on " + c.term);
    ScopedTempDir dir;
    PtyOptions options = ProgramOptions(c.program, {"/nl"});
    options.term = c.term;
    PtyTerminal term(options);
    ASSERT_TRUE(term.WaitForText(c.quitRow, c.quitRowText));
    EXPECT_FALSE(term.AltScreen());
    term.Send(c.quit);
    ASSERT_TRUE(term.WaitForExit());
    EXPECT_EQ(WEXITSTATUS(term.Status()), 0);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(term.RowText(row), "") << "row " << row;
    // Every blank in the colours video memory gives it, foreground too: the cursor and what is
    // copied show it (a black-on-black cell would hide the cursor on the Linux console).
    int wrong = 0;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const PtyCell cell = term.Cell(column, row);
        if (cell.fg == c.fg && cell.bg == c.bg && !cell.reverse && !cell.bold) continue;
        if (++wrong == 1) {
          ADD_FAILURE() << "row " << row << " column " << column << ": fg " << cell.fg << " bg "
                        << cell.bg << (cell.reverse ? " reverse" : "");
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "cells not in the end screen's colours";
  }
}

}  // namespace
