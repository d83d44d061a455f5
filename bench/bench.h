// The benchmark table and what its parts share: each row a figure measured in this run beside
// its reference, their ratio and the budget; the fixtures the figures run on; and the two groups
// of figures (in-process file work through Google Benchmark, the programs in a pseudo-terminal)
// and glyphoprint's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/puzzle_record.h"

enum class Verdict { Pass, Miss, NotApplicable };

struct BenchRow {
  std::string figure;     // what was measured
  std::string measured;   // its value with its unit
  std::string reference;  // what it is set beside, with its value
  double ratio = 0;       // measured / reference
  std::string budget;     // the limit the figure is held to
  Verdict verdict = Verdict::Miss;
};

extern std::vector<BenchRow> benchTable;

void AddBenchRow(const std::string& figure, const std::string& measured,
                 const std::string& reference, double ratio, const std::string& budget, bool pass);
// A row whose budget does not apply to this figure (the budget column says why).
void AddBenchRow(const std::string& figure, const std::string& measured,
                 const std::string& reference, double ratio, const std::string& budget,
                 Verdict verdict);
void PrintBenchTable();
// "12.3 ms", "0.85 ms", "412 B", "7.4 MiB": the value with a unit that suits its size.
std::string FormatMs(double ms);
std::string FormatBytes(double bytes);

// --- Fixtures, written with the project's own record code.
// A Glyphogram whose board is 34 x 4 and whose key list has all 30 entries.
SourceRecord FullBoardGlyphogram();
// Writes a puzzle file with a header (creator `creator`) and `count` copies of the full-board
// Glyphogram, numbered in their descriptions.
void WriteBenchPuzzleFile(const std::string& path, const std::string& creator, int count);
// Writes a source file with a header and `count` Glyphograms; every `deletedEvery`-th one is
// marked for deletion (0: none).
void WriteBenchSourceFile(const std::string& path, int count, int deletedEvery);
// A fresh directory under the system's temporary directory; removed by RemoveBenchDirectory.
std::string MakeBenchDirectory(const char* what);
void RemoveBenchDirectory(const std::string& path);

// --- The figures.
// Rebuilding the puzzle file, compacting the source file, listing titles (Google Benchmark).
void RunFileBenchmarks(int* argc, char** argv);
// glyphomake over 100 MB of quotations beside wc of the same file.
void RunGlyphomakeBenchmark();
// Bytes per keystroke, latency, idle cost, start-up and memory, with glypho in a pseudo-terminal.
void RunTerminalBenchmarks();
// glyphoprint's peak memory for small and large books and its speed beside plain cairo.
void RunPrintBenchmarks();
// The window programs' wakeups at a blinking cursor, under a private X server.
void RunWindowBenchmark();
