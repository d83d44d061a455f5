// The player in a real pseudo-terminal: glyphoplay chooses the reference puzzle file, a letter
// typed on the Hilite appears in every cell of its symbol, F9 saves it, and after leaving and
// choosing the Glyphogram again it is still there; glypho's "Play GLYPHO" opens the chooser.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/pty_terminal.h"
#include "e2e/xterm_keys.h"
#include "test_support/fixture_files.h"
#include "test_support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs the test in a fresh temporary directory holding a copy of the reference puzzle file;
// the programs started from here inherit it as their current directory.
class PlayerEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopyFixture("REFERENCE.GLP", dir_.path() / "REFERENCE.GLP"));
  }
  std::vector<unsigned char> PuzzleBytes() const {
    return ReadBytes(dir_.path() / "REFERENCE.GLP");
  }
  ScopedTempDir dir_;
};

PtyOptions RunWithoutTitles(const char* program) {
  return ProgramOptions(program, {"/nl"});
}

// "LOOK BEFORE YOU LEAP" on 20 columns: cell c at column 20 + 2c - 1 of row 5; Y is cell 13.
constexpr int kYColumn = 45;
// Key entry 1 (Y) has its symbol at column 7 and its letter at column 9 of row 18.
constexpr int kYLetterColumn = 9;

void ExpectYShown(PtyTerminal& term, const char* when) {
  const PtyCell cell = term.Cell(kYColumn, 5);
  EXPECT_EQ(cell.ch, U'Y') << when;
  EXPECT_EQ(cell.fg, kAnsiOfPc[15]) << when;
  EXPECT_EQ(cell.bg, kAnsiOfPc[4]) << when;
  EXPECT_EQ(term.Cell(kYLetterColumn, 18).ch, U'Y') << when;
  // The saved O and L are there as well.
  EXPECT_EQ(term.Cell(23, 5).ch, U'O') << when;
  EXPECT_EQ(term.Cell(21, 5).ch, U'L') << when;
}

TEST_F(PlayerEndToEnd, GlyphoplayTypesSavesAndShowsTheLetterAgain) {
  PtyTerminal term(RunWithoutTitles("glyphoplay"));
  ASSERT_TRUE(term.Started());
  ASSERT_TRUE(term.WaitForText(14, "F1 Play GLYPHO"));
  term.Send(kF1);  // F1: Play GLYPHO
  ASSERT_TRUE(term.WaitForText(3, "Choose a Glyphogram file"));
  ASSERT_TRUE(term.WaitForText(6, "REFERENCE"));
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText(13, "and contains 2 Glyphogram(s)."));
  EXPECT_NE(term.RowText(11).find("Ada Lovelace"), std::string::npos);
  term.Send("x");
  ASSERT_TRUE(term.WaitForText(6, "Proverb"));
  EXPECT_NE(term.RowText(1).find("This GLYPHOGRAM was created by Ada Lovelace"), std::string::npos);
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText(25, "F10/Esc-Quit"));
  ASSERT_TRUE(term.WaitForText(3, "Proverb"));
  EXPECT_EQ(term.Cell(kYColumn, 5).ch, U'ⁿ');  // Y's symbol, 252

  term.Send("y");
  ASSERT_TRUE(term.WaitUntil([&] { return term.Cell(kYColumn, 5).ch == U'Y'; }));
  term.Settle();
  ExpectYShown(term, "typed");
  term.Send(kF9);
  term.Settle(200);
  term.Send("\x1b");  // Esc: back to the list
  ASSERT_TRUE(term.WaitUntil([&] { return term.Cell(kYColumn, 5).ch != U'Y'; }));
  ASSERT_TRUE(term.WaitForText(6, "Proverb"));
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText(25, "F10/Esc-Quit"));
  ASSERT_TRUE(term.WaitUntil([&] { return term.Cell(kYColumn, 5).ch == U'Y'; }));
  term.Settle();
  ExpectYShown(term, "after leaving and choosing it again");

  term.Send(kF10);  // F10: back to the list
  ASSERT_TRUE(term.WaitForText(6, "Proverb"));
  term.Send("\x1b");  // Esc: back to the main menu
  ASSERT_TRUE(term.WaitForText(16, "F3 Quit"));
  term.Send(kF3);  // F3: Quit
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_TRUE(WIFEXITED(term.Status()));
  EXPECT_EQ(WEXITSTATUS(term.Status()), 0);

  // The file holds the Y on entry 1 of Glyphogram 1, and no Hilite.
  const std::vector<unsigned char> bytes = PuzzleBytes();
  ASSERT_EQ(bytes.size(), 3u * 1053);
  EXPECT_EQ(bytes[1053 + 873 + 4], 'Y');
  for (int k = 0; k < 30; ++k) EXPECT_EQ(bytes[1053 + 873 + 6 * k + 5], 0) << k;
}

TEST_F(PlayerEndToEnd, GlyphoPlayEntryOpensTheChooser) {
  PtyTerminal term(RunWithoutTitles("glypho"));
  ASSERT_TRUE(term.Started());
  ASSERT_TRUE(term.WaitForText(15, "F2 Play GLYPHO"));
  term.Send(kF2);  // F2: Play GLYPHO
  ASSERT_TRUE(term.WaitForText(3, "Choose a Glyphogram file"));
  ASSERT_TRUE(term.WaitForText(6, "REFERENCE"));
  term.Send("\x1b");  // Esc in the chooser: back to the main menu
  ASSERT_TRUE(term.WaitForText(17, "F4 Quit"));
  term.Send(kF4);
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(WEXITSTATUS(term.Status()), 0);
}

}  // namespace
