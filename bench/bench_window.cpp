// The window programs' wakeups at a blinking cursor: xglypho for 10 s in the editor's file-name
// field under a private X server (the helper blink_wakeups), beside the blink changes that span
// holds. The VGA cursor blinks 8 frames shown and 8 hidden at 70 frames a second, so a second
// holds 8.75 changes; each one may wake the program once. Where no X server can be started the
// row says why instead of a figure.
#include <cmath>
#include <cstdio>
#include <string>

#include "bench/bench.h"

namespace {

constexpr double kSeconds = 10;
constexpr double kBlinkChangesPerSecond = 2.0 * 70.0 / 16.0;
constexpr double kBudget = 1.1;
const char* const kFigure = "Window blink wakeups, 10 s in a text field";
const char* const kBudgetText = "<= 1.1 x blink changes";

std::string HelperOutput() {
  const std::string command =
      std::string(GLYPHO_BIN_DIR) + "/blink_wakeups " + std::to_string(kSeconds) + " 2>&1";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  pclose(pipe);
  return out;
}

}  // namespace

void RunWindowBenchmark() {
  std::fprintf(stderr, "Window: xglypho at a blinking cursor for %.0f s\n", kSeconds);
  const std::string out = HelperOutput();
  unsigned long long wakeups = 0;
  double span = 0;
  if (std::sscanf(out.c_str(), "wakeups %llu seconds %lf", &wakeups, &span) != 2 || span <= 0) {
    std::string why = out.rfind("none ", 0) == 0 ? out.substr(5) : "the helper failed: " + out;
    while (!why.empty() && why.back() == '\n') why.pop_back();
    AddBenchRow(kFigure, "-", "no figure: " + why, NAN, kBudgetText, Verdict::NotApplicable);
    return;
  }
  const double changes = span * kBlinkChangesPerSecond;
  char measured[32];
  char reference[48];
  std::snprintf(measured, sizeof measured, "%llu", wakeups);
  std::snprintf(reference, sizeof reference, "blink changes %.1f", changes);
  AddBenchRow(kFigure, measured, reference, wakeups / changes, kBudgetText,
              wakeups / changes <= kBudget);
}
