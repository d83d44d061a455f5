// The least bytes an xterm-compatible terminal must receive to change what one screen shows
// into another: the changed cells' glyphs, the colour changes between them and the cursor moves
// to reach them, the shortest of the usual forms each time.
#pragma once

#include <cstddef>

#include "e2e/pty_terminal.h"

struct ScreenShot {
  PtyCell cells[25][80];
  int cursorRow;  // 1-based
  int cursorColumn;
  bool cursorVisible;
  PtyCell pen;  // the terminal's current attributes: an update starts from them
};

ScreenShot TakeScreenShot(PtyTerminal& term);
size_t CountChangedCells(const ScreenShot& before, const ScreenShot& after);
// With `repeat`, the terminal also has REP (ECMA-48: repeat the last character written n times,
// ESC [ n b), as xterm does.
size_t LeastUpdateBytes(const ScreenShot& before, const ScreenShot& after, bool repeat = false);
// Every cell's glyph in screen order, with the colour changes between them: the least a full
// repaint of the screen can send (with `repeat`, runs of one glyph in one colour as the glyph
// and a REP where that is shorter).
size_t RepaintBytes(const ScreenShot& shot, bool repeat = false);
