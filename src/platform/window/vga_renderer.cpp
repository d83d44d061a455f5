// The renderer into an SDL surface: the surface's pixels, locked where SDL asks for it, are
// the renderer's buffer, in the surface's own colour layout.
#include "platform/window/vga_renderer.h"

PaintResult PaintScreen(ScreenPainter& painter, SDL_Surface* target, const ScreenFont& font,
                        const VideoCell (&cells)[kScreenRows][kScreenColumns],
                        const CursorView& cursor) {
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  PixelBuffer buffer;
  buffer.pixels = static_cast<uint32_t*>(target->pixels);
  buffer.width = target->w;
  buffer.height = target->h;
  buffer.pitch = target->pitch / 4;
  buffer.layout.redShift = target->format->Rshift;
  buffer.layout.greenShift = target->format->Gshift;
  buffer.layout.blueShift = target->format->Bshift;
  buffer.layout.alwaysSet = target->format->Amask;  // opaque where the layout has an alpha
  PixelPaint painted = PaintCells(painter, buffer, font, cells, cursor);
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return PaintResult{painted.cellsDrawn, SDL_Rect{painted.changed.x, painted.changed.y,
                                                  painted.changed.w, painted.changed.h}};
}
