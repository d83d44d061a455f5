// Test harness: runs a program in a pseudo-terminal and reads its screen back through libvterm,
// as a person at an xterm would see it. Send bytes as the terminal's keyboard and mouse would,
// wait until the screen shows something, read cells (glyph, colours, attributes), the cursor and
// the terminal modes, resize, signal, wait for the exit and measure the program's CPU time.
#pragma once

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "test_support/wait_scale.h"

// The ANSI colour index in the place of each PC colour (PC blue 1 is ANSI 4, and so on).
constexpr int kAnsiOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

struct PtyOptions {
  std::string program;  // path of the executable
  std::vector<std::string> args;
  std::string term = "xterm-256color";
  int rows = 25;
  int columns = 80;
  // The size the pseudo-terminal reports at start, when it is not the screen's (-1: the
  // screen's); for sizes no screen could hold.
  int reportedRows = -1;
  int reportedColumns = -1;
  // Set in the child's environment (after TERM and LANG=C.UTF-8); an empty value unsets.
  std::vector<std::pair<std::string, std::string>> env;
};

struct PtyCell {
  char32_t ch;  // 0 for an empty cell
  int fg;       // ANSI index, -1 for the terminal's default
  int bg;
  bool bold;
  bool reverse;
  bool underline = false;
};

class PtyTerminal {
 public:
  explicit PtyTerminal(const PtyOptions& options);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  void Send(std::string_view bytes);
  // Takes in the program's output, waiting up to timeoutMs for the first of it; true when
  // there was some.
  bool Pump(int timeoutMs);
  // Takes in output until none has come for quietMs (at most 3 s): the frame is complete.
  void Settle(int quietMs = 60);

  // Pumps output until pred() holds or timeoutMs have passed; returns whether it holds. Every
  // wait below is one of these, and its bound is stretched for this machine (ScaledMs).
  template <typename Pred>
  bool WaitUntil(Pred pred, int timeoutMs = 3000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledMs(timeoutMs));
    for (;;) {
      if (pred()) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
      Pump(20);
    }
  }
  bool WaitForText(int row, std::string_view text, int timeoutMs = 3000);
  bool WaitForTextAnywhere(std::string_view text, int timeoutMs = 3000);

  std::string RowText(int row);  // 1-based row, as UTF-8, trailing blanks removed
  PtyCell Cell(int column, int row);
  PtyCell Pen();       // the attributes the next character written would get
  int CursorColumn();  // 1-based
  int CursorRow();
  bool CursorVisible() const { return cursorVisible_; }
  int CursorShape() const { return cursorShape_; }  // VTERM_PROP_CURSORSHAPE_*
  bool CursorBlink() const { return cursorBlink_; }
  bool AltScreen() const { return altScreen_; }
  int MouseMode() const { return mouseMode_; }  // VTERM_PROP_MOUSE_*
  int Bells() const { return bells_; }

  void Resize(int rows, int columns);
  // Changes only the size the pseudo-terminal reports (and sends SIGWINCH); the screen read
  // back keeps its size.
  void ReportSize(int rows, int columns);
  void Signal(int sig);
  // Closes the terminal's side, as a terminal window closed or an ssh connection lost: the
  // kernel hangs the program's side up. Nothing more is read or sent afterwards.
  void HangUp();
  // Signals the terminal's foreground process group, as the terminal's own Ctrl+Z or Ctrl+C do.
  void SignalForeground(int sig);
  // Waits for the program to end, taking in its last output; false on timeout.
  bool WaitForExit(int timeoutMs = 5000);
  int Status() const { return status_; }  // waitpid status, after WaitForExit
  termios Modes() const;                  // the pseudo-terminal's current modes
  double CpuSeconds() const;              // user + system time of the running program
  long ResidentKb() const;                // the running program's resident memory
  uint64_t BytesReceived() const { return bytesReceived_; }  // all output taken in so far

 private:
  static int OnTermProp(VTermProp prop, VTermValue* value, void* user);
  static int OnBell(void* user);
  static void OnOutput(const char* bytes, size_t length, void* user);
  void Feed(std::string_view bytes);

  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  int status_ = 0;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  bool cursorVisible_ = true;
  bool cursorBlink_ = false;
  int cursorShape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
  bool altScreen_ = false;
  int mouseMode_ = VTERM_PROP_MOUSE_NONE;
  int bells_ = 0;
  uint64_t bytesReceived_ = 0;
  std::string partial_;  // the start of a UTF-8 character whose end has not come yet
};

// Path of an executable in the build directory.
std::string BinaryPath(const std::string& name);

// Options that start the build directory's executable `name` with `args`, the rest as default.
PtyOptions ProgramOptions(const std::string& name, std::vector<std::string> args = {});
