// Sending a changed rectangle of the window's surface straight to an X11 display: SDL's own
// update waits for the server's reply to every frame (a round trip), which would wake an idle
// program a second time at each cursor blink. The request is only written here; the server
// draws it in turn. Other video drivers, and pixel layouts that X11 cannot take as they are,
// keep SDL's update.
// The project's headers first: Xlib's macros (None, Bool) would clash with their names.
#include "platform/window/window_state.h"
// clang-format off
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

namespace {

// The display's drawing state for the window, made at the first update.
struct X11Target {
  bool tried = false;
  Display* display = nullptr;
  ::Window window = 0;
  GC gc = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
};
X11Target target;

bool Prepare(SDL_Window* window) {
  if (target.tried) return target.gc != nullptr;
  target.tried = true;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  XWindowAttributes attributes;
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) {
    return false;
  }
  if (attributes.depth != 24 && attributes.depth != 32) return false;
  target.display = info.info.x11.display;
  target.window = info.info.x11.window;
  target.visual = attributes.visual;
  target.depth = attributes.depth;
  target.gc = XCreateGC(target.display, target.window, 0, nullptr);
  return target.gc != nullptr;
}

}  // namespace

bool SendRectangleToX11(SDL_Window* window, SDL_Surface* surface, const SDL_Rect& rect) {
  if (surface->format->BytesPerPixel != 4 || !Prepare(window)) return false;
  XImage* image =
      XCreateImage(target.display, target.visual, static_cast<unsigned>(target.depth), ZPixmap, 0,
                   static_cast<char*>(surface->pixels), static_cast<unsigned>(surface->w),
                   static_cast<unsigned>(surface->h), 32, surface->pitch);
  if (image == nullptr) return false;
  XPutImage(target.display, target.window, target.gc, image, rect.x, rect.y, rect.x, rect.y,
            static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
  image->data = nullptr;  // the surface's own pixels
  XDestroyImage(image);
  XFlush(target.display);
  return true;
}
