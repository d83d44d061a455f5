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
  };
  const Case cases[] = {
      {"glyphoplay", "linux", "F3 Quit", 16, "\x1bOR"},
      {"glypho", "linux", "F4 Quit", 17, "\x1bOS"},
      {"glyphoplay", "vt100", "F3 Quit", 16, "\x1bOR"},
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
    for (int column : {1, 40, 80}) {
      const PtyCell cell = term.Cell(column, 12);
      EXPECT_TRUE(cell.bg == -1 || cell.bg == 0) << "column " << column << " bg " << cell.bg;
      EXPECT_FALSE(cell.reverse) << "column " << column;
    }
  }
}

}  // namespace
