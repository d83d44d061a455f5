// The VGA text-mode renderer (cell_pixels.h) drawing into an SDL surface of any 32-bit RGB
// layout: the surface's memory is handed to it as a plain pixel buffer.
#pragma once

#include <SDL.h>

#include "platform/window/cell_pixels.h"

struct PaintResult {
  int cellsDrawn;
  SDL_Rect changed;  // bounding box of the cells drawn, in pixels (empty when none)
};

// Draws into target (720 x 400 or larger, 32 bits a pixel, any RGB layout) what differs from
// what painter says it shows, and records the new state.
PaintResult PaintScreen(ScreenPainter& painter, SDL_Surface* target, const ScreenFont& font,
                        const VideoCell (&cells)[kScreenRows][kScreenColumns],
                        const CursorView& cursor);
