// Fuzz entry for the quotation layout and enciphering: two arbitrary entry rows are laid out
// into display lines and enciphered with a seed from the input. Rows of any bytes must never
// overrun the record; rows of the characters the quotation field takes must give a Glyphogram
// that keeps every invariant a puzzle file relies on (geometry, distinct symbols and solutions,
// every cell's symbol in the key list and every key on the board, the screen positions).
// Input: byte 0 (bit 0: rows as typed, through the field's character set; bits 1-7: the length
// of row 1), bytes 1-4 the seed, then row 1 and row 2.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/editor.h"
#include "screen/edit_field.h"

namespace fuzz_quotation_layout {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool IsSymbol(uint8_t b) {
  for (uint8_t s : symbolAlphabet) {
    if (s == b) return true;
  }
  return false;
}

// The invariants of a Glyphogram record as the editor writes it.
void CheckGlyphogram(const SourceRecord& r) {
  Check(r.rows >= 1 && r.rows <= kBoardRows);
  Check(r.columns >= 1 && r.columns <= kBoardColumns);
  Check(r.keyCount >= 1 && r.keyCount <= kKeyEntries);
  bool symbolUsed[256] = {};
  bool solutionUsed[256] = {};
  bool onBoard[kKeyEntries] = {};
  const int n = r.keyCount;
  const int left = n <= 10 ? (82 - 7 * n) / 2 : 6;
  for (int k = 0; k < n; ++k) {
    const KeyEntry& key = r.keys[k];
    Check(IsSymbol(key.symbol) && !symbolUsed[key.symbol]);
    Check(IsAcceptedCharacter(key.solution) && !solutionUsed[key.solution]);
    symbolUsed[key.symbol] = solutionUsed[key.solution] = true;
    Check(key.entered == ' ' && key.highlight == 0);
    Check(key.x == left + 1 + 7 * (k % 10) && key.y == 18 + 2 * (k / 10));
  }
  const int x0 = (80 - 2 * r.columns) / 2;
  for (int c = 1; c <= r.columns; ++c) {
    for (int row = 1; row <= r.rows; ++row) {
      const BoardCell& cell = r.cells[c - 1][row - 1];
      Check(cell.x == x0 + 2 * c - 1 && cell.y == 5 + 2 * (row - 1));
      if (cell.symbol == ' ') {
        Check(cell.shown == kBlankCell);
        continue;
      }
      Check(cell.shown == cell.symbol);
      bool found = false;
      for (int k = 0; k < n; ++k) {
        if (r.keys[k].symbol == cell.symbol) found = onBoard[k] = true;
      }
      Check(found);
    }
  }
  for (int k = 0; k < n; ++k) Check(onBoard[k]);
  for (int i = 0; i < kBoardRows; ++i) {
    Check(r.lines[i].size() <= static_cast<size_t>(kLineMax));
    if (i < r.rows) Check(r.lines[i].size() == static_cast<size_t>(r.columns));
    if (i >= r.rows) Check(r.lines[i].empty());
  }
}

}  // namespace fuzz_quotation_layout

int FuzzQuotationLayout(const uint8_t* data, size_t size) {
  using namespace fuzz_quotation_layout;
  if (size < 5) return 0;
  const bool typed = (data[0] & 1) != 0;
  uint32_t seed = 0;
  std::memcpy(&seed, data + 1, 4);
  const size_t rest = size - 5;
  const size_t length1 = std::min<size_t>(data[0] >> 1, rest);
  std::string row1(reinterpret_cast<const char*>(data + 5), length1);
  std::string row2(reinterpret_cast<const char*>(data + 5 + length1), rest - length1);

  SourceRecord record;
  bool refused = false;
  int16_t code = 0;
  UseFixedEncipherSeed(seed);
  if (typed) {
    // What the quotation field lets through: its characters, 50 to a row.
    for (std::string* row : {&row1, &row2}) {
      std::string kept;
      for (char c : *row) {
        if (FieldAccepts(static_cast<uint8_t>(c), FieldCharacters::Quotation)) kept += c;
      }
      *row = kept.substr(0, kQuoteRowMax);
    }
    AcceptQuotationRows(record, row1, row2, refused, code);
  } else {
    record.quoteRow1 = row1;
    record.quoteRow2 = row2;
    LayOutQuotation(record, refused, code);
  }
  if (refused) {
    Check(code == 1 || code == 2);
    Check(record.rows == 0 && record.columns == 0);
    UseClockEncipherSeed();
    return 0;
  }
  EncipherAndPlace(record);
  if (typed) {
    CheckGlyphogram(record);
  } else {
    Check(record.rows >= 1 && record.rows <= kBoardRows);
    Check(record.columns >= 1 && record.columns <= kBoardColumns);
    Check(record.keyCount >= 0 && record.keyCount <= kKeyEntries);
  }
  UseClockEncipherSeed();
  return 0;
}
