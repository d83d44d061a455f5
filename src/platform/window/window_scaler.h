// The screen picture into the window: the 720 x 400 surface the renderer draws, shown in the
// largest rectangle of its aspect (4:3, or square pixels) that fits the window, or at a fixed
// whole scale, centred with black around it. The picture is first enlarged by whole numbers
// across and down (every source pixel the same size), and that image then scaled smoothly to
// the rectangle, so that glyph strokes stay even at any size. Only the rectangle given is
// copied, so that a blinking cursor costs one cell's pixels.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// Where the picture lies in a window of the given size.
struct Viewport {
  int x, y;            // top-left corner in the window
  int width, height;   // size in the window
  int wholeX, wholeY;  // the whole-number enlargement across and down before the smooth scale
};

// The picture (720 wide, logicalHeight high at scale 1) in a window: at `scale` when that is
// more than 0 and fits, otherwise filling the window's largest rectangle of the aspect.
Viewport FitViewport(int windowWidth, int windowHeight, int logicalHeight, int scale = 0);

// One axis of the smooth scale: window pixel i (from the viewport's edge) mixes source pixels
// first[i] and second[i], second with weight[i] of 256.
struct ScaleAxis {
  std::vector<int> first, second;
  std::vector<uint16_t> weight;
};
struct ScaleMap {
  Viewport view{};
  ScaleAxis across, down;
};
// The map for a viewport of a picture of sourceWidth x sourceHeight pixels.
ScaleMap MapViewport(const Viewport& view, int sourceWidth, int sourceHeight);

// Copies the source rectangle (in source pixels) into the window surface (both 32 bits a pixel,
// same layout); answers the window rectangle that changed.
SDL_Rect CopyScaled(const SDL_Surface* source, SDL_Surface* window, const ScaleMap& map,
                    const SDL_Rect& area);
