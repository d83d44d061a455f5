// Showing video memory in the canvas: the renderer draws the cells that changed into the
// picture, and only that rectangle is handed to the canvas. The canvas keeps the picture at
// 720 x 400; the page scales it to its size at the 4:3 aspect of a PC monitor.
#include "platform/clock.h"
#include "platform/video.h"
#include "platform/web/web_state.h"

namespace {

// ImageData's bytes are R, G, B, A: as a little-endian 32-bit pixel, red is the low byte.
constexpr PixelLayout kCanvasLayout{0, 8, 16, 0xFF000000u};

}  // namespace

bool VideoIsMonochrome() {
  return false;
}

void PresentScreen() {
  WebSession& s = webSession;
  if (!s.started) return;
  CursorView cursor{videoCursorColumn, videoCursorRow, videoCursorShape,
                    CursorBlinkShown(ClockMicroseconds())};
  PixelBuffer target{s.pixels.data(), kScreenWidthPixels, kScreenHeightPixels, kScreenWidthPixels,
                     kCanvasLayout};
  PixelPaint painted = PaintCells(s.painter, target, s.font, videoMemory, cursor);
  if (painted.cellsDrawn == 0) return;
  PageDraw(s.pixels.data(), painted.changed.x, painted.changed.y, painted.changed.w,
           painted.changed.h);
}
