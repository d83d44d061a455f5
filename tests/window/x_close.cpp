// Xlib helpers of the window tests: the close request (WM_DELETE_WINDOW in a WM_PROTOCOLS client
// message), the window manager's presence, another client's window, a window's size.
#include "window/x_close.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

// Works over a connection of its own, opened and closed within the call, so it shares no state
// with the program under test. If the display can't be opened it returns without a sign, and the
// caller learns the outcome only by watching the program.
void SendWindowClose(const std::string& display, unsigned long window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  // Format 32 makes Xlib take the data as longs, even where a long has 64 bits.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events that client selected.
  XSendEvent(x, window, False, NoEventMask, &event);
  XFlush(x);
  XCloseDisplay(x);
}

bool WindowManagerRuns(const std::string& display) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  // True asks only for an existing atom: None means that no client has ever named it, so the root
  // window can't have the property.
  Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", True);
  bool runs = false;
  if (check != None) {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    // A missing property or one of another type still returns Success, but with zero items, hence
    // the count below.
    if (XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type, &format,
                           &items, &after, &data) == Success) {
      runs = items == 1;
      XFree(data);
    }
  }
  XCloseDisplay(x);
  return runs;
}

OtherWindow::OtherWindow(const std::string& display, int x, int y, int width, int height) {
  Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return;
  // The connection stays open for the object's life, because the server destroys a client's
  // windows when it disconnects.
  display_ = d;
  window_ =
      XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 0, BlackPixel(d, 0), WhitePixel(d, 0));
  XStoreName(d, window_, "other");
  XMapRaised(d, window_);
  XSync(d, False);
}

OtherWindow::~OtherWindow() {
  if (display_ == nullptr) return;
  auto* d = static_cast<Display*>(display_);
  XDestroyWindow(d, window_);
  XCloseDisplay(d);
}

void MaximiseWindow(const std::string& display, unsigned long window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return;
  constexpr long kAdd = 1;  // _NET_WM_STATE_ADD
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = kAdd;
  event.xclient.data.l[1] =
      static_cast<long>(XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  event.xclient.data.l[2] =
      static_cast<long>(XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  event.xclient.data.l[3] = 1;  // a normal application
  // Sent to the root window with these masks, the message reaches the client that manages
  // top-level windows; event.xclient.window tells it which one is meant.
  XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  XFlush(x);
  XCloseDisplay(x);
}

void WindowSize(const std::string& display, unsigned long window, int& width, int& height) {
  // Set first, so that a failed open also leaves 0 x 0.
  width = height = 0;
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(x, window, &attributes) != 0) {
    width = attributes.width;
    height = attributes.height;
  }
  XCloseDisplay(x);
}
