// State shared by the parts of the real terminal platform: the terminal's file descriptor and
// capabilities found at start, the input decoder, and the calls between session, presenter,
// input and signal handling. Used only inside src/platform/terminal.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>

#include "platform/base/input_decode.h"
#include "platform/video.h"

enum class ColourMode : uint8_t {
  Monochrome,  // NO_COLOR or no colours: normal, bright, inverse, red underlined
  Colour8,     // 8 colours or 64 pairs: bright foregrounds shown bold
  Colour16,    // 16 colours and 128 pairs
};

struct TerminalSession {
  bool started = false;
  int ttyFd = -1;               // the terminal we draw on and read from
  bool terminfoLoaded = false;  // its terminfo entry is the current one (setupterm)
  termios savedTermios{};       // the modes to give back at the end
  ColourMode colourMode = ColourMode::Monochrome;
  bool utf8 = false;             // the locale can show every glyph
  std::string lineDrawing;       // VT100 line-drawing letters the terminal offers (non-UTF-8 only)
  std::string cursorUnderline;   // the terminal's cursor-style control (terminfo Ss) for a
  std::string cursorBlock;       // blinking underline and block; empty when it has none
  std::string cursorStyleReset;  // back to the terminal's own cursor (Se)
  std::string bellBytes;         // terminfo bel
  bool mouseEnabled = false;     // mouse reporting switched on
  InputDecoder decoder;
  int sizeRows = 0;  // the terminal's size as drawn on (a side it gives as 0 counts as 80 x 25's)
  int sizeColumns = 0;
};

extern TerminalSession terminal;

// The largest terminal the program sizes anything from: a terminal that reports more is taken
// as this size, with the screen at its top left (no real terminal comes near it; a reported
// 65 535 would make the screen library fail or take gigabytes).
constexpr int kMaxTerminalRows = 1000;
constexpr int kMaxTerminalColumns = 1000;

struct TerminalSize {
  int rows;  // 0 when the terminal does not say
  int cols;  // (not "columns": term.h takes that name)
};

// The size the terminal reports, within the bounds above (terminal_size.cpp).
TerminalSize ReadTerminalSize(int fd);

// Sets the locale of the character type from the environment (C.UTF-8 in place of a UTF-8
// locale that is not installed); true when it is UTF-8 (character_locale.cpp).
bool ChooseCharacterLocale();

// Signal handling (terminal_signals.cpp). Install runs before the terminal is taken; the restore
// bytes are what a dying process writes to the terminal before it goes.
void InstallSignalHandlers();
void SetSignalRestore(int fd, const std::string& bytes, const termios& modes);
void RemoveSignalHandlers();
int ResizeWakeFd();     // becomes readable when the terminal changed size (or on a stop signal)
bool TakeResizeFlag();  // true once after each change of size or continue; empties the wake pipe
bool TakeStopFlag();    // true once after each SIGTSTP; call after TakeResizeFlag
int EndRequestedBy();   // the signal that asked the run to end (SIGTERM, SIGHUP, SIGINT), or 0
void StopProcess();     // stops the process as SIGTSTP would; returns when it is continued

// Ends the run at the input wait: the terminal given back, the program's end work, then the
// process ends as EndProcessAs(sig) says (terminal_end.cpp).
[[noreturn]] void EndTerminalRun(int sig);

// Job control's stop (session.cpp): gives the terminal back as at the end, stops, and when
// continued takes the terminal again; the caller then redraws everything.
void StopForJobControl();

// The presenter (present_screen.cpp).
void PresenterStart();              // colours and the first full drawing
void FollowTerminalSize();          // reads the size, resizes the screen, redraws everything
bool TerminalTooSmall();            // smaller than 80 x 25: the enlarge notice is showing
std::string PresenterEnterBytes();  // the alternate screen and character set, on taking it
std::string PresenterLeaveBytes();  // colours, cursor and screen back, on giving it back
struct TermCell;
TermCell PresenterCellOf(VideoCell cell);  // a cell of video memory as the terminal shows it

// Writes bytes straight to the terminal.
void WriteTerminal(const std::string& bytes);
