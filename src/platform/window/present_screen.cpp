// Showing video memory in the window: the renderer draws the cells that changed into the
// screen picture, and only that rectangle is scaled into the window's surface and sent to the
// display. The whole window is drawn again only when it asks for it (exposed, resized).
#include "platform/clock.h"
#include "platform/video.h"
#include "platform/window/window_scaler.h"
#include "platform/window/window_state.h"

bool VideoIsMonochrome() {
  // The palette is chosen before the program's InitScreen asks.
  return windowSession.painter.palette != WindowPalette::Vga;
}

bool CursorBlinking() {
  const WindowSession& s = windowSession;
  if (!s.started || videoCursorShape == CursorShape::Hidden) return false;
  // A minimised or hidden window is not looked at: its cursor need not wake the program.
  return (SDL_GetWindowFlags(s.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

namespace {

// The scale map for the window's size now, made again when the size changed.
const ScaleMap& MapFor(WindowSession& s, const SDL_Surface* window) {
  Viewport view = FitViewport(window->w, window->h, s.logicalHeight, s.fixedScale);
  const Viewport& was = s.scaleMap.view;
  if (view.x != was.x || view.y != was.y || view.width != was.width || view.height != was.height ||
      s.scaleMap.across.first.empty())
    s.scaleMap = MapViewport(view, kScreenWidthPixels, kScreenHeightPixels);
  return s.scaleMap;
}

// The whole window: black around the picture, the picture itself.
void DrawWholeWindow(WindowSession& s, SDL_Surface* window) {
  SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
  if (window->format->BytesPerPixel == 4 && window->format->format == s.screen->format->format) {
    if (SDL_MUSTLOCK(window)) SDL_LockSurface(window);
    CopyScaled(s.screen, window, MapFor(s, window),
               SDL_Rect{0, 0, kScreenWidthPixels, kScreenHeightPixels});
    if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
  } else {
    // A window of another pixel layout: SDL converts and scales the whole picture.
    Viewport view = FitViewport(window->w, window->h, s.logicalHeight, s.fixedScale);
    SDL_Rect to{view.x, view.y, view.width, view.height};
    SDL_BlitScaled(s.screen, nullptr, window, &to);
  }
  SDL_UpdateWindowSurface(s.window);
}

}  // namespace

void PresentScreen() {
  WindowSession& s = windowSession;
  if (!s.started) return;
  CursorView cursor{videoCursorColumn, videoCursorRow, videoCursorShape,
                    CursorBlinkShown(ClockMicroseconds())};
  PaintResult painted = PaintScreen(s.painter, s.screen, s.font, videoMemory, cursor);
  SDL_Surface* window = SDL_GetWindowSurface(s.window);
  if (window == nullptr) return;
  bool sameLayout =
      window->format->BytesPerPixel == 4 && window->format->format == s.screen->format->format;
  if (s.frameStale || (painted.cellsDrawn > 0 && !sameLayout)) {
    s.frameStale = false;
    DrawWholeWindow(s, window);
    return;
  }
  if (painted.cellsDrawn == 0) return;
  if (SDL_MUSTLOCK(window)) SDL_LockSurface(window);
  SDL_Rect changed = CopyScaled(s.screen, window, MapFor(s, window), painted.changed);
  if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
  if (changed.w > 0 && changed.h > 0 && !SendRectangleToX11(s.window, window, changed)) {
    SDL_UpdateWindowSurfaceRects(s.window, &changed, 1);
  }
}
