// The screen picture into the window: the 720 x 400 surface the renderer draws, scaled by a
// whole factor across and to the chosen aspect down (each window row shows the source row
// under it), centred with black around it. Only the rectangle given is copied, so that a
// blinking cursor costs one cell's pixels.
#pragma once

#include <SDL.h>

// Where the picture lies in a window of the given size.
struct Viewport {
  int x, y;           // top-left corner in the window
  int scale;          // window pixels per source pixel across
  int width, height;  // size in the window
};

// The largest whole scale of the picture (720 wide, logicalHeight high at scale 1) that fits.
Viewport FitViewport(int windowWidth, int windowHeight, int logicalHeight);

// Copies the source rectangle (in source pixels) into the window surface (both 32 bits a pixel,
// same layout); answers the window rectangle that changed.
SDL_Rect CopyScaled(const SDL_Surface* source, SDL_Surface* window, const Viewport& view,
                    const SDL_Rect& area);
