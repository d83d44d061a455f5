// The Glyphogram as stored and held in memory (PuzzleRecord with its board cells and key
// entries), the typed quotation of the source file (SourceRecord), their byte layouts on disk,
// and the accepted characters.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

constexpr int kBoardColumns = 34;
constexpr int kBoardRows = 4;
constexpr int kKeyEntries = 30;
constexpr int kDescriptionMax = 50;
constexpr int kQuoteRowMax = 50;
constexpr int kLineMax = 38;
constexpr int kPuzzleRecordSize = 1053;
constexpr int kSourceRecordSize = 1312;
constexpr uint8_t kBlankCell = 219;  // the full block that the editor writes into blank cells

// The 30 characters a quotation is enciphered over and a player may enter, in the order of the
// substitution table: the letters, then the question mark, apostrophe, full stop and hyphen.
constexpr std::string_view kAcceptedCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ?'.-";
bool IsAcceptedCharacter(uint8_t ch);

struct BoardCell {
  uint8_t x = 0;       // screen column (1-based) of the cell's character
  uint8_t y = 0;       // screen row (1-based)
  uint8_t symbol = 0;  // cipher symbol; a space for a blank position
  uint8_t shown = 0;   // what the cell shows: symbol, entered letter, 219 or space when blank
};

struct KeyEntry {
  uint8_t x = 0;          // screen column of the symbol; the entered letter is at x + 2
  uint8_t y = 0;          // screen row of the key list line
  uint8_t symbol = 0;     // the symbol
  uint8_t solution = 0;   // the plain character it stands for
  uint8_t entered = 0;    // the letter the player entered, or a space
  uint8_t highlight = 0;  // 1 while this is the current entry during solving
};

// Cell (c, r) is cells[c - 1][r - 1]; entry k is keys[k - 1]. Only the cells of the first
// `columns` columns and `rows` rows and the first `keyCount` entries belong to the Glyphogram.
// A record read from disk always has 0 <= columns <= 34, 0 <= rows <= 4, 0 <= keyCount <= 30
// (see ClampPlayingFields), so loops up to them stay inside the arrays.
struct PuzzleRecord {
  int16_t columns = 0;
  int16_t rows = 0;
  std::string description;  // at most 50 characters; in the header record the creator's name
  BoardCell cells[kBoardColumns][kBoardRows] = {};
  int16_t keyCount = 0;
  KeyEntry keys[kKeyEntries] = {};
};

struct SourceRecord {
  std::string quoteRow1;          // first typed row, at most 50 characters
  std::string quoteRow2;          // second typed row
  std::string lines[kBoardRows];  // enciphered display lines, at most 38 each
  int16_t columns = 0;
  int16_t rows = 0;
  std::string description;  // in the header record the author's name
  BoardCell cells[kBoardColumns][kBoardRows] = {};
  int16_t keyCount = 0;
  KeyEntry keys[kKeyEntries] = {};
  uint8_t deleted = 0;  // 1 when marked for deletion
};

// A damaged record's counts are brought into the arrays' ranges: columns into 0..34, rows into
// 0..4, keyCount into 0..30. The Glyphogram is then shown and played with the cells and entries
// that fit; a negative count becomes 0 (no cells, or no keys).
void ClampPlayingFields(PuzzleRecord& record);
void ClampPlayingFields(SourceRecord& record);

// The byte layouts. Decoding reads only the cells and entries in use (the others are zero in
// memory) and clamps the counts; a string's length byte above its field's maximum is taken as
// the maximum. Encoding writes every field at its offset and zeros in every unused byte.
void DecodePuzzleRecord(std::span<const uint8_t, kPuzzleRecordSize> bytes, PuzzleRecord& record);
void EncodePuzzleRecord(const PuzzleRecord& record, std::span<uint8_t, kPuzzleRecordSize> bytes);
void DecodeSourceRecord(std::span<const uint8_t, kSourceRecordSize> bytes, SourceRecord& record);
void EncodeSourceRecord(const SourceRecord& record, std::span<uint8_t, kSourceRecordSize> bytes);
// The deletion mark of a source record as stored, read without decoding the rest.
uint8_t StoredDeletionMark(std::span<const uint8_t, kSourceRecordSize> bytes);

// Copies columns, rows, description, cells, keyCount and keys from `source` into `puzzle`.
void CopyPlayingFields(const SourceRecord& source, PuzzleRecord& puzzle);
void CopyPlayingFields(const PuzzleRecord& puzzle, SourceRecord& source);
