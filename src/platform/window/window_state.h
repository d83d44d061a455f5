// State shared by the parts of the window platform: the SDL window and what draws into it, the
// font, the input translation, and the calls between session, presenter and input. Used only
// inside src/platform/window.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/window/psf_font.h"
#include "platform/window/vga_renderer.h"
#include "platform/window/window_input.h"

struct WindowSession {
  bool started = false;
  SDL_Window* window = nullptr;
  SDL_Surface* screen = nullptr;  // the 720 x 400 picture the renderer draws, in the window's
                                  // pixel layout; scaled from it into the window's surface
  bool squarePixels = false;      // else the 4:3 picture of a PC monitor
  int logicalHeight = 540;        // the picture's height at scale 1: 400 square, 540 at 4:3
  bool frameStale = true;         // the window must be drawn again (exposed, resized)
  bool displayLost = false;       // the X server has gone: no more calls that reach it
  ScreenFont font{};
  ScreenPainter painter;
  WindowInput input;
  std::vector<PcKey> heldKeys;  // translated, waiting for room in the key queue (oldest first)
};

extern WindowSession windowSession;

// Alt+Enter: full screen, or back to the window.
void ToggleFullScreen();

// Whether the cursor is showing and blinking now (so that a wait must wake for its blink).
bool CursorBlinking();

// Closing the window, or losing its display, ends the program as a hangup ends the terminal
// one, through the end of a run cut short (end_of_run.h); a request to end by a signal the same
// way, dying of that signal.
[[noreturn]] void EndAsHangup();
[[noreturn]] void EndWindowRun(int sig);

// Signals that ask the program to end (window_signals.cpp): installed once the window is open;
// each arrives as an SDL event, of which EndRequestOf gives the signal (0 for any other event).
void InstallWindowSignalHandlers();
int EndRequestOf(const SDL_Event& event);
