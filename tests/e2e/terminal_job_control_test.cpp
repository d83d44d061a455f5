// End-to-end: a program stopped by job control (SIGTSTP, as a shell's Ctrl+Z sends it) gives the
// terminal back before it stops, as at its end: no mouse reporting, the terminal's own cursor,
// the normal screen, the shell's modes. Continued, it takes the terminal again and redraws.
// The program runs under jobshell, a job-control shell, as it would under bash.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "e2e/pty_terminal.h"

namespace {

bool CookedModes(const termios& modes) {
  return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0 &&
         (modes.c_lflag & ISIG) != 0;
}

void ExpectTaken(PtyTerminal& term, const std::string& how) {
  EXPECT_TRUE(term.AltScreen()) << how;
  EXPECT_EQ(term.MouseMode(), VTERM_PROP_MOUSE_MOVE) << how;
  EXPECT_EQ(term.CursorShape(), VTERM_PROP_CURSORSHAPE_UNDERLINE) << how;
  EXPECT_FALSE(CookedModes(term.Modes())) << how;
}

void ExpectGivenBack(PtyTerminal& term, const std::string& how) {
  EXPECT_FALSE(term.AltScreen()) << how;
  EXPECT_EQ(term.MouseMode(), VTERM_PROP_MOUSE_NONE) << how;
  EXPECT_TRUE(term.CursorVisible()) << how;
  EXPECT_EQ(term.CursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK) << how;
  EXPECT_TRUE(CookedModes(term.Modes())) << how;
}

TEST(TerminalJobControl, StopGivesTheTerminalBackAndContinueTakesIt) {
  PtyOptions options = ProgramOptions("jobshell", {BinaryPath("keyecho")});
  PtyTerminal term(options);
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  term.Send("\x15");  // Ctrl+U: the underline cursor, a cursor style to take back
  ASSERT_TRUE(term.WaitForText(20, "K 1 ch=21"));
  ExpectTaken(term, "at start");

  for (int round = 1; round <= 2; ++round) {
    const std::string how = "stop " + std::to_string(round);
    term.SignalForeground(SIGTSTP);
    ASSERT_TRUE(term.WaitForTextAnywhere("jobshell: stopped by signal " + std::to_string(SIGTSTP)))
        << how;
    ExpectGivenBack(term, how);

    term.Send("fg\n");
    ASSERT_TRUE(term.WaitUntil([&] { return term.AltScreen(); })) << how;
    // Redrawn whole on the fresh alternate screen, and reading keys again.
    ASSERT_TRUE(term.WaitForText(1, "keyecho")) << how;
    EXPECT_TRUE(term.WaitForText(20, "K " + std::to_string(round) + " ch=")) << how;
    term.Send("a");
    EXPECT_TRUE(term.WaitForText(20, "K " + std::to_string(round + 1) + " ch=97")) << how;
    ExpectTaken(term, "continued after " + how);
  }

  term.Send("\x11");  // Ctrl+Q
  ASSERT_TRUE(term.WaitForExit());
  ASSERT_TRUE(WIFEXITED(term.Status())) << "status " << term.Status();
  EXPECT_EQ(WEXITSTATUS(term.Status()), 0);
}

}  // namespace

namespace {

// With no shell above the program's process group the kernel drops the stop: the program gives
// the terminal back for a moment and goes on with it taken, rather than hang.
TEST(TerminalJobControl, StopWithNoShellAboveGoesOn) {
  PtyTerminal term(ProgramOptions("keyecho"));
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  term.Send("\x15");  // Ctrl+U
  ASSERT_TRUE(term.WaitForText(20, "K 1 ch=21"));
  term.Signal(SIGTSTP);
  term.Send("a");
  ASSERT_TRUE(term.WaitForText(20, "K 2 ch=97"));
  EXPECT_EQ(term.RowText(1), "keyecho");
  ExpectTaken(term, "after the dropped stop");
  term.Send("\x11");  // Ctrl+Q
  ASSERT_TRUE(term.WaitForExit());
  ASSERT_TRUE(WIFEXITED(term.Status())) << "status " << term.Status();
  EXPECT_EQ(WEXITSTATUS(term.Status()), 0);
}

}  // namespace
