// The in-process file figures, timed by Google Benchmark: the player's save (F9) and the
// editor's record rewrite in files of 1 000, 100 000 and 1 000 000 records, each beside an
// in-place write of one record plus fdatasync in the same file, and beside the bare system calls
// of a write through a kept journal (the floor of two flushes), all of them in alternating
// rounds; rebuilding the puzzle file and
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

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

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

// The record write figures are measured in rounds, each doing every way of writing once, so
// that a figure and its references meet the same load on the disk (other work on the machine
// makes a flush's cost drift over seconds). Each way's time is the median over the rounds,
// stored in medianMs under its own name.
constexpr int kWriteRounds = 300;

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double MedianOf(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// One record of a data file, written back in place by the bare references.
struct BareRecord {
  int fd = -1;
  std::vector<uint8_t> bytes;
  off_t offset = 0;
  int journal = -1;  // the bare kept journal beside it
  std::string journalName;
};

BareRecord OpenBareRecord(const std::string& name, int recordSize, int64_t n) {
  BareRecord bare;
  bare.fd = open(name.c_str(), O_RDWR | O_CLOEXEC);
  if (bare.fd < 0) throw std::runtime_error("cannot open " + name);
  bare.bytes.assign(static_cast<size_t>(recordSize) + 52, 'x');
  bare.offset = static_cast<off_t>(n) * recordSize;
  if (pread(bare.fd, bare.bytes.data(), recordSize, bare.offset) != recordSize)
    throw std::runtime_error("cannot read " + name);
  bare.journalName = ".floor-" + name + ".jnl";
  bare.journal = open(bare.journalName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (bare.journal < 0 || pwrite(bare.journal, bare.bytes.data(), bare.bytes.size(), 0) < 0 ||
      fsync(bare.journal) != 0)
    throw std::runtime_error("cannot make the bare journal");
  return bare;
}

void CloseBareRecord(BareRecord& bare) {
  close(bare.journal);
  unlink(bare.journalName.c_str());
  close(bare.fd);
}

// The reference: the record written in place, and fdatasync.
void InPlaceWrite(const BareRecord& bare, int recordSize) {
  if (pwrite(bare.fd, bare.bytes.data(), recordSize, bare.offset) != recordSize ||
      fdatasync(bare.fd) != 0)
    throw std::runtime_error("cannot write in place");
}

// The least that a write through a kept journal beside the data file costs, in bare system
// calls: the journal (made once, before the rounds) overwritten and flushed, the record written
// in place and flushed, the journal's spent mark written. It shows how much of a save is the
// way of writing and how much the program.
void JournalFloor(const BareRecord& bare, int recordSize) {
  const uint8_t spent[4] = {1, 0, 0, 0};
  if (pwrite(bare.journal, bare.bytes.data(), bare.bytes.size(), 0) < 0 ||
      fdatasync(bare.journal) != 0 ||
      pwrite(bare.fd, bare.bytes.data(), recordSize, bare.offset) != recordSize ||
      fdatasync(bare.fd) != 0 || pwrite(bare.journal, spent, sizeof spent, 8) != sizeof spent)
    throw std::runtime_error("the bare journaled write failed");
}

// In each round, for the puzzle file and then the source file of N records: the in-place write,
// the bare journaled write, and the program's own: F9 as the solving loop does it (the save:
// lock, checks, journal, record, flushes; then the file reopened) and the editor's rewrite of a
// Glyphogram it edited or marked. The bare writes put back the record as it was before the
// rounds, which is the same Glyphogram, so every save goes through.
void BM_RecordWrites(benchmark::State& state) {
  const int64_t records = state.range(0);
  const int n = static_cast<int>(records / 2);
  const std::string arg = "/" + std::to_string(records);
  BareRecord puzzle = OpenBareRecord(SizedName("P", records), kPuzzleRecordSize, n);
  BareRecord source = OpenBareRecord(SizedName("S", records), kSourceRecordSize, n);
  OpenPuzzleFile(SizedName("P", records));
  LoadPuzzle(n);
  currentRecord.keys[0].entered = currentRecord.keys[0].solution;
  if (!OpenSourceFile(SizedName("S", records))) throw std::runtime_error("the source file is held");
  ReadSource(n);
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"BM_InPlaceWritePuzzle", [&] { InPlaceWrite(puzzle, kPuzzleRecordSize); }},
      {"BM_JournalFloor", [&] { JournalFloor(puzzle, kPuzzleRecordSize); }},
      {"BM_SavePuzzle",
       [&] {
         if (SavePuzzle(n) != SaveOutcome::Saved) throw std::runtime_error("the save was refused");
         ReopenPuzzleFile();
       }},
      {"BM_InPlaceWriteSource", [&] { InPlaceWrite(source, kSourceRecordSize); }},
      {"BM_JournalFloorSource", [&] { JournalFloor(source, kSourceRecordSize); }},
      {"BM_RewriteSource",
       [&] {
         workRecord.deleted = workRecord.deleted != 0 ? 0 : 1;
         WriteSource(n);
       }},
  };
  constexpr size_t kWays = std::size(ways);
  std::map<std::string, std::vector<double>> samples;
  size_t round = 0;
  for (auto _ : state) {
    // Each round starts one way further on, so that no way always follows the same one.
    for (size_t i = 0; i < kWays; ++i) {
      const auto& [name, write] = ways[(round + i) % kWays];
      const auto start = std::chrono::steady_clock::now();
      write();
      samples[name].push_back(MsSince(start));
    }
    ++round;
  }
  CloseSourceFile();
  ClosePuzzleFileForGood();
  CloseBareRecord(source);
  CloseBareRecord(puzzle);
  for (const auto& [name, times] : samples) medianMs[name + arg] = MedianOf(times);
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
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kWriteRounds);
}

BENCHMARK(BM_RecordWrites)->Apply(RecordSizes);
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
  // Gigabytes of fixtures still being written back would slow every flush measured meanwhile.
  for (const auto& entry : fs::directory_iterator(".")) {
    const int fd = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || fsync(fd) != 0) throw std::runtime_error("cannot flush the fixtures");
    close(fd);
  }
  HeadlessReset();

  std::fprintf(stderr, "Files: running the file benchmarks\n");
  MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  fs::current_path(previous);
  RemoveBenchDirectory(dir);

  const char* const sizeLabels[] = {"1 000", "100 000", "1 000 000"};
  struct Way {
    const char* figure;   // "F9 save"
    const char* program;  // its benchmark name
    const char* inPlace;  // the in-place reference's
    const char* floor;    // the bare kept-journal write's
  };
  const Way ways[] = {
      {"F9 save", "BM_SavePuzzle", "BM_InPlaceWritePuzzle", "BM_JournalFloor"},
      {"Editor record rewrite", "BM_RewriteSource", "BM_InPlaceWriteSource",
       "BM_JournalFloorSource"},
  };
  for (const Way& way : ways) {
    const std::string program = way.program;
    for (int i = 0; i < 3; ++i) {
      const std::string arg = "/" + std::to_string(kRecordSizes[i]);
      AddRatioRow(std::string(way.figure) + ", " + sizeLabels[i] + " records", program + arg,
                  "write+fdatasync", way.inPlace + arg, 1.5, "<= 1.5 x write + fdatasync");
      AddRatioRow("  the same, beside a bare kept-journal write", program + arg, "bare journal",
                  way.floor + arg, 1.5, "<= 1.5 x the floor");
      AddRatioRow("  the bare kept-journal write itself", way.floor + arg, "write+fdatasync",
                  way.inPlace + arg, 1.5, "<= 1.5 x write + fdatasync");
    }
    AddRatioRow("  at 1 000 000 records beside 1 000", program + "/1000000", "at 1 000",
                program + "/1000", 1.5, "flat in N (<= 1.5 x)");
  }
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
