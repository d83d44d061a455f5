// glyphomake over 100 MB of valid quotations beside `wc` (lines, words and bytes, in C.UTF-8)
// of the same file, each the median of three runs. The input is generated in a scratch folder
// (made-up quotations of random words, each with its description line) and removed
// afterwards. Then glyphomake --check --verify on 1 000 real quotations (the sample file's,
// repeated), whose every word the solver must read, beside --check alone.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr size_t kInputBytes = 100u * 1000u * 1000u;
constexpr int kRuns = 3;
constexpr double kBudget = 3.0;

// Quotations of 4 to 11 made-up words of 2 to 8 letters (at most 98 characters, so that each
// fits the editor's two rows and its display lines), a description, a blank line.
void WriteQuotations(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  uint32_t state = 12345;
  auto next = [&state](uint32_t range) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % range;
  };
  std::string block;
  size_t written = 0;
  while (written < kInputBytes) {
    block.clear();
    const uint32_t words = 4 + next(8);
    for (uint32_t w = 0; w < words; ++w) {
      if (w > 0) block += ' ';
      const uint32_t letters = 2 + next(7);
      for (uint32_t l = 0; l < letters; ++l) {
        const char c = static_cast<char>('a' + next(26));
        block += (w == 0 && l == 0) ? static_cast<char>(c - 'a' + 'A') : c;
      }
    }
    block += ".\n-- Author ";
    for (uint32_t l = 0, letters = 3 + next(6); l < letters; ++l) {
      block += static_cast<char>((l == 0 ? 'A' : 'a') + next(26));
    }
    block += "\n\n";
    if (std::fwrite(block.data(), 1, block.size(), file) != block.size()) {
      std::fclose(file);
      throw std::runtime_error("cannot write " + path);
    }
    written += block.size();
  }
  if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path);
}

// Runs a program with its output into the null device made in the scratch folder: its time in
// ms, or an exception when it fails.
double TimeRun(const std::vector<std::string>& words, const std::vector<std::string>& env) {
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "NULLDEV", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "NULLDEV", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot run " + words[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(words[0] + " failed on the generated quotations");
  }
  return ms;
}

double MedianRun(const std::vector<std::string>& words, const std::vector<std::string>& env) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) times.push_back(TimeRun(words, env));
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

constexpr size_t kVerifyQuotations = 1000;
constexpr double kVerifyBudgetMs = 25;  // a quotation, on average

// The sample file's quotation blocks, repeated until there are `count`.
void WriteRepeatedSample(const std::string& path, size_t count) {
  std::ifstream in(std::string(GLYPHO_SOURCE_DIR) + "/play/quotes.txt");
  std::vector<std::string> blocks;
  std::string line, block;
  while (std::getline(in, line)) {
    if (line.empty()) {
      if (!block.empty()) blocks.push_back(block);
      block.clear();
    } else if (line[0] != '#') {
      block += line + "\n";
    }
  }
  if (!block.empty()) blocks.push_back(block);
  if (blocks.empty()) throw std::runtime_error("no quotations in play/quotes.txt");
  std::ofstream out(path);
  for (size_t n = 0; n < count; ++n) out << blocks[n % blocks.size()] << "\n";
  if (!out) throw std::runtime_error("cannot write " + path);
}

void RunVerifyBenchmark(const std::string& program, const std::vector<std::string>& locale) {
  WriteRepeatedSample("sample1000.txt", kVerifyQuotations);
  const double checked = MedianRun({program, "-n", "sample1000.txt"}, locale);
  // One run: it takes seconds, and the solver's bounds make it steady.
  const double verified = TimeRun({program, "-n", "--verify", "sample1000.txt"}, locale);
  const double each = verified / kVerifyQuotations;
  AddBenchRow("glyphomake -n --verify, 1 000 sample quotations", FormatMs(verified),
              "-n " + FormatMs(checked), verified / checked,
              "<= 25 ms a quotation (" + FormatMs(each) + ")", each <= kVerifyBudgetMs);
}

}  // namespace

void RunGlyphomakeBenchmark() {
  const fs::path previous = fs::current_path();
  const std::string dir = MakeBenchDirectory("glyphomake");
  fs::current_path(dir);
  std::fprintf(stderr, "glyphomake: writing 100 MB of quotations in %s\n", dir.c_str());
  try {
    if (mknod("NULLDEV", S_IFCHR | 0600, makedev(1, 3)) != 0) {
      throw std::runtime_error("cannot make a null device (needs root)");
    }
    WriteQuotations("quotes.txt");
    const std::string program = std::string(GLYPHO_BIN_DIR) + "/glyphomake";
    const std::vector<std::string> locale = {"LC_ALL=C.UTF-8"};
    const double wc = MedianRun({"wc", "-l", "-w", "-c", "quotes.txt"}, locale);
    const double made = MedianRun(
        {program, "-a", "Bench", "--seed", "1", "--force", "-o", "OUT", "quotes.txt"}, locale);
    const double checked = MedianRun({program, "-n", "quotes.txt"}, locale);
    AddBenchRow("glyphomake, 100 MB of valid quotations", FormatMs(made), "wc " + FormatMs(wc),
                made / wc, "<= 3 x wc", made <= kBudget * wc);
    AddBenchRow("  glyphomake -n, the same file", FormatMs(checked), "wc " + FormatMs(wc),
                checked / wc, "<= 3 x wc", checked <= kBudget * wc);
    RunVerifyBenchmark(program, locale);
  } catch (...) {
    fs::current_path(previous);
    RemoveBenchDirectory(dir);
    throw;
  }
  fs::current_path(previous);
  RemoveBenchDirectory(dir);
}
