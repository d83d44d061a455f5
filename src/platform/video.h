// Video memory: the 80 x 25 text screen as the PC's adapter holds it. Each cell is a code page
// 437 byte and an attribute byte (16 x background + foreground); the hardware cursor has a cell
// and a shape. Everything the program draws goes here; the platform shows it on the real
// terminal (or keeps it for the tests) whenever the program is about to wait.
#pragma once

#include <cstdint>

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

struct VideoCell {
  uint8_t ch;    // code page 437 character
  uint8_t attr;  // 16 x background + foreground
};

// videoMemory[row - 1][column - 1] for 1-based column and row.
extern VideoCell videoMemory[kScreenRows][kScreenColumns];

enum class CursorShape : uint8_t { Underline, Hidden, Block, HalfBlock };

// The hardware cursor, 1-based absolute cell.
extern int videoCursorColumn;
extern int videoCursorRow;
extern CursorShape videoCursorShape;

// --- Provided by each platform (the platform seam, see platform/session.h).

// True when the display shows no colours (monochrome adapter). Set by the platform at start.
bool VideoIsMonochrome();

// Shows what changed in video memory since the last call. Called by the platform itself before
// every wait; the program never needs to call it.
void PresentScreen();
