// The terminal's size as the program takes it: what the terminal reports, kept within bounds
// that every screen structure can be sized from.
#include <sys/ioctl.h>

#include "platform/terminal/terminal_state.h"

TerminalSize ReadTerminalSize(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return TerminalSize{0, 0};
  int rows = size.ws_row < kMaxTerminalRows ? size.ws_row : kMaxTerminalRows;
  int cols = size.ws_col < kMaxTerminalColumns ? size.ws_col : kMaxTerminalColumns;
  return TerminalSize{rows, cols};
}
