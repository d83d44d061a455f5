// Test support for the player: Glyphograms built from plain lines as the editor lays them out
// (the reference substitution, keys in order of first appearance), puzzle files written from
// them, and a fixture that runs each test in a fresh directory on a fresh headless screen.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "test_support/code_script.h"
#include "test_support/headless_fixture.h"
#include "test_support/puzzle_test_support.h"

// A Glyphogram of the given lines (accepted characters and spaces), padded to the longest line.
inline PuzzleRecord MakeGlyphogram(const std::vector<std::string>& lines,
                                   const std::string& description) {
  PuzzleRecord r;
  r.description = description;
  r.rows = static_cast<int16_t>(lines.size());
  for (const std::string& line : lines) {
    r.columns = std::max<int16_t>(r.columns, static_cast<int16_t>(line.size()));
  }
  std::string plains;
  for (const std::string& line : lines) {
    for (char ch : line) {
      if (ch != ' ' && plains.find(ch) == std::string::npos) plains += ch;
    }
  }
  const int x0 = (80 - 2 * r.columns) / 2;
  for (int row = 1; row <= r.rows; ++row) {
    const std::string line = PadToWidth(lines[row - 1], r.columns, ' ');
    for (int column = 1; column <= r.columns; ++column) {
      BoardCell& cell = r.cells[column - 1][row - 1];
      cell.x = static_cast<uint8_t>(x0 + 2 * column - 1);
      cell.y = static_cast<uint8_t>(5 + 2 * (row - 1));
      const char ch = line[column - 1];
      cell.symbol = ch == ' ' ? ' ' : ReferenceSymbol(ch);
      cell.shown = ch == ' ' ? kBlankCell : cell.symbol;
    }
  }
  r.keyCount = static_cast<int16_t>(plains.size());
  const int n = r.keyCount;
  const int left = n <= 10 ? (82 - 7 * n) / 2 : 6;
  for (int k = 1; k <= n; ++k) {
    KeyEntry& key = r.keys[k - 1];
    key.x = static_cast<uint8_t>(left + 1 + 7 * ((k - 1) % 10));
    key.y = static_cast<uint8_t>(18 + 2 * ((k - 1) / 10));
    key.solution = static_cast<uint8_t>(plains[k - 1]);
    key.symbol = ReferenceSymbol(plains[k - 1]);
    key.entered = ' ';
  }
  return r;
}

// The first `n` accepted characters as one line: a Glyphogram with n key entries.
inline PuzzleRecord GlyphogramWithKeys(int n) {
  return MakeGlyphogram({std::string(kAcceptedCharacters.substr(0, n))}, "Keys");
}

inline Bytes EncodeRecord(const PuzzleRecord& record) {
  std::array<uint8_t, kPuzzleRecordSize> bytes{};
  EncodePuzzleRecord(record, bytes);
  return Bytes(bytes.begin(), bytes.end());
}

// A puzzle file: the header naming `creator`, then the records.
inline void WritePuzzleFile(const std::string& name, const std::string& creator,
                            const std::vector<PuzzleRecord>& records) {
  PuzzleRecord header;
  header.description = creator;
  Bytes bytes = EncodeRecord(header);
  for (const PuzzleRecord& r : records) {
    const Bytes b = EncodeRecord(r);
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  WriteBytes(name, bytes);
}

inline PuzzleRecord DecodeRecord(const Bytes& file, int n) {
  PuzzleRecord r;
  const Bytes b = RecordBytes(file, n, kPuzzleRecordSize);
  DecodePuzzleRecord(std::span<const uint8_t, kPuzzleRecordSize>(b.data(), kPuzzleRecordSize), r);
  return r;
}

// Each test in its own directory, on a fresh headless screen, with the shared state cleared.
class PlayerTest : public PuzzleDataTest {
 protected:
  void SetUp() override {
    PuzzleDataTest::SetUp();
    StartHeadlessScreen(withMouse_);
  }
  bool withMouse_ = false;
};

// Every cell of the screen, to compare two moments.
struct ScreenSnapshot {
  std::vector<std::string> rows;
  std::vector<uint8_t> attrs;
  bool operator==(const ScreenSnapshot&) const = default;
};

inline ScreenSnapshot TakeSnapshot() {
  ScreenSnapshot s;
  for (int row = 1; row <= 25; ++row) {
    s.rows.push_back(HeadlessRowText(row));
    for (int column = 1; column <= 80; ++column) s.attrs.push_back(HeadlessAttrAt(column, row));
  }
  return s;
}

// The numbers (1-based) of the key entries whose highlight is set.
inline std::vector<int> Hilites(const PuzzleRecord& r) {
  std::vector<int> found;
  for (int k = 1; k <= kKeyEntries; ++k) {
    if (r.keys[k - 1].highlight != 0) found.push_back(k);
  }
  return found;
}

// True when every board cell shows its key entry's letter, or its symbol when the entry has
// none (blank cells show the full block or a space).
inline ::testing::AssertionResult BoardAgreesWithKeys(const PuzzleRecord& r) {
  for (int row = 1; row <= r.rows; ++row) {
    for (int column = 1; column <= r.columns; ++column) {
      const BoardCell& cell = r.cells[column - 1][row - 1];
      if (cell.symbol == ' ') {
        if (cell.shown != ' ' && cell.shown != kBlankCell) {
          return ::testing::AssertionFailure() << "blank cell " << column << "," << row;
        }
        continue;
      }
      const KeyEntry* key = nullptr;
      for (int k = 1; k <= r.keyCount; ++k) {
        if (r.keys[k - 1].symbol == cell.symbol) key = &r.keys[k - 1];
      }
      if (key == nullptr) return ::testing::AssertionFailure() << "no key for " << column;
      const uint8_t want = key->entered != ' ' ? key->entered : key->symbol;
      if (cell.shown != want) {
        return ::testing::AssertionFailure() << "cell " << column << "," << row << " shows "
                                             << int(cell.shown) << ", not " << int(want);
      }
    }
  }
  return ::testing::AssertionSuccess();
}
