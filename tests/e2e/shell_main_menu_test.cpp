// Both programs in a real pseudo-terminal: the main screen and menu with their glyphs and
// colours, Quit by its function key with status 0 and the terminal given back, --version
// without taking the terminal, and the title sequence that a key cuts short.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "e2e/pty_terminal.h"
#include "e2e/xterm_keys.h"

namespace {

struct ProgramCase {
  const char* program;
  const char* quitKey;  // the xterm sequence of the Quit item's function key
  const char* subtitle;
  int boxLeft;
  int boxRight;
  int boxBottom;
  std::vector<std::string> items;
};

PtyOptions RunOf(const char* program, const char* argument) {
  return ProgramOptions(program, {argument});
}

const std::vector<ProgramCase>& Programs() {
  static const std::vector<ProgramCase> programs = {
      {"glypho",
       "\x1bOS",
       "Version 1.0",
       24,
       55,
       19,
       {"F1 Create Glyphograms", "F2 Play GLYPHO", "F3 Announcement", "F4 Quit"}},
      {"glyphoplay",
       "\x1bOR",
       "Version 1.1",
       27,
       52,
       18,
       {"F1 Play GLYPHO", "F2 Announcement", "F3 Quit"}},
  };
  return programs;
}

struct GlyphProbe {
  int column;
  int row;
  char32_t ch;
  int pcForeground;
  int pcBackground;
};

void ExpectGlyph(PtyTerminal& term, const GlyphProbe& p, const char* program) {
  const PtyCell cell = term.Cell(p.column, p.row);
  EXPECT_EQ(cell.ch, p.ch) << program << " " << p.column << "," << p.row;
  EXPECT_EQ(cell.fg, kAnsiOfPc[p.pcForeground]) << program << " " << p.column << "," << p.row;
  EXPECT_EQ(cell.bg, kAnsiOfPc[p.pcBackground]) << program << " " << p.column << "," << p.row;
}

TEST(ShellEndToEnd, MainScreenAndMenuThenQuitGivesTheTerminalBack) {
  for (const ProgramCase& c : Programs()) {
    PtyTerminal term(RunOf(c.program, "/nl"));
    ASSERT_TRUE(term.Started()) << c.program;
    ASSERT_TRUE(term.WaitForText(2, "* * *  BRINDLEWOOD  * * *")) << c.program;
    ASSERT_TRUE(term.WaitForText(13 + static_cast<int>(c.items.size()), c.items.back()))
        << c.program;
    EXPECT_TRUE(term.AltScreen()) << c.program;

    const std::vector<GlyphProbe> probes = {
        {1, 1, U'╔', 15, 0},
        {80, 3, U'╝', 15, 0},
        {28, 2, U'*', 15, 4},
        {1, 4, U'▓', 1, 0},
        {80, 23, U'▓', 1, 0},
        {c.boxLeft, 10, U'╔', 1, 3},
        {c.boxRight, c.boxBottom, U'╝', 1, 3},
        {c.boxLeft + 4, 14, U'►', 1, 4},
        {c.boxLeft + 5, 14, U'F', 15, 4},
        {c.boxLeft + 5, 15, U'F', 0, 3},
    };
    for (const GlyphProbe& p : probes) ExpectGlyph(term, p, c.program);
    EXPECT_NE(term.RowText(12).find(c.subtitle), std::string::npos) << c.program;
    for (size_t i = 0; i < c.items.size(); ++i) {
      EXPECT_NE(term.RowText(14 + static_cast<int>(i)).find(c.items[i]), std::string::npos)
          << c.program << " " << c.items[i];
    }
    EXPECT_NE(term.RowText(24).find("Brindlewood"), std::string::npos) << c.program;
    EXPECT_NE(term.RowText(25).find("GLYPHO"), std::string::npos) << c.program;

    // Waiting in the menu costs no processor time.
    const double cpuBefore = term.CpuSeconds();
    term.Pump(500);
    EXPECT_LT(term.CpuSeconds() - cpuBefore, 0.1) << c.program;

    term.Send(c.quitKey);
    ASSERT_TRUE(term.WaitForExit()) << c.program;
    EXPECT_TRUE(WIFEXITED(term.Status())) << c.program;
    EXPECT_EQ(WEXITSTATUS(term.Status()), 0) << c.program;
    EXPECT_FALSE(term.AltScreen()) << c.program;
    EXPECT_TRUE(term.CursorVisible()) << c.program;
    EXPECT_EQ(term.MouseMode(), VTERM_PROP_MOUSE_NONE) << c.program;
    const termios modes = term.Modes();
    EXPECT_TRUE(modes.c_lflag & ICANON) << c.program;
    EXPECT_TRUE(modes.c_lflag & ECHO) << c.program;
  }
}

TEST(ShellEndToEnd, VersionPrintsAndLeavesTheTerminalAlone) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"glypho", "glypho (Glypho) 1.1"},
      {"glyphoplay", "glyphoplay (Glypho) 1.1"},
  };
  for (const auto& [program, text] : cases) {
    PtyTerminal term(RunOf(program, "--version"));
    ASSERT_TRUE(term.WaitForExit()) << program;
    EXPECT_EQ(WEXITSTATUS(term.Status()), 0) << program;
    EXPECT_EQ(term.RowText(1), text) << program;
    EXPECT_FALSE(term.AltScreen()) << program;
  }
}

TEST(ShellEndToEnd, UpperCaseSwitchShowsTheTitlesAndAKeyCutsTheLogoShort) {
  PtyTerminal term(RunOf("glyphoplay", "/NL"));
  ASSERT_TRUE(term.WaitForTextAnywhere("R I N D L E W O O D"));
  EXPECT_FALSE(term.CursorVisible());  // hidden for the whole title sequence
  term.Send("x");
  // The animation starts on a blue screen with the first symbol; the logo is gone.
  ASSERT_TRUE(
      term.WaitUntil([&] { return term.Cell(1, 1).ch == 0 || term.Cell(1, 1).ch == U' '; }, 1000));
  EXPECT_EQ(term.Cell(1, 1).bg, kAnsiOfPc[1]);
  // 4.8 s of animation and the last 2.9 s wait, then the main menu.
  ASSERT_TRUE(term.WaitForText(16, "F3 Quit", 12000));
  EXPECT_NE(term.RowText(2).find("BRINDLEWOOD"), std::string::npos);
  term.Send(kF3);
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(WEXITSTATUS(term.Status()), 0);
}

}  // namespace
