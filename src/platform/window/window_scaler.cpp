// Nearest-pixel scaling of the screen picture into the window surface.
#include "platform/window/window_scaler.h"

#include <algorithm>
#include <cstdint>

#include "platform/window/vga_renderer.h"

Viewport FitViewport(int windowWidth, int windowHeight, int logicalHeight) {
  int scale = std::max(1, std::min(windowWidth / kScreenWidthPixels, windowHeight / logicalHeight));
  int width = kScreenWidthPixels * scale;
  int height = logicalHeight * scale;
  return Viewport{std::max(0, (windowWidth - width) / 2), std::max(0, (windowHeight - height) / 2),
                  scale, width, height};
}

SDL_Rect CopyScaled(const SDL_Surface* source, SDL_Surface* window, const Viewport& view,
                    const SDL_Rect& area) {
  // Window row y shows source row y * 400 / height: the rows that show area's rows.
  int64_t h = view.height;
  int yStart = static_cast<int>((area.y * h + kScreenHeightPixels - 1) / kScreenHeightPixels);
  int yEnd =
      static_cast<int>(((area.y + area.h) * h + kScreenHeightPixels - 1) / kScreenHeightPixels);
  int xStart = view.x + area.x * view.scale;
  int xEnd = std::min(window->w, xStart + area.w * view.scale);
  yEnd = std::min(yEnd, window->h - view.y);
  for (int y = yStart; y < yEnd; ++y) {
    int sourceRow = static_cast<int>(y * int64_t(kScreenHeightPixels) / h);
    const auto* from =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(source->pixels) +
                                          sourceRow * source->pitch) +
        area.x;
    auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(window->pixels) +
                                           (view.y + y) * window->pitch);
    for (int x = xStart, i = 0; x < xEnd; ++i) {
      uint32_t pixel = from[i];
      for (int k = 0; k < view.scale && x < xEnd; ++k) to[x++] = pixel;
    }
  }
  return SDL_Rect{xStart, view.y + yStart, xEnd - xStart, std::max(0, yEnd - yStart)};
}
