// Harness for the window programs: a virtual X server (Xvfb) on a display number it picks
// itself, a window program started in it, xdotool to type and move the mouse, xwd and
// ImageMagick to take screenshots, read back into cells with the screen font.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/psf_font.h"

// The tools the window tests need, or the Debian package to install for the first missing one.
std::string MissingWindowTool();

// Why the window tests cannot run here, "" when they can: a tool missing, or no console font.
std::string WindowTestsCannotRun();

// Writes the tests' sample puzzle file, always the same, as `dir`/SAMPLE.glp (and .gsr).
bool MakeSamplePuzzleFile(const std::string& dir);

class XServer {
 public:
  // Starts Xvfb with a screen of that size, and with the openbox window manager when asked;
  // display() is empty when it could not.
  explicit XServer(int width = 1024, int height = 768, bool windowManager = false);
  ~XServer();  // ends the window manager and the server
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  const std::string& display() const { return display_; }
  bool windowManagerRuns() const { return windowManager_ > 0; }
  std::string windowManagerLog() const;  // what openbox said
  bool Answers() const;                  // a client reaches the server now

 private:
  void StartXvfb(int width, int height);
  void StopXvfb();

  pid_t pid_ = -1;
  pid_t windowManager_ = -1;
  std::string display_;
  std::string log_;   // Xvfb's output, shown when the test fails
  std::string home_;  // the window manager's own folder, removed at the end
};

// The RGB pixels of a whole window at its own size.
struct WindowShot {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  uint32_t Pixel(int x, int y) const {
    const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};

// One cell as the screenshot shows it: the character whose glyph matches, and its colours
// (palette numbers; -1 for a foreground that does not show, as in a blank cell).
struct ShotCell {
  int ch;
  int fg;
  int bg;
};

class WindowProgram {
 public:
  // Starts program with args in directory dir on display, with extra environment settings.
  // Its stdout and stderr go to a file of their own, shown after the test when it has failed.
  WindowProgram(const std::string& display, const std::string& program,
                const std::vector<std::string>& args, const std::string& dir,
                const std::vector<std::pair<std::string, std::string>>& env);
  ~WindowProgram();  // kills the program if it still runs

  // Every wait's bound below is stretched for this machine (ScaledMs).
  bool WaitForWindow(int timeoutMs);  // mapped and given the keyboard focus
  void Xdotool(const std::string& arguments) const;
  bool Screenshot();                        // a fresh screenshot of the window into shot()
  bool ShootWhole(WindowShot& shot) const;  // the window at whatever size it has
  bool SavePng(const std::string& path) const;
  ShotCell Cell(int column, int row) const;
  std::string RowText(int row) const;  // code page 437 bytes
  // All rows as UTF-8, each ending in a newline, for searching and for failure messages.
  std::string ScreenText() const;
  // Takes screenshots until the screen shows text (or timeoutMs passes).
  bool WaitForText(const std::string& text, int timeoutMs);
  bool WaitForTextGone(const std::string& text, int timeoutMs);
  void SendClose() const;         // what the window manager sends when the user closes the window
  std::string ErrorText() const;  // what the program wrote to standard error so far
  bool WaitForExit(int timeoutMs, int& status);  // waitpid status
  uint64_t CpuNanoseconds() const;               // all threads
  uint64_t Wakeups() const;                      // voluntary context switches of all threads
  const std::vector<uint8_t>& pixels() const { return shot_; }
  pid_t pid() const { return pid_; }
  unsigned long window() const { return window_; }

 private:
  std::string display_;
  std::string name_;  // the program's file name
  std::string log_;   // its output, shown when the test fails
  pid_t pid_ = -1;
  bool exited_ = false;
  std::string errorFile_;  // its standard error
  unsigned long window_ = 0;
  ScreenFont font_{};
  std::vector<uint8_t> shot_;  // 720 x 400 RGB
};
