// State shared by the parts of the real terminal platform: the terminal's file descriptor and
// capabilities found at start, the input decoder, and the calls between session, presenter,
// input and signal handling. Used only inside src/platform/terminal.
#pragma once

#include <termios.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/input_decode.h"

enum class ColourMode : uint8_t {
  Monochrome,  // NO_COLOR or no colours: normal, bright and inverse
  Colour8,     // 8 colours or 64 pairs: bright foregrounds shown bold
  Colour16,    // 16 colours and 128 pairs
};

struct screen;  // the screen library's SCREEN

struct TerminalSession {
  bool started = false;
  int ttyFd = -1;                   // the terminal we draw on and read from
  screen* ncursesScreen = nullptr;  // the screen library's state for it
  FILE* screenOut = nullptr;        // the screen library's streams on the terminal
  FILE* screenIn = nullptr;
  termios savedTermios{};  // the modes to give back at the end
  ColourMode colourMode = ColourMode::Monochrome;
  bool utf8 = false;             // the locale can show every glyph
  std::string lineDrawing;       // VT100 line-drawing letters the terminal offers (non-UTF-8 only)
  std::string cursorUnderline;   // the terminal's cursor-style control (terminfo Ss) for a
  std::string cursorBlock;       // blinking underline and block; empty when it has none
  std::string cursorStyleReset;  // back to the terminal's own cursor (Se)
  std::string bellBytes;         // terminfo bel
  bool mouseEnabled = false;     // mouse reporting switched on
  InputDecoder decoder;
  int sizeRows = 0;  // the terminal's size
  int sizeColumns = 0;
};

extern TerminalSession terminal;

// Monotonic milliseconds, the time base of the input decoder.
int64_t ClockMs();

// Signal handling (terminal_signals.cpp). Install runs before the terminal is taken; the restore
// bytes are what a dying process writes to the terminal before it goes.
void InstallSignalHandlers();
void SetSignalRestore(int fd, const std::string& bytes, const termios& modes);
void RemoveSignalHandlers();
int ResizeWakeFd();     // becomes readable when the terminal changed size
bool TakeResizeFlag();  // true once after each change of size; empties the wake pipe

// The presenter (present_screen.cpp).
void PresenterStart();      // colours and the first full drawing
void FollowTerminalSize();  // reads the size, resizes the screen, redraws everything
bool TerminalTooSmall();    // smaller than 80 x 25: the enlarge notice is showing

// Writes bytes straight to the terminal, after everything the screen library has sent.
void WriteTerminal(const std::string& bytes);
