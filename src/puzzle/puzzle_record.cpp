// Encoding and decoding of puzzle and source records at their fixed byte offsets, independent
// of how the compiler lays out the structs: little-endian int16, length-prefixed strings, the
// column-major cell array and the key list.
#include "puzzle/puzzle_record.h"

#include <algorithm>
#include <cstring>

namespace {

// Offsets in a puzzle record.
constexpr size_t kColumnsAt = 0;
constexpr size_t kRowsAt = 2;
constexpr size_t kDescriptionAt = 4;
// The description takes a length byte and 50 characters, 51 bytes from offset 4, so the cells
// begin at 55.
constexpr size_t kCellsAt = 55;
// 34 columns of 4 cells at 6 bytes each take 816 bytes: 55 + 816 = 871.
constexpr size_t kKeyCountAt = 871;
// 30 entries of 6 bytes end the record exactly at 873 + 180 = 1053, kPuzzleRecordSize.
constexpr size_t kKeysAt = 873;
// Four of a cell's six bytes carry data, at 0, 1, 2 and 4; bytes 3 and 5 are skipped on reading
// and written as zero.
constexpr size_t kCellSize = 6;
constexpr size_t kKeySize = 6;

// Offsets in a source record.
constexpr size_t kQuoteRow1At = 0;
constexpr size_t kQuoteRow2At = 51;
// Each quotation row takes 51 bytes, so the lines start at 102; four lines of 39 bytes then reach
// 258.
constexpr size_t kLinesAt = 102;
// A whole puzzle record of 1053 bytes is embedded here, ending where the deletion mark stands, at
// 1311.
constexpr size_t kPlayingFieldsAt = 258;
constexpr size_t kDeletedAt = 1311;

int16_t GetInt16(const uint8_t* at) {
  // Going through uint16_t keeps the sign: the bytes FF FF become 65535 and then -1, which
  // ClampCounts later turns into 0.
  return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
}

void PutInt16(uint8_t* at, int16_t value) {
  uint16_t bits = static_cast<uint16_t>(value);
  at[0] = static_cast<uint8_t>(bits & 0xFF);
  at[1] = static_cast<uint8_t>(bits >> 8);
}

std::string GetString(const uint8_t* at, size_t maximum) {
  // A damaged length byte cannot carry the read into the next field: 200 in a field of 50 gives 50
  // characters.
  size_t length = std::min<size_t>(at[0], maximum);
  return std::string(reinterpret_cast<const char*>(at + 1), length);
}

// The field is cleared first, so the bytes after the length are zero.
void PutString(uint8_t* at, size_t maximum, const std::string& text) {
  // Longer text is cut to the maximum without notice. The field occupies maximum + 1 bytes, and
  // the maximum must stay at 255 or below to fit the length byte.
  size_t length = std::min(text.size(), maximum);
  std::memset(at, 0, maximum + 1);
  at[0] = static_cast<uint8_t>(length);
  std::memcpy(at + 1, text.data(), length);
}

// Column and row count from 0, and a column's four rows lie together. Column 2, row 1 is cell 2 *
// 4 + 1 = 9, at 55 + 54 = 109.
size_t CellOffset(int column, int row) {
  return kCellsAt + kCellSize * (kBoardRows * static_cast<size_t>(column) + row);
}

size_t KeyOffset(int entry) {
  return kKeysAt + kKeySize * static_cast<size_t>(entry);
}

// One template serves both record types, which share these three field names, so their limits
// cannot drift apart.
template <typename Record>
void ClampCounts(Record& record) {
  record.columns = std::clamp<int16_t>(record.columns, 0, kBoardColumns);
  record.rows = std::clamp<int16_t>(record.rows, 0, kBoardRows);
  record.keyCount = std::clamp<int16_t>(record.keyCount, 0, kKeyEntries);
}

}  // namespace

bool IsAcceptedCharacter(uint8_t ch) {
  // The match is exact, so a lower-case letter is refused unless the caller has already made it a
  // capital.
  return ch != 0 && kAcceptedCharacters.find(static_cast<char>(ch)) != std::string_view::npos;
}

void ClampPlayingFields(PuzzleRecord& record) {
  ClampCounts(record);
}

void ClampPlayingFields(SourceRecord& record) {
  ClampCounts(record);
}

void DecodePuzzleRecord(std::span<const uint8_t, kPuzzleRecordSize> bytes, PuzzleRecord& record) {
  const uint8_t* b = bytes.data();
  // Starting from an empty record keeps cells and keys of a larger Glyphogram decoded earlier from
  // staying behind the new counts.
  record = PuzzleRecord{};
  record.columns = GetInt16(b + kColumnsAt);
  record.rows = GetInt16(b + kRowsAt);
  record.keyCount = GetInt16(b + kKeyCountAt);
  // Must come before the loops below, which index the arrays by these counts: a stored column
  // count of 40 is 34 by then.
  ClampPlayingFields(record);
  record.description = GetString(b + kDescriptionAt, kDescriptionMax);
  for (int c = 0; c < record.columns; ++c) {
    for (int r = 0; r < record.rows; ++r) {
      const uint8_t* at = b + CellOffset(c, r);
      record.cells[c][r] = BoardCell{at[0], at[1], at[2], at[4]};
    }
  }
  for (int k = 0; k < record.keyCount; ++k) {
    const uint8_t* at = b + KeyOffset(k);
    record.keys[k] = KeyEntry{at[0], at[1], at[2], at[3], at[4], at[5]};
  }
}

void EncodePuzzleRecord(const PuzzleRecord& record, std::span<uint8_t, kPuzzleRecordSize> bytes) {
  uint8_t* b = bytes.data();
  std::memset(b, 0, bytes.size());
  PutInt16(b + kColumnsAt, record.columns);
  PutInt16(b + kRowsAt, record.rows);
  PutInt16(b + kKeyCountAt, record.keyCount);
  PutString(b + kDescriptionAt, kDescriptionMax, record.description);
  // Only the cells and entries in use are written; the rest of the arrays stays zero.
  int columns = std::clamp<int>(record.columns, 0, kBoardColumns);
  // The clamping limits only the loops; the counts themselves were written above as they stand,
  // and decoding clamps them again.
  int rows = std::clamp<int>(record.rows, 0, kBoardRows);
  int keyCount = std::clamp<int>(record.keyCount, 0, kKeyEntries);
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      const BoardCell& cell = record.cells[c][r];
      uint8_t* at = b + CellOffset(c, r);
      at[0] = cell.x;
      at[1] = cell.y;
      at[2] = cell.symbol;
      at[4] = cell.shown;
    }
  }
  for (int k = 0; k < keyCount; ++k) {
    const KeyEntry& key = record.keys[k];
    uint8_t* at = b + KeyOffset(k);
    at[0] = key.x;
    at[1] = key.y;
    at[2] = key.symbol;
    at[3] = key.solution;
    at[4] = key.entered;
    at[5] = key.highlight;
  }
}

void DecodeSourceRecord(std::span<const uint8_t, kSourceRecordSize> bytes, SourceRecord& record) {
  const uint8_t* b = bytes.data();
  PuzzleRecord playing;
  // The embedded puzzle record goes through the same decoder, so the counts of a source record are
  // clamped there as well.
  DecodePuzzleRecord(bytes.subspan<kPlayingFieldsAt, kPuzzleRecordSize>(), playing);
  record = SourceRecord{};
  record.quoteRow1 = GetString(b + kQuoteRow1At, kQuoteRowMax);
  record.quoteRow2 = GetString(b + kQuoteRow2At, kQuoteRowMax);
  for (int k = 0; k < kBoardRows; ++k) {
    // Line k starts at 102 + 39 * k, so the last, k = 3, fills bytes 219 to 257.
    record.lines[k] = GetString(b + kLinesAt + (kLineMax + 1) * k, kLineMax);
  }
  // Has to follow the reset of `record` above, which would otherwise wipe the copied fields.
  CopyPlayingFields(playing, record);
  record.deleted = b[kDeletedAt];
}

void EncodeSourceRecord(const SourceRecord& record, std::span<uint8_t, kSourceRecordSize> bytes) {
  uint8_t* b = bytes.data();
  std::memset(b, 0, bytes.size());
  PutString(b + kQuoteRow1At, kQuoteRowMax, record.quoteRow1);
  PutString(b + kQuoteRow2At, kQuoteRowMax, record.quoteRow2);
  for (int k = 0; k < kBoardRows; ++k) {
    PutString(b + kLinesAt + (kLineMax + 1) * k, kLineMax, record.lines[k]);
  }
  PuzzleRecord playing;
  CopyPlayingFields(record, playing);
  // The span passed on covers just the 1053 embedded bytes, so the clearing done by
  // EncodePuzzleRecord leaves the rows and lines written above intact.
  EncodePuzzleRecord(playing, bytes.subspan<kPlayingFieldsAt, kPuzzleRecordSize>());
  b[kDeletedAt] = record.deleted;
}

void CopyPlayingFields(const SourceRecord& source, PuzzleRecord& puzzle) {
  puzzle.columns = source.columns;
  puzzle.rows = source.rows;
  puzzle.description = source.description;
  // Copies the whole array, unused cells included. This needs both records to declare the same
  // element type and dimensions, and the elements to stay plain bytes; the description is a
  // std::string and is assigned instead.
  std::memcpy(puzzle.cells, source.cells, sizeof puzzle.cells);
  puzzle.keyCount = source.keyCount;
  std::memcpy(puzzle.keys, source.keys, sizeof puzzle.keys);
}

// The quotation rows, the lines and the deletion mark of `source` are left as they were.
void CopyPlayingFields(const PuzzleRecord& puzzle, SourceRecord& source) {
  source.columns = puzzle.columns;
  source.rows = puzzle.rows;
  source.description = puzzle.description;
  std::memcpy(source.cells, puzzle.cells, sizeof source.cells);
  source.keyCount = puzzle.keyCount;
  std::memcpy(source.keys, puzzle.keys, sizeof source.keys);
}

uint8_t StoredDeletionMark(std::span<const uint8_t, kSourceRecordSize> bytes) {
  return bytes[kDeletedAt];
}
