// End-to-end: the terminal is given back on every way out (normal end, run-time error, the
// ending and fatal signals), the bell sounds for the tone, and an idle program uses no CPU.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "e2e/pty_terminal.h"

namespace {

PtyOptions KeyEcho() {
  PtyOptions options;
  options.program = BinaryPath("keyecho");
  return options;
}

bool CookedModes(const termios& modes) {
  return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0 &&
         (modes.c_lflag & ISIG) != 0;
}

void ExpectTaken(PtyTerminal& term) {
  EXPECT_TRUE(term.AltScreen());
  EXPECT_EQ(term.MouseMode(), VTERM_PROP_MOUSE_MOVE);
  EXPECT_FALSE(term.CursorVisible());
  EXPECT_FALSE(CookedModes(term.Modes()));
}

void ExpectGivenBack(PtyTerminal& term, const std::string& how) {
  EXPECT_FALSE(term.AltScreen()) << how;
  EXPECT_EQ(term.MouseMode(), VTERM_PROP_MOUSE_NONE) << how;
  EXPECT_TRUE(term.CursorVisible()) << how;
  EXPECT_TRUE(CookedModes(term.Modes())) << how;
}

TEST(TerminalSession, NormalEndGivesTheTerminalBack) {
  PtyTerminal term(KeyEcho());
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  ExpectTaken(term);
  term.Send("\x11");  // Ctrl+Q
  ASSERT_TRUE(term.WaitForExit());
  ASSERT_TRUE(WIFEXITED(term.Status()));
  EXPECT_EQ(WEXITSTATUS(term.Status()), 0);
  ExpectGivenBack(term, "normal end");
}

TEST(TerminalSession, RunErrorReportsAfterGivingBack) {
  PtyTerminal term(KeyEcho());
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  term.Send("\x12");  // Ctrl+R: run-time error 101
  ASSERT_TRUE(term.WaitForExit());
  ASSERT_TRUE(WIFEXITED(term.Status()));
  EXPECT_EQ(WEXITSTATUS(term.Status()), 101);
  ExpectGivenBack(term, "run-time error");
  // On the normal screen, where it stays readable.
  EXPECT_TRUE(term.WaitForTextAnywhere("Runtime error 101"));
}

// Each signal that ends the program: the terminal is given back, and the program dies of that
// signal (as the shell and the parent expect).
TEST(TerminalSession, SignalsGiveTheTerminalBack) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT}) {
    PtyTerminal term(KeyEcho());
    ASSERT_TRUE(term.WaitForText(1, "keyecho"));
    ExpectTaken(term);
    term.Signal(sig);
    ASSERT_TRUE(term.WaitForExit()) << strsignal(sig);
    ASSERT_TRUE(WIFSIGNALED(term.Status())) << strsignal(sig);
    EXPECT_EQ(WTERMSIG(term.Status()), sig);
    ExpectGivenBack(term, strsignal(sig));
  }
}

// vt100's entry pads its strings ("$<2>" after sgr0): what a signal sends is the string as the
// terminal takes it, not that text.
TEST(TerminalSession, SignalOnAPaddedTerminalLeavesNoPaddingText) {
  PtyOptions options = KeyEcho();
  options.term = "vt100";
  PtyTerminal term(options);
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  term.Signal(SIGTERM);
  ASSERT_TRUE(term.WaitForExit());
  std::string screen;  // the rows joined: the text may wrap at the last column
  for (int row = 1; row <= 25; ++row) screen += term.RowText(row);
  EXPECT_EQ(screen.find("$<"), std::string::npos);
}

TEST(TerminalSession, ToneRingsTheBell) {
  PtyTerminal term(KeyEcho());
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  auto start = std::chrono::steady_clock::now();
  term.Send("\x14x");  // Ctrl+T, then a key that is shown once the tone has ended
  ASSERT_TRUE(term.WaitForText(20, "K 2 ch=120"));
  auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(term.Bells(), 1);
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 190);
}

TEST(TerminalSession, IdleUsesNoCpu) {
  PtyTerminal term(KeyEcho());
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  term.Send("\x1b");  // a pending Esc must not leave a busy wait behind either
  ASSERT_TRUE(term.WaitForText(20, "K 1 ch=27"));
  double before = term.CpuSeconds();
  ASSERT_GE(before, 0);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < end) term.Pump(100);
  EXPECT_LE(term.CpuSeconds() - before, 0.03);
}

}  // namespace

namespace {

// A terminal type that cannot run a full-screen program, or none at all, is refused with a
// message, exit code 1, the terminal as it was, and nothing left allocated.
TEST(TerminalSession, UnusableTerminalTypes) {
  struct Case {
    const char* term;
    const char* message;
  };
  for (const Case& c : {Case{"no-such-terminal", "unknown terminal type"},
                        Case{"dumb", "cannot place the cursor"}, Case{"", "TERM is not set"}}) {
    PtyOptions options = KeyEcho();
    options.term = c.term;
    PtyTerminal term(options);
    ASSERT_TRUE(term.WaitForExit()) << c.term;
    ASSERT_TRUE(WIFEXITED(term.Status())) << c.term;
    EXPECT_EQ(WEXITSTATUS(term.Status()), 1) << c.term;
    EXPECT_TRUE(term.WaitForTextAnywhere(c.message, 500)) << c.term << ": " << term.RowText(1);
    // Under the sanitizers a leak is reported at the exit, whose code is then 1 all the same.
    EXPECT_FALSE(term.WaitForTextAnywhere("Sanitizer", 0)) << c.term << ": a leak or other fault";
    ExpectGivenBack(term, c.term);
  }
}

}  // namespace
