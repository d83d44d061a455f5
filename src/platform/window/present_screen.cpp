// Showing video memory in the window: the renderer draws the cells that changed into the
// screen surface, only that rectangle goes to the texture, and the window is drawn again only
// when something changed or the window asked for it (exposed, resized).
#include <algorithm>

#include "platform/clock.h"
#include "platform/video.h"
#include "platform/window/window_state.h"

bool VideoIsMonochrome() {
  return false;  // a VGA colour screen
}

bool CursorBlinking() {
  const WindowSession& s = windowSession;
  if (!s.started || videoCursorShape == CursorShape::Hidden) return false;
  // A minimised or hidden window is not looked at: its cursor need not wake the program.
  return (SDL_GetWindowFlags(s.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void PresentScreen() {
  WindowSession& s = windowSession;
  if (!s.started) return;
  CursorView cursor{videoCursorColumn, videoCursorRow, videoCursorShape,
                    CursorBlinkShown(ClockMicroseconds())};
  PaintResult painted = PaintScreen(s.painter, s.screen, s.font, videoMemory, cursor);
  if (painted.cellsDrawn > 0) {
    const SDL_Rect& r = painted.changed;
    const auto* pixels =
        static_cast<const uint8_t*>(s.screen->pixels) + r.y * s.screen->pitch + r.x * 4;
    SDL_UpdateTexture(s.texture, &r, pixels, s.screen->pitch);
    s.frameStale = true;
  }
  if (!s.frameStale) return;
  s.frameStale = false;
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
  SDL_RenderPresent(s.renderer);
}
