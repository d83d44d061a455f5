// Xlib helpers for the window tests, kept apart from the platform's headers, whose names Xlib's
// macros would clash with: closing a window as a window manager asks a program to, whether a
// window manager runs, another program's window to take the focus, and the window's size.
#pragma once

#include <string>

void SendWindowClose(const std::string& display, unsigned long window);

// True when a window manager that follows the desktop conventions runs on the display.
bool WindowManagerRuns(const std::string& display);

// A plain window of another client, mapped (the window manager gives it the focus) until the
// object goes.
class OtherWindow {
 public:
  OtherWindow(const std::string& display, int x, int y, int width, int height);
  ~OtherWindow();
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;
  unsigned long id() const { return window_; }

 private:
  void* display_ = nullptr;
  unsigned long window_ = 0;
};

// Asks the window manager to maximise the window, as its maximise button does.
void MaximiseWindow(const std::string& display, unsigned long window);

// The size of a window's inside, 0 x 0 when it cannot be read.
void WindowSize(const std::string& display, unsigned long window, int& width, int& height);
