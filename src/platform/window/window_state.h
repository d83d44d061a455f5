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
#include "platform/window/window_scaler.h"

struct WindowSession {
  bool started = false;
  SDL_Window* window = nullptr;
  SDL_Surface* screen = nullptr;  // the 720 x 400 picture the renderer draws, in the window's
                                  // pixel layout; scaled from it into the window's surface
  bool squarePixels = false;      // else the 4:3 picture of a PC monitor
  int logicalHeight = 540;        // the picture's height at scale 1: 400 square, 540 at 4:3
  int fixedScale = 0;             // GLYPHO_SCALE: the picture at that scale; 0: it fills the window
  ScaleMap scaleMap;              // for the window's size when last drawn
  bool frameStale = true;         // the window must be drawn again (exposed, resized)
  bool displayLost = false;       // the X server has gone: no more calls that reach it
  bool soundOff = false;          // GLYPHO_SOUND=off
  bool closeRequested = false;    // the window was closed; answered at the next wait for a key
  bool askingBeforeClose = false;  // the program's question about closing is showing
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

// Sends that rectangle of the window's surface to the display without waiting for an answer;
// false when the display is not X11 (SDL's update is then used).
bool SendRectangleToX11(SDL_Window* window, SDL_Surface* surface, const SDL_Rect& rect);

// The end of a run cut short (end_of_run.h): the window is let go of, the program's end work
// runs, and the process ends with status 0 for sig 0 (the window closed) or dies of sig (a
// request to end by a signal; SIGHUP for a lost display, as a terminal's hangup).
[[noreturn]] void EndWindowRun(int sig);

// Signals that ask the program to end (window_signals.cpp): installed once the window is open;
// each arrives as an SDL event, of which EndRequestOf gives the signal (0 for any other event).
void InstallWindowSignalHandlers();
int EndRequestOf(const SDL_Event& event);
// The end work of a run cut short gets kEndGraceSeconds, as after a signal; past them the
// program dies of sig.
void ArmEndDeadline(int sig);
