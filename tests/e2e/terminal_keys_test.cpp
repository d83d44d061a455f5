// End-to-end: keys as a real xterm sends them reach the program as the PC keystrokes it expects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/pty_terminal.h"

namespace {

PtyOptions KeyEcho() {
  PtyOptions options;
  options.program = BinaryPath("keyecho");
  return options;
}

struct KeyCase {
  const char* name;
  std::string bytes;
  int ch;
  int scan;
};

TEST(TerminalKeys, XtermBytesBecomePcKeys) {
  const std::vector<KeyCase> cases = {
      {"F1", "\x1bOP", 0, 59},
      {"F10", "\x1b[21~", 0, 68},
      {"Shift+Tab", "\x1b[Z", 0, 15},
      {"Alt+A",
       "\x1b"
       "a",
       0, 30},
      {"Ctrl+Left", "\x1b[1;5D", 0, 115},
      {"Ctrl+PgUp", "\x1b[5;5~", 0, 132},
      {"Del", "\x1b[3~", 0, 83},
      {"Backspace (DEL)", "\x7f", 8, 14},
      {"Enter", "\r", 13, 28},
      // Raw mode: the terminal's own control characters are plain keys, as on the PC.
      {"Ctrl+C", "\x03", 3, 46},
      {"Ctrl+Z", "\x1a", 26, 44},
      {"Ctrl+S", "\x13", 19, 31},
      {"Ctrl+V", "\x16", 22, 47},
      {"Ctrl+\\", "\x1c", 28, 43},
      {"letter", "x", 'x', 45},
      {"e acute", "\xc3\xa9", 130, 0},
      {"lone Esc", "\x1b", 27, 1},
  };
  PtyTerminal term(KeyEcho());
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  int count = 0;
  for (const KeyCase& c : cases) {
    term.Send(c.bytes);
    std::string prefix = "K " + std::to_string(++count) + " ";
    ASSERT_TRUE(term.WaitForText(20, prefix)) << c.name << " gave no key: " << term.RowText(20);
    EXPECT_EQ(term.RowText(20),
              prefix + "ch=" + std::to_string(c.ch) + " scan=" + std::to_string(c.scan))
        << c.name;
  }
  term.Send("\x11");
  EXPECT_TRUE(term.WaitForExit());
}

// A lone Esc comes through promptly, well before a second has passed.
TEST(TerminalKeys, LoneEscIsPrompt) {
  PtyTerminal term(KeyEcho());
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  auto start = std::chrono::steady_clock::now();
  term.Send("\x1b");
  ASSERT_TRUE(term.WaitForText(20, "K 1 ch=27 scan=1"));
  auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 300);
}

// A sequence split across two writes, 10 ms apart, is still one key.
TEST(TerminalKeys, SplitSequence) {
  PtyTerminal term(KeyEcho());
  ASSERT_TRUE(term.WaitForText(1, "keyecho"));
  term.Send("\x1b[1;");
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  term.Send("5C");
  EXPECT_TRUE(term.WaitForText(20, "K 1 ch=0 scan=116")) << term.RowText(20);
  term.Send("z");
  EXPECT_TRUE(term.WaitForText(20, "K 2 ch=122")) << term.RowText(20);
}

}  // namespace
