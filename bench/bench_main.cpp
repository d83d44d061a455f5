// glypho_bench: measures the programs' figures beside their references in one run and prints
// the table. Google Benchmark options (--benchmark_filter=...) select among the in-process file
// figures; --files-only, --terminal-only, --print-only, --glyphomake-only and --window-only run
// one of the groups.
#include <cstdio>
#include <cstring>
#include <exception>

#include "bench/bench.h"

int main(int argc, char** argv) {
  bool files = true;
  bool terminal = true;
  bool print = true;
  bool make = true;
  bool window = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--files-only") == 0) terminal = print = make = window = false;
    if (std::strcmp(argv[i], "--terminal-only") == 0) files = print = make = window = false;
    if (std::strcmp(argv[i], "--print-only") == 0) files = terminal = make = window = false;
    if (std::strcmp(argv[i], "--glyphomake-only") == 0) files = terminal = print = window = false;
    if (std::strcmp(argv[i], "--window-only") == 0) files = terminal = print = make = false;
  }
  try {
    if (terminal) RunTerminalBenchmarks();
    if (print) RunPrintBenchmarks();
    if (files) RunFileBenchmarks(&argc, argv);
    if (make) RunGlyphomakeBenchmark();
    if (window) RunWindowBenchmark();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "glypho_bench: %s\n", e.what());
    PrintBenchTable();
    return 2;
  }
  PrintBenchTable();
  for (const BenchRow& row : benchTable) {
    if (row.verdict == Verdict::Miss) return 1;
  }
  return 0;
}
