// End-to-end: sizes no real terminal has, reported by the pseudo-terminal at start and through
// SIGWINCH while the program runs. A size beyond the bound is taken as the bound (the screen
// stays at the top left, the memory stays small); a size of 0 shows the enlarge notice; neither
// crashes the program nor stops it from starting, and a sane size afterwards brings the screen
// back. A terminal one row or one column short shows the notice, and Esc there ends the program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "e2e/editor_steps.h"
#include "e2e/pty_terminal.h"
#include "test_support/temp_dir.h"

namespace {

constexpr const char* kNotice = "Please enlarge the terminal to 80 x 25";
constexpr const char* kWayOut = "Esc quits.";
// What keyecho may hold at most, whatever size it is told: far below the gigabytes that a screen
// of 5 000 x 5 000 cells took.
constexpr long kMemoryBudgetKb = 400 * 1024;

struct Size {
  int rows;
  int columns;
  bool notice;  // the enlarge notice, rather than the program's screen at the top left
};

const Size kAbsurdSizes[] = {
    {65535, 65535, false}, {32768, 32768, false}, {5000, 5000, false}, {32768, 80, false},
    {0, 0, true},          {0, 80, true},         {25, 0, true},
};

std::string Describe(const Size& size) {
  return std::to_string(size.rows) + " x " + std::to_string(size.columns);
}

// The test card at the top left, answering keys: the program runs and is drawn where it should.
void ExpectProgramShown(PtyTerminal& term, int& keys, const std::string& how) {
  ASSERT_TRUE(term.WaitUntil([&] { return term.RowText(1) == "keyecho"; }))
      << how << ": " << term.RowText(1);
  term.Send("a");
  ++keys;
  EXPECT_TRUE(term.WaitForText(20, "K " + std::to_string(keys) + " ch=97")) << how;
}

void ExpectEndsCleanly(PtyTerminal& term, const std::string& how) {
  term.Send("\x11");  // Ctrl+Q
  ASSERT_TRUE(term.WaitForExit()) << how;
  ASSERT_TRUE(WIFEXITED(term.Status())) << how << ": status " << term.Status();
  EXPECT_EQ(WEXITSTATUS(term.Status()), 0) << how;
}

TEST(TerminalSizes, AbsurdSizeAtStart) {
  for (const Size& size : kAbsurdSizes) {
    const std::string how = "started at " + Describe(size);
    PtyOptions options = ProgramOptions("keyecho");
    options.reportedRows = size.rows;
    options.reportedColumns = size.columns;
    PtyTerminal term(options);
    int keys = 0;
    if (size.notice) {
      ASSERT_TRUE(term.WaitForTextAnywhere(kNotice)) << how << ": " << term.RowText(1);
      EXPECT_EQ(term.RowText(1).find("keyecho"), std::string::npos) << how;
    } else {
      ExpectProgramShown(term, keys, how);
      EXPECT_LT(term.ResidentKb(), kMemoryBudgetKb) << how;
    }
    EXPECT_FALSE(term.WaitForTextAnywhere("terminal type", 0)) << how;
    term.ReportSize(25, 80);
    ExpectProgramShown(term, keys, how + ", then 25 x 80");
    ExpectEndsCleanly(term, how);
  }
}

TEST(TerminalSizes, AbsurdSizeThroughResize) {
  for (const Size& size : kAbsurdSizes) {
    const std::string how = "resized to " + Describe(size);
    PtyTerminal term(ProgramOptions("keyecho"));
    int keys = 0;
    ExpectProgramShown(term, keys, "25 x 80");
    term.ReportSize(size.rows, size.columns);
    if (size.notice) {
      EXPECT_TRUE(term.WaitForTextAnywhere(kNotice)) << how << ": " << term.RowText(1);
    } else {
      ExpectProgramShown(term, keys, how);
      EXPECT_LT(term.ResidentKb(), kMemoryBudgetKb) << how;
    }
    term.ReportSize(25, 80);
    ExpectProgramShown(term, keys, how + ", then 25 x 80");
    ExpectEndsCleanly(term, how);
  }
}

// One row or one column short of 80 x 25 is too small: the notice says the size there is, and
// the program's screen is not drawn.
TEST(TerminalSizes, OneRowOrOneColumnShortShowsTheNotice) {
  const Size cases[] = {{24, 80, true}, {25, 79, true}};
  for (const Size& size : cases) {
    const std::string how = "a terminal of " + Describe(size);
    PtyOptions options = ProgramOptions("keyecho");
    options.rows = size.rows;
    options.columns = size.columns;
    PtyTerminal term(options);
    ASSERT_TRUE(term.WaitForTextAnywhere(kNotice)) << how << ": " << term.RowText(1);
    EXPECT_TRUE(term.WaitForTextAnywhere("It is " + std::to_string(size.columns) + " x " +
                                         std::to_string(size.rows) + " now."))
        << how;
    EXPECT_NE(term.RowText(1), "keyecho") << how;
    term.Send("\x1b");
    ASSERT_TRUE(term.WaitForExit()) << how;
    EXPECT_TRUE(WIFEXITED(term.Status()) && WEXITSTATUS(term.Status()) == 0) << how;
  }
}

// 80 x 24 is the default size of most terminals (and what a 25-row terminal leaves under a
// multiplexer's status line): the notice says what it needs, what it has and how to leave, and
// Esc there ends the program with status 0 and the terminal given back.
TEST(TerminalSizes, AnEightyByTwentyFourStartEndsOnEsc) {
  for (const char* program : {"glyphoplay", "glypho"}) {
    SCOPED_TRACE(program);
    ScopedTempDir dir;
    PtyOptions options = ProgramOptions(program, {"/nl"});
    options.rows = 24;
    PtyTerminal term(options);
    ASSERT_TRUE(term.WaitForTextAnywhere(kNotice)) << term.RowText(12);
    EXPECT_TRUE(term.WaitForTextAnywhere("It is 80 x 24 now."));
    EXPECT_TRUE(term.WaitForTextAnywhere(kWayOut));
    term.Send("x");  // any other key is dropped
    EXPECT_FALSE(term.WaitForExit(300));
    term.Send("\x1b");
    ASSERT_TRUE(term.WaitForExit());
    ASSERT_TRUE(WIFEXITED(term.Status())) << term.Status();
    EXPECT_EQ(WEXITSTATUS(term.Status()), 0);
    ExpectTerminalGivenBack(term, program);
  }
}

// Esc at the notice in the middle of an editor run leaves as Quit does: the pair is finished.
TEST(TerminalSizes, EscAtTheNoticeFinishesTheEditorsPair) {
  ScopedTempDir dir;
  PtyTerminal term(ProgramOptions("glypho", {"/nl"}));
  OpenEditor(term, "small");
  AddGlyphogram(term, "Look before you leap.", 1);
  term.Resize(24, 80);
  ASSERT_TRUE(term.WaitForTextAnywhere(kWayOut));
  term.Send("\x1b");
  ASSERT_TRUE(term.WaitForExit());
  ASSERT_TRUE(WIFEXITED(term.Status())) << term.Status();
  EXPECT_EQ(WEXITSTATUS(term.Status()), 0);
  ExpectTerminalGivenBack(term, "Esc at the notice");
  EXPECT_TRUE(PairInStep("small", 1));
}

}  // namespace
