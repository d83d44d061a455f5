// The cell writer: keeps what the terminal shows in the screen's 80 x 25 cells and turns each new
// frame into the fewest bytes it can find that leave every cell exactly as the frame has it
// (glyph, colours and attributes, blanks included): for every changed cell the cheapest cursor
// move in bytes (or the unchanged cells before it written again), one combined attribute change
// with only the parts that changed, and the glyph, or one erase for a run of blanks that an erase
// leaves exactly so, or the glyph once and a repeat (rep) for a run of one glyph in one pen. It
// writes nothing at the end of a frame but the cursor's place and visibility; a cursor that cannot
// be hidden is parked on the last cell written.
#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal/terminfo_caps.h"
#include "platform/video.h"

enum TermAttribute : uint8_t {
  kTermBold = 1,
  kTermDim = 2,
  kTermReverse = 4,
  kTermUnderline = 8,
  kTermStandout = 16,
};

// Colours are terminal colour numbers, -1 for the terminal's own.
struct TermPen {
  int16_t fg = -1;
  int16_t bg = -1;
  uint8_t attrs = 0;
  bool operator==(const TermPen&) const = default;
};

// One cell as the terminal is to show it: its bytes (UTF-8, ASCII, or the character that selects
// a line-drawing glyph from the alternate set), and the pen.
struct TermCell {
  char text[4] = {' ', 0, 0, 0};
  uint8_t size = 1;  // 0: not known (never equal to anything)
  bool alternate = false;
  TermPen pen;
};

struct CellWriter {
  TerminfoCaps caps;
  int rows = kScreenRows;  // the terminal's size
  int columns = kScreenColumns;
  TermCell shown[kScreenRows][kScreenColumns];
  bool valid = false;  // false: the terminal shows something unknown; the next frame clears it
  TermPen pen;
  bool penKnown = false;
  int alternate = -1;  // the alternate set: 1 on, 0 off, -1 not known
  int cursorRow = -1;  // 0-based; -1 not known
  int cursorColumn = -1;
  bool wrapPending = false;  // the last column was just written (am and xenl)
  int cursorVisible = -1;    // -1 not known
  int lastRow = -1;          // the last cell the frame being written changed; -1 none
  int lastColumn = -1;
  std::string out;  // bytes to send
};

// The terminal's content, pen and cursor are no longer known (start, resize, continue, notice).
void WriterForget(CellWriter& writer);

// Adds to writer.out what turns the terminal into `frame`, with the cursor at the 0-based cell
// given when visible.
void WriterFrame(CellWriter& writer, const TermCell (&frame)[kScreenRows][kScreenColumns],
                 int cursorRow, int cursorColumn, bool cursorVisible);

// Clears the terminal with its own colours and writes plain text lines at the places given,
// cursor hidden; afterwards nothing is known (used for the notice to enlarge the terminal).
void WriterClearScreen(CellWriter& writer);
void WriterText(CellWriter& writer, int row, int column, const std::string& text);
void WriterCursorVisible(CellWriter& writer, bool visible);
void WriterResetPen(CellWriter& writer);  // the terminal's own colours and no attributes
void WriterMoveTo(CellWriter& writer, int row, int column);
