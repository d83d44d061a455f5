// Sharp scaling of the screen picture into the window surface: whole-number enlargement, then
// an area-weighted scale of that image.
#include "platform/window/window_scaler.h"

#include <algorithm>

#include "platform/window/vga_renderer.h"

namespace {

constexpr int kWeightOne = 256;

// One axis: `size` window pixels showing `whole` x `source` intermediate pixels, each of which
// is the source pixel it enlarges. The intermediate image is never larger than the window, so a
// window pixel covers at most two intermediate pixels; it mixes them by the share of its area
// each covers, so that every intermediate pixel gives the same light to the window whatever
// its position, and only the window pixels across an edge are mixed.
ScaleAxis MapAxis(int size, int source, int whole) {
  ScaleAxis axis;
  axis.first.resize(static_cast<size_t>(size));
  axis.second.resize(static_cast<size_t>(size));
  axis.weight.resize(static_cast<size_t>(size));
  const int64_t inner = int64_t(source) * whole;
  for (int i = 0; i < size; ++i) {
    // Window pixel i spans [i, i + 1) * inner / size intermediate pixels; in units of 1 / size,
    // [start, end).
    const int64_t start = int64_t(i) * inner, end = start + inner;
    const int64_t left = std::min(start / size, inner - 1);
    const int64_t edge = (left + 1) * size;  // where the next intermediate pixel begins
    const bool crosses = edge < end && left + 1 < inner;
    axis.first[size_t(i)] = static_cast<int>(left / whole);
    axis.second[size_t(i)] = static_cast<int>((crosses ? left + 1 : left) / whole);
    axis.weight[size_t(i)] = crosses && axis.first[size_t(i)] != axis.second[size_t(i)]
                                 ? static_cast<uint16_t>((end - edge) * kWeightOne / inner)
                                 : 0;
  }
  return axis;
}

// a and b mixed byte by byte, b with weight w of 256.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
  if (w == 0) return a;
  const uint32_t keep = kWeightOne - w;
  const uint32_t low = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
  const uint32_t high =
      (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
  return low | high;
}

// The window pixels [from, to) of an axis whose mixes touch source pixels [start, end).
void Touched(const ScaleAxis& axis, int start, int end, int& from, int& to) {
  const int size = static_cast<int>(axis.first.size());
  from = 0;
  while (from < size && axis.second[size_t(from)] < start) ++from;
  to = from;
  while (to < size && axis.first[size_t(to)] < end) ++to;
}

}  // namespace

Viewport FitViewport(int windowWidth, int windowHeight, int logicalHeight, int scale) {
  int width = 0, height = 0;
  if (scale > 0 && kScreenWidthPixels * scale <= windowWidth &&
      logicalHeight * scale <= windowHeight) {
    width = kScreenWidthPixels * scale;
    height = logicalHeight * scale;
  } else {
    width =
        std::min<int64_t>(windowWidth, int64_t(windowHeight) * kScreenWidthPixels / logicalHeight);
    height = static_cast<int>(int64_t(width) * logicalHeight / kScreenWidthPixels);
  }
  width = std::max(width, 1);
  height = std::max(height, 1);
  return Viewport{std::max(0, (windowWidth - width) / 2),
                  std::max(0, (windowHeight - height) / 2),
                  width,
                  height,
                  std::max(1, width / kScreenWidthPixels),
                  std::max(1, height / kScreenHeightPixels)};
}

ScaleMap MapViewport(const Viewport& view, int sourceWidth, int sourceHeight) {
  return ScaleMap{view, MapAxis(view.width, sourceWidth, view.wholeX),
                  MapAxis(view.height, sourceHeight, view.wholeY)};
}

SDL_Rect CopyScaled(const SDL_Surface* source, SDL_Surface* window, const ScaleMap& map,
                    const SDL_Rect& area) {
  const Viewport& view = map.view;
  int xFrom, xTo, yFrom, yTo;
  Touched(map.across, area.x, area.x + area.w, xFrom, xTo);
  Touched(map.down, area.y, area.y + area.h, yFrom, yTo);
  xTo = std::min(xTo, window->w - view.x);
  yTo = std::min(yTo, window->h - view.y);
  auto SourceRow = [&](int row) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(source->pixels) +
                                             row * source->pitch);
  };
  for (int y = yFrom; y < yTo; ++y) {
    const uint32_t* top = SourceRow(map.down.first[size_t(y)]);
    const uint32_t* bottom = SourceRow(map.down.second[size_t(y)]);
    const uint32_t wy = map.down.weight[size_t(y)];
    auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(window->pixels) +
                                           (view.y + y) * window->pitch) +
               view.x;
    for (int x = xFrom; x < xTo; ++x) {
      const int a = map.across.first[size_t(x)], b = map.across.second[size_t(x)];
      const uint32_t wx = map.across.weight[size_t(x)];
      uint32_t pixel = Mix(top[a], top[b], wx);
      if (wy != 0) pixel = Mix(pixel, Mix(bottom[a], bottom[b], wx), wy);
      to[x] = pixel;
    }
  }
  return SDL_Rect{view.x + xFrom, view.y + yFrom, std::max(0, xTo - xFrom),
                  std::max(0, yTo - yFrom)};
}
