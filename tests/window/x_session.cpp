// The Xvfb harness: starting and stopping the server, the program, xdotool, screenshots.
#include "window/x_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/base/cp437_unicode.h"
#include "platform/window/vga_renderer.h"
#include "test_support/wait_scale.h"
#include "window/vga_colours.h"
#include "window/x_close.h"

namespace {

bool OnPath(const char* tool) {
  std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

std::string Run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

void SleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A file for a child's output (its stdout and stderr), so that a failed test can show it apart
// from the test's own messages; "" when none can be made.
std::string MakeLogFile(const char* what) {
  std::string path =
      (std::filesystem::temp_directory_path() / (std::string("glypho-") + what + "-XXXXXX"))
          .string();
  const int fd = mkstemp(path.data());
  if (fd < 0) return "";
  close(fd);
  return path;
}

// Points the calling child's stdout and stderr at `log`.
void WriteOutputTo(const std::string& log) {
  const int fd = log.empty() ? -1 : open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return;
  dup2(fd, STDOUT_FILENO);
  dup2(fd, STDERR_FILENO);
}

// After a failed test, the end of a child's output, set apart; then the file goes.
void ShowLogIfFailed(const std::string& log, const std::string& whose) {
  if (log.empty()) return;
  std::ifstream in(log, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (::testing::Test::HasFailure() && !text.empty()) {
    constexpr size_t kShown = 8000;
    if (text.size() > kShown) text = "[...]" + text.substr(text.size() - kShown);
    std::printf("--- the output of %s ---\n%s%s--- end of the output of %s ---\n", whose.c_str(),
                text.c_str(), text.back() == '\n' ? "" : "\n", whose.c_str());
  }
  unlink(log.c_str());
}

int PaletteIndex(const uint8_t* rgb) {
  uint32_t colour = uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
  for (int i = 0; i < 16; ++i)
    if (kVgaColours[i] == colour) return i;
  return -2;
}

}  // namespace

std::string MissingWindowTool() {
  const std::pair<const char*, const char*> tools[] = {
      {"Xvfb", "xvfb"}, {"xdotool", "xdotool"}, {"xwd", "x11-apps"}, {"convert", "imagemagick"}};
  for (const auto& [tool, package] : tools) {
    if (!OnPath(tool)) return std::string(tool) + " (package " + package + ")";
  }
  return std::string();
}

std::string WindowTestsCannotRun() {
  const std::string missing = MissingWindowTool();
  if (!missing.empty()) return "needs " + missing;
  ScreenFont font{};
  std::string why;
  if (!LoadScreenFont(ScreenFontPath(), font, why)) return "no console font: install console-data";
  return std::string();
}

bool MakeSamplePuzzleFile(const std::string& dir) {
  const std::string make = std::string(GLYPHO_BIN_DIR) +
                           "/glyphomake --seed 16 --author Glypho -o " + dir + "/SAMPLE " +
                           GLYPHO_SOURCE_DIR + "/play/quotes.txt >/dev/null";
  return std::system(make.c_str()) == 0;
}

namespace {

// True when a client reaches the X server at `display` (xdotool asks it for the screen's size).
bool DisplayAnswers(const std::string& display) {
  const std::string command = "DISPLAY=" + display + " xdotool getdisplaygeometry >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// True when the server holding `display` (":N") is the process `pid`: X servers write their
// process number into /tmp/.XN-lock. Another run's server on the same number would answer a
// client too, and this one would then end, having found the number taken.
bool DisplayIsServedBy(const std::string& display, pid_t pid) {
  std::ifstream lock("/tmp/.X" + display.substr(1) + "-lock");
  long holder = 0;
  return static_cast<bool>(lock >> holder) && holder == pid;
}

}  // namespace

// Starts Xvfb on a display number picked at random from a wide range, rather than the lowest
// free one (-displayfd): a server that another test run is ending still holds its number's
// sockets for a moment, and a new server that takes the same number then answers no client.
// display_ is set once a client reaches the server and the server is this one; it stays empty
// when the server ended, did not answer in time, or the number was another server's.
void XServer::StartXvfb(int width, int height) {
  static std::mt19937 random{std::random_device{}()};
  const std::string display =
      ":" + std::to_string(std::uniform_int_distribution<int>(200, 29999)(random));
  pid_ = fork();
  if (pid_ == 0) {
    WriteOutputTo(log_);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid_ < 0) return;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledMs(20000));
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {  // the number was taken, or Xvfb failed
      pid_ = -1;
      return;
    }
    if (DisplayAnswers(display)) {
      if (DisplayIsServedBy(display, pid_)) display_ = display;
      return;
    }
    SleepMs(50);
  }
}

void XServer::StopXvfb() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
  }
  pid_ = -1;
  display_.clear();
}

XServer::XServer(int width, int height, bool windowManager) : log_(MakeLogFile("xvfb")) {
  // A server that ended at once (its number was taken) or answers no client is ended and
  // another one started, on another number.
  for (int attempt = 0; attempt < 5 && display_.empty(); ++attempt) {
    StartXvfb(width, height);
    if (display_.empty()) StopXvfb();
  }
  if (display_.empty() || !windowManager) return;

  // openbox, with a home of its own so that runs share nothing.
  std::string home = (std::filesystem::temp_directory_path() / "glypho-openbox-XXXXXX").string();
  if (mkdtemp(home.data()) == nullptr) return;
  home_ = home;
  // Tried a few times: a window manager that has not taken the display after a few seconds is
  // ended and started again.
  for (int attempt = 0; attempt < 3 && windowManager_ <= 0; ++attempt) {
    windowManager_ = fork();
    if (windowManager_ == 0) {
      int log = open((home_ + "/openbox.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      dup2(log, STDOUT_FILENO);
      dup2(log, STDERR_FILENO);
      setenv("DISPLAY", display_.c_str(), 1);
      setenv("HOME", home_.c_str(), 1);
      setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
      setenv("XDG_CACHE_HOME", (home_ + "/cache").c_str(), 1);
      execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int waited = 0; waited < 5000 && !WindowManagerRuns(display_); waited += 50) SleepMs(50);
    if (!WindowManagerRuns(display_)) {
      kill(windowManager_, SIGTERM);
      waitpid(windowManager_, nullptr, 0);
      windowManager_ = -1;
    }
  }
}

bool XServer::Answers() const {
  return !display_.empty() && DisplayAnswers(display_);
}

std::string XServer::windowManagerLog() const {
  std::ifstream in(home_ + "/openbox.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

XServer::~XServer() {
  if (windowManager_ > 0) {
    kill(windowManager_, SIGTERM);
    waitpid(windowManager_, nullptr, 0);
  }
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
  }
  ShowLogIfFailed(log_, "Xvfb");
  if (!home_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }
}

WindowProgram::WindowProgram(const std::string& display, const std::string& program,
                             const std::vector<std::string>& args, const std::string& dir,
                             const std::vector<std::pair<std::string, std::string>>& env)
    : display_(display),
      name_(std::filesystem::path(program).filename()),
      log_(MakeLogFile("window")) {
  std::string why;
  LoadScreenFont(ScreenFontPath(), font_, why);
  setenv("DISPLAY", display.c_str(), 1);  // for xdotool and xwd
  errorFile_ = dir + "/.window-test-stderr";
  pid_ = fork();
  if (pid_ == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    // Its standard output goes to the log, its standard error to a file of its own, which the
    // tests of its messages read (ErrorText); a failed test shows both.
    WriteOutputTo(log_);
    int error = open(errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (error >= 0) dup2(error, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
}

WindowProgram::~WindowProgram() {
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    int status;
    waitpid(pid_, &status, 0);
  }
  ShowLogIfFailed(log_, name_);
  ShowLogIfFailed(errorFile_, name_ + "'s standard error");
}

bool WindowProgram::WaitForWindow(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledMs(timeoutMs));
  while (std::chrono::steady_clock::now() < deadline) {
    std::string found =
        Run("xdotool search --onlyvisible --pid " + std::to_string(pid_) + " 2>/dev/null");
    unsigned long id = std::strtoul(found.c_str(), nullptr, 10);
    if (id != 0) {
      window_ = id;
      // Under a window manager the focus is its to give; without one, it is set directly.
      Xdotool("windowactivate --sync " + std::to_string(window_));
      Xdotool("windowfocus --sync " + std::to_string(window_));
      return true;
    }
    SleepMs(100);
  }
  return false;
}

void WindowProgram::Xdotool(const std::string& arguments) const {
  Run("xdotool " + arguments + " 2>/dev/null");
}

bool WindowProgram::Screenshot() {
  std::string raw = Run("xwd -silent -id " + std::to_string(window_) +
                        " 2>/dev/null | convert xwd:- -depth 8 rgb:- 2>/dev/null");
  if (raw.size() != size_t(kScreenWidthPixels) * kScreenHeightPixels * 3) return false;
  shot_.assign(raw.begin(), raw.end());
  return true;
}

bool WindowProgram::SavePng(const std::string& path) const {
  std::string raw = (std::filesystem::temp_directory_path() /
                     ("glypho-shot-" + std::to_string(getpid()) + ".rgb"))
                        .string();
  {
    std::ofstream out(raw, std::ios::binary);
    out.write(reinterpret_cast<const char*>(shot_.data()), std::streamsize(shot_.size()));
  }
  std::string command = "convert -size 720x400 -depth 8 rgb:" + raw + " " + path;
  bool ok = std::system(command.c_str()) == 0;
  unlink(raw.c_str());
  return ok;
}

ShotCell WindowProgram::Cell(int column, int row) const {
  if (shot_.empty()) return {-1, -2, -2};
  int x0 = (column - 1) * kCellWidth, y0 = (row - 1) * kCellHeight;
  auto At = [&](int x, int line) {
    return &shot_[(size_t(y0 + line) * kScreenWidthPixels + size_t(x0 + x)) * 3];
  };
  // The background is the colour of the ninth column's top pixel, or of any pixel the glyph
  // leaves dark; then the first character whose bitmap matches the lit pixels.
  int colours[2] = {PaletteIndex(At(0, 0)), -1};
  for (int line = 0; line < kCellHeight; ++line)
    for (int x = 0; x < kGlyphWidth; ++x) {
      int c = PaletteIndex(At(x, line));
      if (c != colours[0]) colours[1] = c;
    }
  if (colours[1] == -1) return {' ', -1, colours[0]};
  for (int pass = 0; pass < 2; ++pass) {
    int bg = colours[pass], fg = colours[1 - pass];
    for (int ch = 1; ch < 256; ++ch) {
      bool matches = true;
      for (int line = 0; line < kCellHeight && matches; ++line)
        for (int x = 0; x < kGlyphWidth && matches; ++x)
          matches =
              (PaletteIndex(At(x, line)) == fg) == ((font_.rows[ch][line] & (0x80 >> x)) != 0);
      if (matches) return {ch, fg, bg};
    }
  }
  return {'?', colours[1], colours[0]};
}

std::string WindowProgram::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= 80; ++column) text += static_cast<char>(Cell(column, row).ch);
  return text;
}

std::string WindowProgram::ScreenText() const {
  if (shot_.empty()) return "(no screenshot of the window)\n";
  std::string text;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      AppendUtf8(text, Cp437ToUnicode(static_cast<uint8_t>(Cell(column, row).ch)));
    }
    text += '\n';
  }
  return text;
}

bool WindowProgram::WaitForText(const std::string& text, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledMs(timeoutMs));
  do {
    if (Screenshot() && ScreenText().find(text) != std::string::npos) return true;
    SleepMs(50);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

bool WindowProgram::WaitForTextGone(const std::string& text, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledMs(timeoutMs));
  do {
    if (Screenshot() && ScreenText().find(text) == std::string::npos) return true;
    SleepMs(50);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

void WindowProgram::SendClose() const {
  SendWindowClose(display_, window_);
}

std::string WindowProgram::ErrorText() const {
  std::ifstream in(errorFile_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WindowProgram::ShootWhole(WindowShot& shot) const {
  std::string ppm = Run("xwd -silent -id " + std::to_string(window_) +
                        " 2>/dev/null | convert xwd:- -depth 8 ppm:- 2>/dev/null");
  // "P6", the width, the height and 255, between which comments (#...) may stand, one white
  // space, and the pixels.
  size_t at = 0;
  auto Token = [&]() {
    for (;;) {
      while (at < ppm.size() && std::isspace(static_cast<unsigned char>(ppm[at]))) ++at;
      if (at < ppm.size() && ppm[at] == '#') {
        while (at < ppm.size() && ppm[at] != '\n') ++at;
        continue;
      }
      break;
    }
    size_t start = at;
    while (at < ppm.size() && !std::isspace(static_cast<unsigned char>(ppm[at]))) ++at;
    return ppm.substr(start, at - start);
  };
  const std::string magic = Token();
  shot.width = std::atoi(Token().c_str());
  shot.height = std::atoi(Token().c_str());
  const std::string maxValue = Token();
  ++at;
  if (magic != "P6" || maxValue != "255" || shot.width <= 0 || shot.height <= 0) return false;
  size_t bytes = size_t(shot.width) * size_t(shot.height) * 3;
  if (ppm.size() < at + bytes) return false;
  shot.rgb.assign(ppm.begin() + std::ptrdiff_t(at), ppm.begin() + std::ptrdiff_t(at + bytes));
  return true;
}

bool WindowProgram::WaitForExit(int timeoutMs, int& status) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledMs(timeoutMs));
  for (;;) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    SleepMs(20);
  }
}

uint64_t WindowProgram::CpuNanoseconds() const {
  uint64_t total = 0;
  std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream in(task.path() / "schedstat");
    uint64_t ns = 0;
    if (in >> ns) total += ns;
  }
  return total;
}

uint64_t WindowProgram::Wakeups() const {
  uint64_t total = 0;
  std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream in(task.path() / "status");
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
        total += std::strtoull(line.c_str() + 24, nullptr, 10);
    }
  }
  return total;
}
