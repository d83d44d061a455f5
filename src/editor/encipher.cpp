// Enciphering a laid-out quotation: a fresh random substitution of the symbols for the plain
// characters, the enciphered lines, the key list in random order, and the screen positions of
// the board cells and the key entries.
#include <algorithm>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

#include "editor/editor.h"
#include "platform/clock.h"

namespace {

// Counts the encipherings of this run, so that two in the same microsecond differ as well.
uint32_t encipherCount = 0;

// A generator seeded from the time of day (to the hundredth), the microsecond clock and the
// running count of encipherings.
std::mt19937 SeededGenerator() {
  const TimeOfDay t = ClockTimeOfDay();
  const uint64_t micros = ClockMicroseconds();
  std::seed_seq seed{static_cast<uint32_t>(t.hour),
                     static_cast<uint32_t>(t.minute),
                     static_cast<uint32_t>(t.second),
                     static_cast<uint32_t>(t.hundredths),
                     static_cast<uint32_t>(micros),
                     static_cast<uint32_t>(micros >> 32),
                     ++encipherCount};
  return std::mt19937(seed);
}

// Set by UseFixedEncipherSeed: every enciphering then draws from this one generator in turn.
std::optional<std::mt19937> fixedGenerator;

// A random order of 0..n-1, each order equally likely (std::shuffle draws the same uniform
// permutation as drawing slot values until they differ from those already placed).
std::vector<int> RandomPermutation(int n, std::mt19937& generator) {
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), generator);
  return order;
}

// The table entry of plain character c, or nullptr when c is not one.
SubstitutionEntry* EntryFor(SubstitutionTable& table, uint8_t c) {
  for (SubstitutionEntry& e : table.entries) {
    if (e.letter == c) return &e;
  }
  return nullptr;
}

}  // namespace

void UseFixedEncipherSeed(uint32_t seed) {
  std::seed_seq seq{seed};
  fixedGenerator.emplace(seq);
}

void UseClockEncipherSeed() {
  fixedGenerator.reset();
}

void EncipherQuotation(SourceRecord& record) {
  std::mt19937 clockGenerator;
  if (!fixedGenerator) clockGenerator = SeededGenerator();
  std::mt19937& generator = fixedGenerator ? *fixedGenerator : clockGenerator;

  SubstitutionTable table{};
  const std::vector<int> symbolOrder = RandomPermutation(kSymbolCount, generator);
  for (int k = 0; k < kSymbolCount; ++k) {
    table.entries[k] = {symbolAlphabet[symbolOrder[static_cast<size_t>(k)]],
                        static_cast<uint8_t>(kAcceptedCharacters[static_cast<size_t>(k)]), 0};
  }

  const int rows = std::clamp<int>(record.rows, 0, kBoardRows);
  const size_t columns = static_cast<size_t>(std::clamp<int>(record.columns, 0, kBoardColumns));
  for (int i = 0; i < rows; ++i) {
    std::string& line = record.lines[i];
    for (char& c : line) {
      if (c == ' ') continue;
      SubstitutionEntry* entry = EntryFor(table, static_cast<uint8_t>(c));
      if (entry == nullptr) {
        c = ' ';  // not a plain character: nothing to encipher it with, so it stays blank
        continue;
      }
      entry->used = 1;
      c = static_cast<char>(entry->symbol);
    }
    if (line.size() < columns) line.resize(columns, ' ');
  }

  std::vector<SubstitutionEntry> used;
  for (const SubstitutionEntry& e : table.entries) {
    if (e.used == 1) used.push_back(e);
  }
  const int n = static_cast<int>(used.size());
  record.keyCount = static_cast<int16_t>(n);
  const std::vector<int> keyOrder = RandomPermutation(n, generator);
  for (int k = 0; k < n; ++k) {
    const SubstitutionEntry& e = used[static_cast<size_t>(keyOrder[static_cast<size_t>(k)])];
    KeyEntry& key = record.keys[k];
    key.symbol = e.symbol;
    key.solution = e.letter;
    key.entered = ' ';
    key.highlight = 0;
  }
}

void PlaceCells(SourceRecord& record) {
  const int rows = std::clamp<int>(record.rows, 0, kBoardRows);
  const int columns = std::clamp<int>(record.columns, 0, kBoardColumns);
  const int x0 = (80 - 2 * columns) / 2;
  for (int i = 1; i <= rows; ++i) {
    const std::string& line = record.lines[i - 1];
    for (int j = 1; j <= columns; ++j) {
      BoardCell& cell = record.cells[j - 1][i - 1];
      cell.x = static_cast<uint8_t>(x0 + 2 * j - 1);
      cell.y = static_cast<uint8_t>(5 + 2 * (i - 1));
      cell.symbol = j <= static_cast<int>(line.size()) ? static_cast<uint8_t>(line[j - 1]) : ' ';
      cell.shown = cell.symbol == ' ' ? kBlankCell : cell.symbol;
    }
  }
}

void PlaceKeys(SourceRecord& record) {
  const int count = std::clamp<int>(record.keyCount, 0, kKeyEntries);
  const int left = count <= 10 ? (82 - 7 * count) / 2 : 6;
  for (int k = 1; k <= count; ++k) {
    KeyEntry& key = record.keys[k - 1];
    key.x = static_cast<uint8_t>(left + 7 * ((k - 1) % 10) + 1);
    key.y = static_cast<uint8_t>(18 + 2 * ((k - 1) / 10));
  }
}

void EncipherAndPlace(SourceRecord& record) {
  EncipherQuotation(record);
  PlaceCells(record);
  PlaceKeys(record);
}
