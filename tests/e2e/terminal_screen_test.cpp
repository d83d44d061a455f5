// End-to-end: what the terminal shows. Code page 437 glyphs, PC colours on 16- and 8-colour
// terminals, the monochrome look under NO_COLOR, line-drawing stand-ins without UTF-8, the
// cursor shapes, and the enlarge notice while the terminal is too small.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/pty_terminal.h"

namespace {

PtyOptions KeyEcho(std::vector<std::pair<std::string, std::string>> env = {},
                   std::string term = "xterm-256color") {
  PtyOptions options;
  options.program = BinaryPath("keyecho");
  options.term = std::move(term);
  options.env = std::move(env);
  return options;
}

// keyecho shows byte b at column b % 64 + 1 of row 3 + b / 64.
PtyCell ByteCell(PtyTerminal& term, int b) {
  return term.Cell(b % 64 + 1, 3 + b / 64);
}

TEST(TerminalScreen, CodePageGlyphs) {
  PtyTerminal term(KeyEcho());
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  struct Glyph {
    int byte;
    char32_t cp;
  };
  const Glyph glyphs[] = {
      {1, U'\u263A'},   {7, U'\u2022'},   {8, U'\u25D8'},   {10, U'\u25D9'},  {13, U'\u266A'},
      {16, U'\u25BA'},  {27, U'\u2190'},  {65, U'A'},       {127, U'\u2302'}, {130, U'\u00E9'},
      {176, U'\u2591'}, {177, U'\u2592'}, {178, U'\u2593'}, {179, U'\u2502'}, {186, U'\u2551'},
      {187, U'\u2557'}, {196, U'\u2500'}, {197, U'\u253C'}, {201, U'\u2554'}, {205, U'\u2550'},
      {219, U'\u2588'}, {220, U'\u2584'}, {221, U'\u258C'}, {222, U'\u2590'}, {223, U'\u2580'},
      {224, U'\u03B1'}, {254, U'\u25A0'},
  };
  for (const Glyph& g : glyphs) EXPECT_EQ(ByteCell(term, g.byte).ch, g.cp) << "byte " << g.byte;
  // No byte reached the terminal as a control: every cell of the card holds a glyph, and the
  // rows after it are intact (a stray line feed or escape would have moved them).
  for (int b = 0; b < 256; ++b) {
    char32_t ch = ByteCell(term, b).ch;
    if (b == 0 || b == 32 || b == 255) {
      EXPECT_TRUE(ch == 0 || ch == U' ' || ch == U'\u00A0') << "byte " << b;
    } else {
      EXPECT_GT(ch, U' ') << "byte " << b;
    }
  }
  EXPECT_EQ(term.RowText(8), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(term.RowText(9), "abcdefgh");
}

TEST(TerminalScreen, SixteenColours) {
  PtyTerminal term(KeyEcho());
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  for (int fg = 0; fg < 16; ++fg) {
    PtyCell cell = term.Cell(fg + 1, 8);
    EXPECT_EQ(cell.fg, kAnsiOfPc[fg]) << "foreground " << fg;
    EXPECT_EQ(cell.bg, 0) << "foreground " << fg;
  }
  for (int bg = 0; bg < 8; ++bg) {
    PtyCell cell = term.Cell(bg + 1, 9);
    EXPECT_EQ(cell.fg, 15) << "background " << bg;
    EXPECT_EQ(cell.bg, kAnsiOfPc[bg]) << "background " << bg;
  }
  PtyCell frame = term.Cell(1, 10);  // yellow on blue
  EXPECT_EQ(frame.fg, 11);
  EXPECT_EQ(frame.bg, 4);
}

// TERM=xterm offers 8 colours and 64 pairs: bright foregrounds are the dark colour in bold.
TEST(TerminalScreen, EightColoursUseBold) {
  PtyTerminal term(KeyEcho({}, "xterm"));
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  for (int fg = 1; fg < 16; ++fg) {
    PtyCell cell = term.Cell(fg + 1, 8);
    EXPECT_EQ(cell.fg, kAnsiOfPc[fg & 7]) << "foreground " << fg;
    EXPECT_EQ(cell.bg, 0) << "foreground " << fg;
    EXPECT_EQ(cell.bold, fg >= 8) << "foreground " << fg;
  }
  for (int bg = 0; bg < 8; ++bg) {
    PtyCell cell = term.Cell(bg + 1, 9);
    EXPECT_EQ(cell.fg, 7) << "background " << bg;
    EXPECT_TRUE(cell.bold) << "background " << bg;
    EXPECT_EQ(cell.bg, kAnsiOfPc[bg]) << "background " << bg;
  }
}

TEST(TerminalScreen, NoColorLooksMonochrome) {
  PtyTerminal term(KeyEcho({{"NO_COLOR", "1"}}));
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  struct Look {
    int column, row;
    bool bold, reverse;
    const char* what;
  };
  const Look looks[] = {
      {8, 8, false, false, "light grey on black"},  {16, 8, true, false, "white on black"},
      {20, 10, false, true, "black on light grey"}, {32, 10, true, false, "yellow on red"},
      {1, 10, true, false, "yellow on blue"},
  };
  for (const Look& look : looks) {
    PtyCell cell = term.Cell(look.column, look.row);
    EXPECT_EQ(cell.fg, -1) << look.what;
    EXPECT_EQ(cell.bg, -1) << look.what;
    EXPECT_EQ(cell.bold, look.bold) << look.what;
    EXPECT_EQ(cell.reverse, look.reverse) << look.what;
  }
  EXPECT_EQ(term.Cell(1, 8).ch, U' ') << "black on black shows nothing";
}

// Without a UTF-8 locale, frames come through the terminal's line-drawing set and the rest as
// ASCII; double lines become single ones.
TEST(TerminalScreen, LineDrawingWithoutUtf8) {
  PtyTerminal term(KeyEcho({{"LANG", "C"}}));
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  EXPECT_EQ(term.Cell(1, 10).ch, U'\u250C');  // 201 double corner
  EXPECT_EQ(term.Cell(2, 10).ch, U'\u2500');  // 205 double line
  EXPECT_EQ(term.Cell(6, 10).ch, U'\u2500');  // 196
  EXPECT_EQ(ByteCell(term, 130).ch, U'e');
  EXPECT_EQ(ByteCell(term, 26).ch, U'>');        // xterm's line-drawing set has no arrows
  EXPECT_EQ(ByteCell(term, 176).ch, U'\u2592');  // the checker board
  EXPECT_EQ(ByteCell(term, 248).ch, U'*');       // signs that serve as symbols: plain ASCII
  EXPECT_EQ(ByteCell(term, 225).ch, U'3');
}

TEST(TerminalScreen, CursorShapes) {
  PtyTerminal term(KeyEcho());
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  EXPECT_FALSE(term.CursorVisible());
  term.Send("\x15");  // Ctrl+U: underline
  ASSERT_TRUE(term.WaitUntil([&] { return term.CursorVisible(); }));
  EXPECT_TRUE(
      term.WaitUntil([&] { return term.CursorShape() == VTERM_PROP_CURSORSHAPE_UNDERLINE; }));
  EXPECT_EQ(term.CursorRow(), 25);
  EXPECT_EQ(term.CursorColumn(), 1);
  term.Send("\x02");  // Ctrl+B: block
  EXPECT_TRUE(term.WaitUntil([&] { return term.CursorShape() == VTERM_PROP_CURSORSHAPE_BLOCK; }));
  EXPECT_TRUE(term.CursorBlink());
  term.Send("\x0f");  // Ctrl+O: hidden
  EXPECT_TRUE(term.WaitUntil([&] { return !term.CursorVisible(); }));
}

// A terminal that is too small shows the notice and holds the program; keys typed meanwhile are
// dropped; once large enough the whole screen comes back.
TEST(TerminalScreen, EnlargeNotice) {
  PtyTerminal term(KeyEcho());
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  term.Resize(20, 60);
  ASSERT_TRUE(term.WaitForTextAnywhere("Please enlarge the terminal to 80 x 25"));
  term.Send("x");
  term.Pump(100);
  term.Resize(30, 100);
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  EXPECT_EQ(term.RowText(8), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(term.RowText(20), "");
  EXPECT_EQ(term.RowText(26), "");  // beyond the 80 x 25 screen: blank
  term.Send("y");
  EXPECT_TRUE(term.WaitForText(20, "K 1 ch=121")) << term.RowText(20);
  // A very narrow terminal gets the notice word-wrapped.
  term.Resize(10, 20);
  EXPECT_TRUE(term.WaitForTextAnywhere("Please enlarge the"));
}

}  // namespace
