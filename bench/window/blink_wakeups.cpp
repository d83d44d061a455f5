// blink_wakeups: glypho_bench's window figure. Starts a private Xvfb (the window tests'
// harness), runs xglypho in it up to the editor's file-name field, checks that the cursor there
// blinks, and counts the program's wakeups over a span: the voluntary context switches of all
// its threads (/proc/PID/task/*/status), which count every sleep that ended, whatever ended it.
// Prints one line for the bench:
//   "wakeups W seconds S"  the count and the span it was counted over, or
//   "none WHY"             when no X server or tool is to be had here.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "test_support/temp_dir.h"
#include "window/x_session.h"

namespace {

int Report(const std::string& why) {
  std::printf("none %s\n", why.c_str());
  return 0;
}

// True when screenshots taken over a second differ: the cursor's blink, the only thing that
// changes on an idle screen.
bool ScreenChanges(WindowProgram& program) {
  std::vector<uint8_t> first;
  for (int i = 0; i < 12; ++i) {
    if (!program.Screenshot()) return false;
    if (first.empty()) {
      first = program.pixels();
    } else if (program.pixels() != first) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const std::string why = WindowTestsCannotRun();
  if (!why.empty()) return Report(why);
  ScopedTempDir dir;
  XServer server;
  if (server.display().empty()) return Report("Xvfb did not start");
  const std::vector<std::pair<std::string, std::string>> env = {
      {"GLYPHO_PIXELS", "square"}, {"GLYPHO_SCALE", "1"}, {"SDL_AUDIODRIVER", "dummy"}};
  WindowProgram program(server.display(), std::string(GLYPHO_BIN_DIR) + "/xglypho", {"/nl"},
                        dir.path().string(), env);
  if (!program.WaitForWindow(20000)) return Report("no window appeared");
  if (!program.WaitForText("F4 Quit", 10000)) return Report("no main menu appeared");
  program.Xdotool("key F1");
  if (!program.WaitForText("Enter filename :", 5000)) return Report("no file-name field appeared");
  if (!ScreenChanges(program)) return Report("the cursor did not blink");

  const auto start = std::chrono::steady_clock::now();
  const uint64_t before = program.Wakeups();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const uint64_t after = program.Wakeups();
  const double span =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Still blinking afterwards: the span was spent at a blinking cursor.
  if (!ScreenChanges(program)) return Report("the cursor stopped blinking");
  std::printf("wakeups %llu seconds %.3f\n", static_cast<unsigned long long>(after - before), span);
  return 0;
}
