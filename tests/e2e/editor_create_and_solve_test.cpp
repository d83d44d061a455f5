// The editor in a real pseudo-terminal: glypho creates a puzzle file from a typed quotation,
// and glyphoplay opens it and, with F6 on every key, shows the quotation on the board.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "e2e/pty_terminal.h"
#include "e2e/xterm_keys.h"
#include "test_support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class EditorEndToEnd : public ::testing::Test {
 protected:
  ScopedTempDir dir_;
};

PtyOptions RunWithoutTitles(const char* program) {
  return ProgramOptions(program, {"/nl"});
}

const std::string kQuotation = "LOOK BEFORE YOU LEAP.";
constexpr int kKeyCount = 12;  // L O K B E F R Y U A P and the full stop

// The board row as the cells show it: every character of the quotation, a black square for
// each gap; cells two columns apart, centred.
bool BoardReads(PtyTerminal& term, const std::string& text) {
  const int x0 = (80 - 2 * static_cast<int>(text.size())) / 2;
  for (size_t j = 1; j <= text.size(); ++j) {
    const char32_t want = text[j - 1] == ' ' ? U'█' : static_cast<char32_t>(text[j - 1]);
    if (term.Cell(x0 + 2 * static_cast<int>(j) - 1, 5).ch != want) return false;
  }
  return true;
}

TEST_F(EditorEndToEnd, GlyphoCreatesAndGlyphoplaySolves) {
  {
    PtyTerminal term(RunWithoutTitles("glypho"));
    ASSERT_TRUE(term.Started());
    ASSERT_TRUE(term.WaitForText(14, "F1 Create Glyphograms"));
    term.Send(kF1);  // F1: Create Glyphograms
    ASSERT_TRUE(term.WaitForText(11, "Enter filename :"));
    ASSERT_TRUE(term.WaitForText(13, "or press <ENTER> to Return"));
    term.Send("e2e\r");
    ASSERT_TRUE(term.WaitForText(13, "Author's Name :"));
    term.Send("Tester\x1b[21~");  // F10
    ASSERT_TRUE(term.WaitForText(13, "and contains 0 Glyphogram(s)."));
    ASSERT_TRUE(term.WaitForText(24, "Add"));
    term.Send("a");
    ASSERT_TRUE(term.WaitForText(1, "ENTER THE QUOTATION"));
    term.Send("Look before you leap.\x1b[21~");
    ASSERT_TRUE(term.WaitForText(17, "Description :"));
    term.Send("Proverb\x1b[21~");
    ASSERT_TRUE(term.WaitForText(24, "Abandon"));
    EXPECT_NE(term.RowText(1).find("This GLYPHOGRAM was created by Tester"), std::string::npos);
    EXPECT_NE(term.RowText(3).find("Proverb"), std::string::npos);
    term.Send("s");
    ASSERT_TRUE(term.WaitForText(13, "and contains 1 Glyphogram(s)."));
    term.Send("q");
    ASSERT_TRUE(term.WaitForText(17, "F4 Quit"));
    term.Send(kF4);  // F4: Quit
    ASSERT_TRUE(term.WaitForExit());
    EXPECT_EQ(WEXITSTATUS(term.Status()), 0);
  }
  ASSERT_TRUE(fs::exists("e2e.gsr"));
  ASSERT_TRUE(fs::exists("e2e.glp"));
  EXPECT_EQ(fs::file_size("e2e.gsr"), 2u * 1312);
  EXPECT_EQ(fs::file_size("e2e.glp"), 2u * 1053);

  PtyTerminal term(RunWithoutTitles("glyphoplay"));
  ASSERT_TRUE(term.Started());
  ASSERT_TRUE(term.WaitForText(14, "F1 Play GLYPHO"));
  term.Send(kF1);  // F1: Play GLYPHO
  ASSERT_TRUE(term.WaitForText(6, "e2e"));
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText(13, "and contains 1 Glyphogram(s)."));
  EXPECT_NE(term.RowText(11).find("Tester"), std::string::npos);
  term.Send("x");
  ASSERT_TRUE(term.WaitForText(6, "Proverb"));
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText(25, "F10/Esc-Quit"));
  EXPECT_FALSE(BoardReads(term, kQuotation));
  for (int k = 0; k < kKeyCount; ++k) term.Send("\x1b[17~\x1b[C");  // F6, then Right
  EXPECT_TRUE(term.WaitUntil([&] { return BoardReads(term, kQuotation); }))
      << "row 5 shows " << term.RowText(5);

  term.Send(kF10);  // F10: back to the list
  ASSERT_TRUE(term.WaitForText(6, "Proverb"));
  term.Send("\x1b");  // Esc: back to the main menu
  ASSERT_TRUE(term.WaitForText(16, "F3 Quit"));
  term.Send(kF3);  // F3: Quit
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(WEXITSTATUS(term.Status()), 0);
}

}  // namespace
