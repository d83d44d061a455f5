// The in-process file figures, timed by Google Benchmark: the player's save (F9) and the
// editor's record rewrite in files of 1 000, 100 000 and 1 000 000 records, each beside an
// in-place write of one record plus fdatasync in the same file, and beside the bare system calls
// of a write through a kept journal (the floor of two flushes); rebuilding the puzzle file and
// compacting the source file of 1 000 000 Glyphograms, each beside `cp` of the source file's
// bytes in the same run; leaving the editor after only viewing that file (the check that its
// puzzle file is in step) beside `cat` of both files; and listing the titles of a 100 000-record
// puzzle file beside a 200-record one (the list shows at most 200, so the two should cost the
// same).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "bench/bench.h"
#include "editor/editor.h"
#include "platform/headless/headless.h"
#include "player/player.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/source_file.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kSourceGlyphograms = 1000000;
// The record write figures' file sizes, in records: the same file for the program and for its
// reference, so that only the way of writing differs.
constexpr int kRecordSizes[] = {1000, 100000, 1000000};
constexpr int kDeletedEvery = 100;  // the compaction drops every hundredth Glyphogram
constexpr int kLongPuzzleFile = 100000;
constexpr int kShortPuzzleFile = 200;

const char* const kSourceName = "S1000000.gsr";  // also the largest of the rewrite figures' files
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
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      medianMs[name] = run.GetAdjustedRealTime();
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

std::string SizedName(const char* kind, int64_t records) {
  return std::string(kind) + std::to_string(records) + (kind[0] == 'P' ? ".GLP" : ".gsr");
}

// The reference: one record written in place in the middle of the file, and fdatasync.
void InPlaceWrite(benchmark::State& state, const char* kind, int recordSize) {
  const std::string name = SizedName(kind, state.range(0));
  int fd = open(name.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + name);
  std::vector<uint8_t> record(static_cast<size_t>(recordSize), 'x');
  const off_t offset = static_cast<off_t>(state.range(0) / 2) * recordSize;
  if (pread(fd, record.data(), record.size(), offset) != recordSize)
    throw std::runtime_error("cannot read " + name);
  for (auto _ : state) {
    if (pwrite(fd, record.data(), record.size(), offset) != recordSize || fdatasync(fd) != 0)
      throw std::runtime_error("cannot write " + name);
  }
  close(fd);
}

void BM_InPlaceWritePuzzle(benchmark::State& state) {
  InPlaceWrite(state, "P", kPuzzleRecordSize);
}

void BM_InPlaceWriteSource(benchmark::State& state) {
  InPlaceWrite(state, "S", kSourceRecordSize);
}

// The least that a write through a kept journal beside the data file costs, in bare system
// calls: the journal (made once, before the loop) overwritten and flushed, the record written in
// place and flushed, the journal's spent mark written. It shows how much of a save is the way of
// writing and how much the program.
void JournalFloor(benchmark::State& state, const char* kind, int recordSize) {
  const std::string name = SizedName(kind, state.range(0));
  int fd = open(name.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + name);
  std::vector<uint8_t> record(static_cast<size_t>(recordSize) + 52, 'x');
  const off_t offset = static_cast<off_t>(state.range(0) / 2) * recordSize;
  if (pread(fd, record.data(), recordSize, offset) != recordSize)
    throw std::runtime_error("cannot read " + name);
  const int journal = open(".floor.jnl", O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const uint8_t spent[4] = {1, 0, 0, 0};
  if (journal < 0 || pwrite(journal, record.data(), record.size(), 0) < 0 || fsync(journal) != 0)
    throw std::runtime_error("cannot make the journal");
  for (auto _ : state) {
    if (pwrite(journal, record.data(), record.size(), 0) < 0 || fdatasync(journal) != 0 ||
        pwrite(fd, record.data(), recordSize, offset) != recordSize || fdatasync(fd) != 0 ||
        pwrite(journal, spent, sizeof spent, 8) != sizeof spent)
      throw std::runtime_error("the bare journaled write failed");
  }
  close(journal);
  unlink(".floor.jnl");
  close(fd);
}

void BM_JournalFloor(benchmark::State& state) {
  JournalFloor(state, "P", kPuzzleRecordSize);
}

void BM_JournalFloorSource(benchmark::State& state) {
  JournalFloor(state, "S", kSourceRecordSize);
}

// F9 as the solving loop does it: the save (lock, check, journal, record, flush), then the file
// closed and opened again.
void BM_SavePuzzle(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0) / 2);
  OpenPuzzleFile(SizedName("P", state.range(0)));
  LoadPuzzle(n);
  currentRecord.keys[0].entered = currentRecord.keys[0].solution;
  for (auto _ : state) {
    if (SavePuzzle(n) != SaveOutcome::Saved) throw std::runtime_error("the save was refused");
    ReopenPuzzleFile();
  }
  ClosePuzzleFile();
}

// The editor's rewrite of a Glyphogram it edited or marked.
void BM_RewriteSource(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0) / 2);
  if (!OpenSourceFile(SizedName("S", state.range(0))))
    throw std::runtime_error("the source file is held");
  ReadSource(n);
  for (auto _ : state) {
    workRecord.deleted = workRecord.deleted != 0 ? 0 : 1;
    WriteSource(n);
  }
  CloseSourceFile();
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

// Quit in the editor after only viewing the source file of 1 000 000 Glyphograms: the check that
// the puzzle file is in step, which reads both files, and nothing written. The puzzle file is the
// one the rebuild figure built (or built here first, untimed).
void BM_QuitAfterViewing(benchmark::State& state) {
  const std::string puzzleName = PuzzleNameFor(kSourceName);
  if (!fs::exists(puzzleName) || fs::file_size(puzzleName) != fs::file_size(kSourceName) /
                                                                  kSourceRecordSize *
                                                                  kPuzzleRecordSize) {
    OpenSourceFile(kSourceName);
    BuildPuzzleFile(kSourceName);
    CloseSourceFile();
  }
  for (auto _ : state) {
    if (!OpenSourceFile(kSourceName)) throw std::runtime_error("the source file is held");
    sourceChanged = false;
    compactionPending = false;
    auto start = std::chrono::steady_clock::now();
    FinishEditing(kSourceName);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (sourceChanged) throw std::runtime_error("the puzzle file was found out of step");
  }
}

// The reference: `cat` of both files into a null device made in the bench directory.
void BM_CatBoth(benchmark::State& state) {
  const std::string puzzleName = PuzzleNameFor(kSourceName);
  if (!fs::exists("NULLDEV") && mknod("NULLDEV", S_IFCHR | 0600, makedev(1, 3)) != 0) {
    state.SkipWithError("cannot make a null device for cat (needs root)");
    return;
  }
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "NULLDEV", O_WRONLY, 0);
    const char* argv[] = {"cat", kSourceName, puzzleName.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, "cat", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot run cat");
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("cat failed");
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

void RecordSizes(benchmark::internal::Benchmark* b) {
  for (int records : kRecordSizes) b->Arg(records);
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2)->Repetitions(5);
}

BENCHMARK(BM_InPlaceWritePuzzle)->Apply(RecordSizes);
BENCHMARK(BM_SavePuzzle)->Apply(RecordSizes);
BENCHMARK(BM_JournalFloor)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.2)
    ->Repetitions(5);
BENCHMARK(BM_InPlaceWriteSource)->Apply(RecordSizes);
BENCHMARK(BM_JournalFloorSource)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.2)
    ->Repetitions(5);
BENCHMARK(BM_RewriteSource)->Apply(RecordSizes);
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
BENCHMARK(BM_QuitAfterViewing)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(0.3)
    ->Repetitions(5);
BENCHMARK(BM_CatBoth)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3)->Repetitions(5);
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

double Median(const std::string& name) {
  auto found = medianMs.find(name);
  if (found == medianMs.end()) return -1;
  return found->second;
}

void AddRatioRow(const std::string& figure, const std::string& name,
                 const std::string& referenceLabel, const std::string& referenceName, double limit,
                 const char* budget) {
  double measured = Median(name);
  double reference = Median(referenceName);
  if (measured < 0 || reference <= 0) return;  // not selected by the filter
  double ratio = measured / reference;
  AddBenchRow(figure, FormatMs(measured), referenceLabel + " " + FormatMs(reference), ratio, budget,
              ratio <= limit);
}

}  // namespace

void RunFileBenchmarks(int* argc, char** argv) {
  benchmark::Initialize(argc, argv);
  const fs::path previous = fs::current_path();
  const std::string dir = MakeBenchDirectory("files");
  fs::current_path(dir);
  std::fprintf(stderr, "Files: writing the fixtures in %s\n", dir.c_str());
  for (int records : kRecordSizes) {
    WriteBenchPuzzleFile(SizedName("P", records), "Bench Creator", records - 1);
    WriteBenchSourceFile(SizedName("S", records), records - 1, 0);
  }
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

  const char* const sizeLabels[] = {"1 000", "100 000", "1 000 000"};
  for (int i = 0; i < 3; ++i) {
    const std::string arg = "/" + std::to_string(kRecordSizes[i]);
    AddRatioRow(std::string("F9 save, ") + sizeLabels[i] + " records", "BM_SavePuzzle" + arg,
                "write+fdatasync", "BM_InPlaceWritePuzzle" + arg, 1.5,
                "<= 1.5 x write + fdatasync");
  }
  AddRatioRow("  F9, 1 000 records, beside a bare kept-journal write", "BM_SavePuzzle/1000",
              "bare journal", "BM_JournalFloor/1000", 1.5, "<= 1.5 x the floor");
  AddRatioRow("  the bare kept-journal write itself", "BM_JournalFloor/1000", "write+fdatasync",
              "BM_InPlaceWritePuzzle/1000", 1.5, "<= 1.5 x write + fdatasync");
  AddRatioRow("  F9 at 1 000 000 records beside 1 000", "BM_SavePuzzle/1000000", "at 1 000",
              "BM_SavePuzzle/1000", 1.5, "flat in N (<= 1.5 x)");
  for (int i = 0; i < 3; ++i) {
    const std::string arg = "/" + std::to_string(kRecordSizes[i]);
    AddRatioRow(std::string("Editor record rewrite, ") + sizeLabels[i] + " records",
                "BM_RewriteSource" + arg, "write+fdatasync", "BM_InPlaceWriteSource" + arg, 1.5,
                "<= 1.5 x write + fdatasync");
  }
  AddRatioRow("  rewrite, 1 000 records, beside a bare kept-journal write", "BM_RewriteSource/1000",
              "bare journal", "BM_JournalFloorSource/1000", 1.5, "<= 1.5 x the floor");
  AddRatioRow("  the bare kept-journal write itself", "BM_JournalFloorSource/1000",
              "write+fdatasync", "BM_InPlaceWriteSource/1000", 1.5, "<= 1.5 x write + fdatasync");
  AddRatioRow("  rewrite at 1 000 000 records beside 1 000", "BM_RewriteSource/1000000", "at 1 000",
              "BM_RewriteSource/1000", 1.5, "flat in N (<= 1.5 x)");
  AddRatioRow("Rebuild puzzle file, 1 000 000 Glyphograms", "BM_BuildPuzzleFile", "cp",
              "BM_CpSource", 3.0, "<= 3 x cp");
  AddRatioRow("  the same, beside cp and fsync", "BM_BuildPuzzleFile", "cp + fsync",
              "BM_CpSyncSource", 3.0, "<= 3 x cp + fsync");
  AddRatioRow("Compact source file, 1 000 000 Glyphograms", "BM_CompactSourceFile", "cp",
              "BM_CpSource", 3.0, "<= 3 x cp");
  AddRatioRow("  the same, beside cp and fsync", "BM_CompactSourceFile", "cp + fsync",
              "BM_CpSyncSource", 3.0, "<= 3 x cp + fsync");
  AddRatioRow("Quit after viewing 1 000 000 Glyphograms", "BM_QuitAfterViewing", "cat of both",
              "BM_CatBoth", 1.5, "<= 1.5 x cat");
  AddRatioRow("List titles, 100 000-record puzzle file", "BM_ListTitlesLong", "200 records",
              "BM_ListTitlesShort", 1.5, "no growth (<= 1.5 x)");
}
