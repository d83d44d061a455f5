// The solver's aids: the setting, the counts of each symbol's cells, the duplicate-letter marks
// and the test for a solved Glyphogram with its note.
#include "player/solving_aids.h"

#include <array>

#include "player/player.h"
#include "puzzle/puzzle_file.h"

namespace {

bool aidsOn = false;
bool aidsShown = false;
// The entries drawn with the duplicate mark, so that only those whose mark changed are redrawn.
std::array<bool, kKeyEntries> markDrawn{};

}  // namespace

void SetSolverAids(bool on) {
  aidsOn = on;
}

bool SolverAidsOn() {
  return aidsOn;
}

bool AidsShown() {
  return aidsShown;
}

void SetAidsShown(bool shown) {
  aidsShown = shown;
  markDrawn.fill(false);
}

int SymbolCellCount(int16_t k) {
  if (k < 1 || k > currentRecord.keyCount) return 0;
  const uint8_t symbol = currentRecord.keys[k - 1].symbol;
  int count = 0;
  for (int row = 1; row <= currentRecord.rows; ++row) {
    for (int column = 1; column <= currentRecord.columns; ++column) {
      if (currentRecord.cells[column - 1][row - 1].symbol == symbol) ++count;
    }
  }
  return count;
}

std::string CountText(int count) {
  if (count > 99) return "++";
  if (count < 10) return std::to_string(count) + " ";
  return std::to_string(count);
}

bool IsDuplicateLetter(int16_t k) {
  if (k < 1 || k > currentRecord.keyCount) return false;
  const uint8_t letter = currentRecord.keys[k - 1].entered;
  if (letter == ' ') return false;
  for (int j = 1; j <= currentRecord.keyCount; ++j) {
    if (j != k && currentRecord.keys[j - 1].entered == letter) return true;
  }
  return false;
}

void NoteDuplicateMarkDrawn(int16_t k, bool marked) {
  if (k >= 1 && k <= kKeyEntries) markDrawn[k - 1] = marked;
}

void RedrawDuplicateMarks() {
  for (int16_t k = 1; k <= currentRecord.keyCount; ++k) {
    const KeyEntry& entry = currentRecord.keys[k - 1];
    // The Hilite is drawn in its own colours whatever its letter.
    if (entry.highlight != 0) continue;
    if (IsDuplicateLetter(k) != markDrawn[k - 1]) DrawKeyEntry(k);
  }
}

bool GlyphogramSolved() {
  if (currentRecord.keyCount < 1) return false;
  for (int k = 1; k <= currentRecord.keyCount; ++k) {
    const KeyEntry& entry = currentRecord.keys[k - 1];
    if (entry.entered != entry.solution) return false;
  }
  return true;
}

std::string SolveTimeText(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  const int64_t hours = seconds / 3600;
  const int64_t minutes = seconds / 60 % 60;
  const int64_t secs = seconds % 60;
  auto two = [](int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  if (hours > 0) return std::to_string(hours) + ":" + two(minutes) + ":" + two(secs);
  return std::to_string(minutes) + ":" + two(secs);
}

std::string SolvedNoteText(int64_t seconds, int given) {
  return "Solved in " + SolveTimeText(seconds) + ", " + std::to_string(given) +
         (given == 1 ? " letter given" : " letters given");
}
