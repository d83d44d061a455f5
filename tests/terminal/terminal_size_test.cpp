// The terminal's size as the program takes it, read from a pseudo-terminal of the test's own: what
// the terminal reports, each side bounded by 1000 (a reported 65 535 is taken as 1000), and 0
// where it reports nothing.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "platform/terminal/terminal_state.h"

namespace {

TEST(TerminalSize, EachSideIsBoundedByAThousand) {
  struct SizeCase {
    unsigned short rows, columns;  // reported
    int wantRows, wantColumns;     // taken
  };
  const SizeCase cases[] = {
      {25, 80, 25, 80},           {0, 0, 0, 0},
      {24, 79, 24, 79},           {999, 1000, 999, 1000},
      {1001, 80, 1000, 80},       {25, 1001, 25, 1000},
      {65535, 65535, 1000, 1000}, {32768, 5000, 1000, 1000},
  };
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
    winsize size{};
    size.ws_row = c.rows;
    size.ws_col = c.columns;
    ASSERT_EQ(ioctl(master, TIOCSWINSZ, &size), 0);
    const TerminalSize taken = ReadTerminalSize(slave);
    EXPECT_EQ(taken.rows, c.wantRows);
    EXPECT_EQ(taken.cols, c.wantColumns);
  }
  close(slave);
  close(master);
}

}  // namespace
