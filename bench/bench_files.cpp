// The in-process file figures, timed by Google Benchmark: rebuilding the puzzle file and
// compacting the source file of 10 000 Glyphograms, each beside `cp` of the source file's bytes
// in the same run, and listing the titles of a 100 000-record puzzle file beside a 200-record
// one (the list shows at most 200, so the two should cost the same).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "bench/bench.h"
#include "editor/editor.h"
#include "platform/headless/headless.h"
#include "player/player.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/source_file.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kSourceGlyphograms = 10000;
constexpr int kDeletedEvery = 100;  // the compaction drops every hundredth Glyphogram
constexpr int kLongPuzzleFile = 100000;
constexpr int kShortPuzzleFile = 200;

const char* const kSourceName = "BIG.gsr";
const char* const kPristineSource = "PRISTINE.gsr";  // the compaction's input, restored each time

// Median wall time per iteration of each benchmark, in ms, by name.
std::map<std::string, double> medianMs;

// Collects the median of the repetitions of each benchmark; prints nothing, the table does.
class MedianCollector : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred)
        throw std::runtime_error(run.benchmark_name() + ": " + run.error_message);
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      medianMs[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
};

void RunCp(const char* from, const char* to) {
  const char* argv[] = {"cp", from, to, nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    throw std::runtime_error("cannot run cp");
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("cp failed");
}

void BM_CpSource(benchmark::State& state) {
  for (auto _ : state) RunCp(kSourceName, "COPY.gsr");
}

// cp, then the copy flushed to disk: the same durability as the programs' safe replacement,
// which flushes the new file before it takes the old one's place.
void BM_CpSyncSource(benchmark::State& state) {
  for (auto _ : state) {
    RunCp(kSourceName, "COPY.gsr");
    int fd = open("COPY.gsr", O_RDONLY | O_CLOEXEC);
    if (fd < 0 || fsync(fd) != 0) throw std::runtime_error("cannot flush the copy");
    close(fd);
  }
}

void BM_BuildPuzzleFile(benchmark::State& state) {
  OpenSourceFile(kSourceName);
  for (auto _ : state) BuildPuzzleFile(kSourceName);
  CloseSourceFile();
}

void BM_CompactSourceFile(benchmark::State& state) {
  for (auto _ : state) {
    fs::copy_file(kPristineSource, "CMP.gsr", fs::copy_options::overwrite_existing);
    OpenSourceFile("CMP.gsr");
    auto start = std::chrono::steady_clock::now();
    CompactSourceFile("CMP.gsr");
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    CloseSourceFile();
  }
}

void ListTitlesOf(benchmark::State& state, const char* name) {
  OpenPuzzleFile(name);
  for (auto _ : state) {
    HeadlessReset();
    HeadlessScriptKey(PcKey{27, 1});  // Esc leaves the list at once
    ListPuzzleTitles();
  }
  ClosePuzzleFile();
}

void BM_ListTitlesShort(benchmark::State& state) {
  ListTitlesOf(state, "SHORT.GLP");
}

void BM_ListTitlesLong(benchmark::State& state) {
  ListTitlesOf(state, "LONG.GLP");
}

BENCHMARK(BM_CpSource)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3)->Repetitions(5);
BENCHMARK(BM_CpSyncSource)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.3)
    ->Repetitions(5);
BENCHMARK(BM_BuildPuzzleFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.3)
    ->Repetitions(5);
BENCHMARK(BM_CompactSourceFile)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(0.3)
    ->Repetitions(5);
BENCHMARK(BM_ListTitlesShort)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.2)
    ->Repetitions(5);
BENCHMARK(BM_ListTitlesLong)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.2)
    ->Repetitions(5);

double Median(const char* name) {
  auto found = medianMs.find(name);
  if (found == medianMs.end()) return -1;
  return found->second;
}

void AddRatioRow(const char* figure, const char* name, const char* referenceLabel,
                 const char* referenceName, double limit, const char* budget) {
  double measured = Median(name);
  double reference = Median(referenceName);
  if (measured < 0 || reference <= 0) return;  // not selected by the filter
  double ratio = measured / reference;
  AddBenchRow(figure, FormatMs(measured), std::string(referenceLabel) + " " + FormatMs(reference),
              ratio, budget, ratio <= limit);
}

}  // namespace

void RunFileBenchmarks(int* argc, char** argv) {
  benchmark::Initialize(argc, argv);
  const fs::path previous = fs::current_path();
  const std::string dir = MakeBenchDirectory("files");
  fs::current_path(dir);
  std::fprintf(stderr, "Files: writing the fixtures in %s\n", dir.c_str());
  WriteBenchSourceFile(kSourceName, kSourceGlyphograms, 0);
  WriteBenchSourceFile(kPristineSource, kSourceGlyphograms, kDeletedEvery);
  WriteBenchPuzzleFile("SHORT.GLP", "Bench Creator", kShortPuzzleFile);
  WriteBenchPuzzleFile("LONG.GLP", "Bench Creator", kLongPuzzleFile);
  HeadlessReset();

  std::fprintf(stderr, "Files: running the file benchmarks\n");
  MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  fs::current_path(previous);
  RemoveBenchDirectory(dir);

  AddRatioRow("Rebuild puzzle file, 10 000 Glyphograms", "BM_BuildPuzzleFile", "cp", "BM_CpSource",
              3.0, "<= 3 x cp");
  AddRatioRow("  the same, beside cp and fsync", "BM_BuildPuzzleFile", "cp + fsync",
              "BM_CpSyncSource", 3.0, "<= 3 x cp + fsync");
  AddRatioRow("Compact source file, 10 000 Glyphograms", "BM_CompactSourceFile", "cp",
              "BM_CpSource", 3.0, "<= 3 x cp");
  AddRatioRow("  the same, beside cp and fsync", "BM_CompactSourceFile", "cp + fsync",
              "BM_CpSyncSource", 3.0, "<= 3 x cp + fsync");
  AddRatioRow("List titles, 100 000-record puzzle file", "BM_ListTitlesLong", "200 records",
              "BM_ListTitlesShort", 1.5, "no growth (<= 1.5 x)");
}
