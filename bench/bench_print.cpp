// glyphoprint's figures: its peak resident size for 100, 10 000 and 100 000 full-board
// Glyphograms beside the 100 run's, and its time for 10 000 beside a minimal cairo program that
// draws the same boxes and glyphs into a PDF. Each run is a child process, measured by wait4.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench.h"

namespace {

// An odd count, so the middle of the sorted times in MedianMs is one real run: with 3 runs it is
// index 1, and a single slow outlier does not become the figure.
constexpr int kTimedRuns = 3;

struct ChildRun {
  double ms = 0;
  long peakKib = 0;
};

// Runs `words` as a child with its standard output and input closed off, in `folder`.
ChildRun RunChild(const std::vector<std::string>& words, const std::string& folder) {
  std::vector<char*> argv;
  std::vector<std::string> copy = words;
  // The pointers lead into the strings of copy, so copy must stay alive and unchanged until execv
  // has read them. The list is built before fork, which leaves the child only chdir and execv to
  // do.
  for (std::string& word : copy) argv.push_back(word.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    // _exit ends the child without running the parent's exit handlers or flushing its copied stdio
    // buffers a second time. 126 and 127 are nonzero, so a failed chdir or execv reaches the
    // parent as a failed run.
    if (chdir(folder.c_str()) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  // WIFEXITED is tested before WEXITSTATUS because a child killed by a signal has no exit status.
  // The error text reads words[1], so callers must pass at least two words.
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    throw std::runtime_error(words[0] + " failed on " + words[1]);
  }
  ChildRun run;
  run.ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // wait4 reports this one child's usage, so the peak of an earlier run does not mix in. Linux
  // counts ru_maxrss in KiB, hence the factor 1024 before FormatBytes.
  run.peakKib = usage.ru_maxrss;
  return run;
}

double MedianMs(const std::vector<std::string>& words, const std::string& folder) {
  std::vector<double> times;
  for (int i = 0; i < kTimedRuns; ++i) times.push_back(RunChild(words, folder).ms);
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

void RunPrintBenchmarks() {
  const std::string folder = MakeBenchDirectory("print");
  const std::string glyphoprint = std::string(GLYPHO_BIN_DIR) + "/glyphoprint";
  const std::string reference = std::string(GLYPHO_BIN_DIR) + "/cairo_sheets_reference";
  try {
    struct Size {
      int count;
      const char* label;
    };
    const std::vector<Size> sizes = {{100, "100"}, {10000, "10 000"}, {100000, "100 000"}};
    std::vector<long> peaks;
    for (const Size& size : sizes) {
      const std::string file = "book" + std::to_string(size.count) + ".glp";
      WriteBenchPuzzleFile(folder + "/" + file, "Bench Author", size.count);
      // The file names are relative because the child changes into the folder before it starts the
      // program.
      peaks.push_back(RunChild({glyphoprint, file, "-o", "out.pdf"}, folder).peakKib);
    }
    for (size_t i = 1; i < sizes.size(); ++i) {
      const double ratio = static_cast<double>(peaks[i]) / static_cast<double>(peaks[0]);
      AddBenchRow(std::string("glyphoprint peak RSS, ") + sizes[i].label + " Glyphograms",
                  FormatBytes(peaks[i] * 1024.0), "the 100 run " + FormatBytes(peaks[0] * 1024.0),
                  ratio, "<= 1.2x", ratio <= 1.2);
    }
    // book10000.glp was written by the loop above, so these timings have to come after it.
    const double printed = MedianMs({glyphoprint, "book10000.glp", "-o", "out.pdf"}, folder);
    const double drawn = MedianMs({reference, "book10000.glp", "ref.pdf"}, folder);
    AddBenchRow("glyphoprint, 10 000 Glyphograms", FormatMs(printed),
                "minimal cairo program " + FormatMs(drawn), printed / drawn, "<= 1.5x",
                printed / drawn <= 1.5);
  } catch (...) {
    RemoveBenchDirectory(folder);
    throw;
  }
  RemoveBenchDirectory(folder);
}
