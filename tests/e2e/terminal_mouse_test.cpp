// End-to-end: mouse reports from the terminal drive the emulated two-button mouse driver.
// keyecho parks the pointer at the centre (40, 13) and shows the driver on row 21 as
// "M <count> L=<left held> R=<right held> x=<column> y=<row> lp=<left presses> rp=<right>".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/pty_terminal.h"

namespace {

PtyOptions KeyEcho(std::vector<std::pair<std::string, std::string>> env = {}) {
  PtyOptions options;
  options.program = BinaryPath("keyecho");
  options.env = std::move(env);
  return options;
}

std::string X10(int button, int column, int row) {
  return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(32 + column) +
         static_cast<char>(32 + row);
}

struct MouseStepCase {
  const char* name;
  std::string bytes;
  const char* row21;  // what the driver shows afterwards
};

void RunSteps(PtyTerminal& term, const std::vector<MouseStepCase>& steps) {
  for (const MouseStepCase& step : steps) {
    term.Send(step.bytes);
    EXPECT_TRUE(term.WaitForText(21, step.row21)) << step.name << ": " << term.RowText(21);
  }
}

TEST(TerminalMouse, SgrClicksAndMotion) {
  PtyTerminal term(KeyEcho());
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  EXPECT_EQ(term.MouseMode(), VTERM_PROP_MOUSE_MOVE);
  RunSteps(term, {
                     // The first report only tells where the terminal pointer is.
                     {"left press", "\x1b[<0;10;5M", "M 1 L=1 R=0 x=40 y=13 lp=1 rp=0"},
                     {"left release", "\x1b[<0;10;5m", "M 2 L=0 R=0 x=40 y=13 lp=1 rp=0"},
                     {"motion three rows down", "\x1b[<35;10;8M", "M 3 L=0 R=0 x=40 y=16"},
                     {"motion four columns right", "\x1b[<35;14;8M", "M 4 L=0 R=0 x=44 y=16"},
                     {"right press", "\x1b[<2;14;8M", "M 5 L=0 R=1 x=44 y=16 lp=1 rp=1"},
                     {"drag with right held", "\x1b[<34;13;8M", "M 6 L=0 R=1 x=43 y=16"},
                     {"right release", "\x1b[<2;13;8m", "M 7 L=0 R=0 x=43 y=16"},
                     {"wheel up: two rows", "\x1b[<64;13;8M", "M 8 L=0 R=0 x=43 y=14"},
                 });
}

TEST(TerminalMouse, X10Reports) {
  PtyTerminal term(KeyEcho());
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  RunSteps(term, {
                     {"press", X10(0, 20, 10), "M 1 L=1 R=0 x=40 y=13 lp=1 rp=0"},
                     {"release", X10(3, 20, 10), "M 2 L=0 R=0 x=40 y=13"},
                     {"motion", X10(35, 18, 12), "M 3 L=0 R=0 x=38 y=15"},
                 });
}

// rxvt-unicode (9.25 to 9.31) reports motion before the first press as button -1 (31), and
// motion after a release with the button last released, as if it were still held.
TEST(TerminalMouse, RxvtUnicodeMotion) {
  PtyTerminal term(KeyEcho());
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  RunSteps(term, {
                     // The first report only tells where the terminal pointer is.
                     {"motion before any press, three rows down", "\x1b[<31;10;5M\x1b[<31;10;8M",
                      "M 1 L=0 R=0 x=40 y=16"},
                     {"left press", "\x1b[<0;10;8M", "M 2 L=1 R=0 x=40 y=16 lp=1 rp=0"},
                     {"left release", "\x1b[<0;10;8m", "M 3 L=0 R=0 x=40 y=16"},
                     {"four columns right", "\x1b[<32;14;8M", "M 4 L=0 R=0 x=44 y=16"},
                 });
}

// With GLYPHO_MOUSE=off the terminal is not asked for mouse reports.
TEST(TerminalMouse, TurnedOff) {
  PtyTerminal term(KeyEcho({{"GLYPHO_MOUSE", "off"}}));
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  EXPECT_EQ(term.MouseMode(), VTERM_PROP_MOUSE_NONE);
}

}  // namespace
