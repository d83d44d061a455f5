// Drawing video memory as a VGA adapter shows it in text mode, into a plain buffer of 32-bit
// pixels: cells of 9 x 16 pixels (720 x 400 for the screen), the 16 standard colours, the ninth
// pixel column repeated for the line-drawing characters C0h-DFh and blank for the others, and
// the hardware cursor in its shape, drawn in the cell's foreground colour while its blink is in
// the visible phase. Only cells that differ from what was drawn last are drawn again. It uses
// no window system: the SDL window and the web page both draw through it.
#pragma once

#include <cstdint>

#include "platform/video.h"
#include "platform/window/psf_font.h"
#include "platform/window/window_palette.h"

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kScreenWidthPixels = kScreenColumns * kCellWidth;  // 720
constexpr int kScreenHeightPixels = kScreenRows * kCellHeight;   // 400

// The VGA palette as 0xRRGGBB, by colour number.
extern const uint32_t kVgaPalette[16];

// The line-drawing range, whose eighth pixel column is repeated into the ninth.
constexpr uint8_t kFirstLineDrawingChar = 0xC0;
constexpr uint8_t kLastLineDrawingChar = 0xDF;

// The scan lines (0-15) the cursor covers in each shape; an empty range when hidden.
struct CursorLines {
  int first;
  int last;
};
CursorLines CursorScanLines(CursorShape shape);

// The cursor blinks as the VGA's does: 8 frames shown, 8 hidden, at 70 frames a second.
constexpr uint64_t kCursorBlinkPhaseUs = 8 * 1000000 / 70;  // 114285 us
bool CursorBlinkShown(uint64_t microseconds);
// Milliseconds (at least 1) until the blink next changes phase.
int MsUntilBlinkChange(uint64_t microseconds);

// The cursor as it is to be drawn.
struct CursorView {
  int column;  // 1-based cell
  int row;
  CursorShape shape;
  bool blinkShown;  // false in the hidden half of the blink
};

// What the target shows, so that the next drawing can leave unchanged cells alone.
struct ScreenPainter {
  WindowPalette palette = WindowPalette::Vga;
  bool valid = false;  // false: nothing drawn yet, everything is drawn
  VideoCell drawn[kScreenRows][kScreenColumns];
  int cursorColumn = 0;  // the cell where a cursor is drawn now; 0 for none
  int cursorRow = 0;
  CursorLines cursorLines{0, -1};
};

// Where each colour's 8 bits go in a pixel, and the bits every pixel has set besides (an
// opaque alpha, for a canvas).
struct PixelLayout {
  int redShift = 16;
  int greenShift = 8;
  int blueShift = 0;
  uint32_t alwaysSet = 0;
};

// A picture of 720 x 400 pixels or larger: rows of `pitch` pixels, 32 bits each.
struct PixelBuffer {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  PixelLayout layout;
};

struct PixelRect {
  int x, y, w, h;
};

struct PixelPaint {
  int cellsDrawn;
  PixelRect changed;  // bounding box of the cells drawn, in pixels (empty when none)
};

// Draws into target what differs from what painter says it shows, and records the new state.
PixelPaint PaintCells(ScreenPainter& painter, const PixelBuffer& target, const ScreenFont& font,
                      const VideoCell (&cells)[kScreenRows][kScreenColumns],
                      const CursorView& cursor);
