// The files the benchmarks run on: a Glyphogram with the largest board (34 x 4) and all 30
// keys, laid out and enciphered by the editor's own code, and puzzle and source files of many
// copies of it, written with the record layouts the programs read.
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "bench/bench.h"
#include "editor/editor.h"

namespace {

// Four lines, the longest 34 characters, every accepted character at least once.
constexpr const char* kQuoteRow1 = "VOW. MY JOB BOXING JACK'S WAS FROM GAME";
constexpr const char* kQuoteRow2 = "QUIZ - WHY? EXTRAORDINARILY DEPTH. MY SPHINX A";

// Checks the stream after each record, so a failed write ends the run instead of leaving a short
// fixture to be measured.
void WriteAll(std::ofstream& out, const uint8_t* bytes, size_t size) {
  out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  if (!out) throw std::runtime_error("cannot write a benchmark fixture");
}

}  // namespace

// Runs the editor's steps in order on one record, each filling in fields of it: layout,
// enciphering, cells, keys. Throws if the layout refuses the text.
SourceRecord FullBoardGlyphogram() {
  SourceRecord record;
  record.quoteRow1 = kQuoteRow1;
  record.quoteRow2 = kQuoteRow2;
  bool refused = false;
  int16_t code = 0;
  LayOutQuotation(record, refused, code);
  if (refused) throw std::runtime_error("the benchmark quotation does not lay out");
  // The seed is set on each call, so separately written puzzle and source files get the same
  // cipher.
  UseFixedEncipherSeed(1907);
  EncipherQuotation(record);
  PlaceCells(record);
  PlaceKeys(record);
  record.description = "A full board";
  // A change to the quotation or the layout code stops here rather than quietly altering the
  // workload behind the figures.
  if (record.columns != kBoardColumns || record.rows != kBoardRows ||
      record.keyCount != kKeyEntries) {
    throw std::runtime_error(
        "the benchmark quotation is not 34 x 4 with 30 keys: " + std::to_string(record.columns) +
        " x " + std::to_string(record.rows) + ", " + std::to_string(record.keyCount) + " keys");
  }
  return record;
}

// The header is record 0, so Glyphogram n starts at n * kPuzzleRecordSize and the file holds count
// + 1 records: a count of 999 gives 1 000.
void WriteBenchPuzzleFile(const std::string& path, const std::string& creator, int count) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::array<uint8_t, kPuzzleRecordSize> bytes{};
  PuzzleRecord header;
  header.description = creator;
  EncodePuzzleRecord(header, bytes);
  WriteAll(out, bytes.data(), bytes.size());
  const SourceRecord source = FullBoardGlyphogram();
  PuzzleRecord puzzle;
  // Done once, before the loop; the copies differ only in their description.
  CopyPlayingFields(source, puzzle);
  for (int n = 1; n <= count; ++n) {
    puzzle.description = "Glyphogram number " + std::to_string(n);
    EncodePuzzleRecord(puzzle, bytes);
    WriteAll(out, bytes.data(), bytes.size());
  }
}

void WriteBenchSourceFile(const std::string& path, int count, int deletedEvery) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::array<uint8_t, kSourceRecordSize> bytes{};
  SourceRecord header;
  header.description = "Bench Author";
  EncodeSourceRecord(header, bytes);
  WriteAll(out, bytes.data(), bytes.size());
  SourceRecord record = FullBoardGlyphogram();
  for (int n = 1; n <= count; ++n) {
    record.description = "Glyphogram number " + std::to_string(n);
    // Testing deletedEvery first keeps 0 out of the modulo. With 100, numbers 100, 200 and so on
    // are marked, 10 000 of 1 000 000.
    record.deleted = deletedEvery > 0 && n % deletedEvery == 0 ? 1 : 0;
    EncodeSourceRecord(record, bytes);
    WriteAll(out, bytes.data(), bytes.size());
  }
}

std::string MakeBenchDirectory(const char* what) {
  std::string pattern = (std::filesystem::temp_directory_path() / "glypho-bench-").string();
  pattern += what;
  pattern += "-XXXXXX";
  // mkdtemp overwrites the six X's in place, so pattern then holds the real directory name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  return pattern;
}

void RemoveBenchDirectory(const std::string& path) {
  // The error_code overload reports failure without throwing, so cleanup inside a catch block does
  // not replace the exception being rethrown.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}
