// The record layouts checked against the hand-made reference files and at their byte offsets:
// what the readers make of the files, and that the writers write the same bytes.
#include "puzzle/puzzle_record.h"

#include <gtest/gtest.h>

#include <array>

#include "test_support/puzzle_test_support.h"

namespace {

// Checks the puzzle and source record codecs in both directions, against the reference files and
// against records built by hand. Small helpers turn a record into bytes and back, so a test can
// compare fields after decoding, compare whole byte strings after encoding, or look at single
// offsets. A source record carries a complete puzzle record inside it, which ties the two layouts
// together. Further tests cover damaged counts, unused space and the set of accepted characters.
PuzzleRecord DecodedPuzzle(const Bytes& bytes) {
  PuzzleRecord record;
  DecodePuzzleRecord(std::span<const uint8_t, kPuzzleRecordSize>(bytes.data(), kPuzzleRecordSize),
                     record);
  return record;
}

Bytes EncodedPuzzle(const PuzzleRecord& record) {
  // The buffer starts with a nonzero filler, so a byte the encoder fails to write shows up in the
  // comparisons instead of passing as zero.
  Bytes bytes(kPuzzleRecordSize, 0xEE);
  EncodePuzzleRecord(record, std::span<uint8_t, kPuzzleRecordSize>(bytes.data(), bytes.size()));
  return bytes;
}

SourceRecord DecodedSource(const Bytes& bytes) {
  SourceRecord record;
  DecodeSourceRecord(std::span<const uint8_t, kSourceRecordSize>(bytes.data(), kSourceRecordSize),
                     record);
  return record;
}

Bytes EncodedSource(const SourceRecord& record) {
  // As for puzzles, the filler exposes bytes that the encoder leaves unwritten.
  Bytes bytes(kSourceRecordSize, 0xEE);
  EncodeSourceRecord(record, std::span<uint8_t, kSourceRecordSize>(bytes.data(), bytes.size()));
  return bytes;
}

int16_t Int16At(const Bytes& bytes, size_t at) {
  // The low byte comes first, and the cast restores the sign: bytes 34 and 0 give 34, while 0xFF
  // and 0xFF give -1.
  return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Record 1 of REFERENCE.GLP, built from its description: "LOOK BEFORE YOU LEAP" on one row of
// 20 cells, O and L entered.
PuzzleRecord ProverbWithOAndLEntered() {
  const std::string quote = "LOOK BEFORE YOU LEAP";
  PuzzleRecord record;
  record.columns = 20;
  record.rows = 1;
  record.description = "Proverb";
  for (int c = 1; c <= 20; ++c) {
    char plain = quote[c - 1];
    BoardCell& cell = record.cells[c - 1][0];
    // Cells stand two screen columns apart: c = 1 gives x = 21 and c = 20 gives x = 59.
    cell.x = static_cast<uint8_t>(20 + 2 * c - 1);
    cell.y = 5;
    // The substitution has no entry for a space, and a failed search would index outside its
    // table, so spaces must be handled before the call.
    cell.symbol = plain == ' ' ? ' ' : ReferenceSymbol(plain);
    // A cell shows one of three things: the blank marker for a space, the letter itself once
    // entered, or otherwise its symbol.
    cell.shown = plain == ' ' ? kBlankCell : (plain == 'O' || plain == 'L') ? plain : cell.symbol;
  }
  // These are the quote's eleven distinct letters in the order the file stores its keys; a
  // different order would change the encoded bytes.
  const std::string order = "YOULEAPKBFR";
  record.keyCount = 11;
  for (int k = 1; k <= 11; ++k) {
    char plain = order[k - 1];
    KeyEntry& key = record.keys[k - 1];
    // Ten keys fill a row: key 10 lies at x = 70, y = 18, and key 11 starts the next row at x = 7,
    // y = 20.
    key.x = static_cast<uint8_t>(k <= 10 ? 7 * k : 7);
    key.y = k <= 10 ? 18 : 20;
    key.symbol = ReferenceSymbol(plain);
    key.solution = plain;
    key.entered = (plain == 'O' || plain == 'L') ? plain : ' ';
  }
  return record;
}

TEST(PuzzleRecordTest, WriterWritesTheReferenceRecords) {
  Bytes reference = FixtureBytes("REFERENCE.GLP");
  // Slicing records out of a shorter file would read past its end, so a wrong size stops the test
  // here.
  ASSERT_EQ(reference.size(), 3u * kPuzzleRecordSize);

  PuzzleRecord header;
  header.description = "Ada Lovelace";
  // Only the description is set, so this also requires a default record to encode its counts,
  // cells and keys as the reference has them.
  EXPECT_EQ(EncodedPuzzle(header), RecordBytes(reference, 0, kPuzzleRecordSize));
  EXPECT_EQ(EncodedPuzzle(ProverbWithOAndLEntered()), RecordBytes(reference, 1, kPuzzleRecordSize));
  // Whatever the reader takes from a record, the writer gives back byte for byte.
  for (int n = 0; n < 3; ++n) {
    Bytes stored = RecordBytes(reference, n, kPuzzleRecordSize);
    EXPECT_EQ(EncodedPuzzle(DecodedPuzzle(stored)), stored) << "record " << n;
  }
}

TEST(PuzzleRecordTest, ReaderReadsTheReferenceRecords) {
  Bytes reference = FixtureBytes("REFERENCE.GLP");
  PuzzleRecord header = DecodedPuzzle(RecordBytes(reference, 0, kPuzzleRecordSize));
  EXPECT_EQ(header.description, "Ada Lovelace");
  EXPECT_EQ(header.columns, 0);
  EXPECT_EQ(header.keyCount, 0);

  PuzzleRecord proverb = DecodedPuzzle(RecordBytes(reference, 1, kPuzzleRecordSize));
  PuzzleRecord expected = ProverbWithOAndLEntered();
  EXPECT_EQ(proverb.description, "Proverb");
  ASSERT_EQ(proverb.columns, 20);
  ASSERT_EQ(proverb.rows, 1);
  ASSERT_EQ(proverb.keyCount, 11);
  for (int c = 0; c < 20; ++c) {
    const BoardCell& got = proverb.cells[c][0];
    const BoardCell& want = expected.cells[c][0];
    // Tying the fields compares them as one value, so each cell yields a single failure message
    // with its number.
    EXPECT_EQ(std::tie(got.x, got.y, got.symbol, got.shown),
              std::tie(want.x, want.y, want.symbol, want.shown))
        << "cell " << c + 1;
  }
  for (int k = 0; k < 11; ++k) {
    const KeyEntry& got = proverb.keys[k];
    const KeyEntry& want = expected.keys[k];
    EXPECT_EQ(std::tie(got.x, got.y, got.symbol, got.solution, got.entered, got.highlight),
              std::tie(want.x, want.y, want.symbol, want.solution, want.entered, want.highlight))
        << "key " << k + 1;
  }

  // The pangram: 25 x 4 cells and all 30 keys, three rows of ten.
  PuzzleRecord pangram = DecodedPuzzle(RecordBytes(reference, 2, kPuzzleRecordSize));
  const std::string lines[4] = {"THE QUICK BROWN FOX JUMPS", "OVER THE LAZY DOG. WHY?",
                                "IT'S A WELL-KNOWN PANGRAM", "FOR ALL TYPISTS"};
  EXPECT_EQ(pangram.description, "A typing exercise");
  ASSERT_EQ(pangram.columns, 25);
  ASSERT_EQ(pangram.rows, 4);
  ASSERT_EQ(pangram.keyCount, 30);
  for (int c = 1; c <= 25; ++c) {
    for (int r = 1; r <= 4; ++r) {
      // Lines shorter than 25 characters are filled up with spaces: the second has 23, so its
      // columns 24 and 25 are expected blank.
      char plain = c <= static_cast<int>(lines[r - 1].size()) ? lines[r - 1][c - 1] : ' ';
      const BoardCell& cell = pangram.cells[c - 1][r - 1];
      EXPECT_EQ(cell.x, 15 + 2 * c - 1);
      EXPECT_EQ(cell.y, 5 + 2 * (r - 1));
      EXPECT_EQ(cell.symbol, plain == ' ' ? ' ' : ReferenceSymbol(plain)) << c << "," << r;
      EXPECT_EQ(cell.shown, plain == ' ' ? kBlankCell : cell.symbol) << c << "," << r;
    }
  }
  std::string solutions;
  for (int k = 1; k <= 30; ++k) {
    const KeyEntry& key = pangram.keys[k - 1];
    solutions += static_cast<char>(key.solution);
    EXPECT_EQ(key.symbol, ReferenceSymbol(static_cast<char>(key.solution)));
    // Key 11 wraps to x = 7, y = 20, and key 30 ends the third row at x = 70, y = 22.
    EXPECT_EQ(key.x, 6 + 1 + 7 * ((k - 1) % 10));
    EXPECT_EQ(key.y, 18 + 2 * ((k - 1) / 10));
    EXPECT_EQ(key.entered, ' ');
  }
  // Sorting both sides ignores the order of the keys and checks that each accepted character is
  // the solution of exactly one key.
  std::sort(solutions.begin(), solutions.end());
  std::string accepted(kAcceptedCharacters);
  std::sort(accepted.begin(), accepted.end());
  EXPECT_EQ(solutions, accepted);
}

TEST(PuzzleRecordTest, FieldsLieAtTheirOffsets) {
  PuzzleRecord record;
  record.columns = 34;
  record.rows = 4;
  record.keyCount = 30;
  record.description = std::string(50, 'D');
  for (int c = 0; c < kBoardColumns; ++c) {
    for (int r = 0; r < kBoardRows; ++r) {
      // Position and symbol values change with the column and the row, so a swapped index or a
      // shifted field cannot produce the expected bytes.
      record.cells[c][r] = BoardCell{static_cast<uint8_t>(c + 1), static_cast<uint8_t>(r + 1),
                                     static_cast<uint8_t>(128 + c), static_cast<uint8_t>(200 + r)};
    }
  }
  for (int k = 0; k < kKeyEntries; ++k) {
    record.keys[k] = KeyEntry{static_cast<uint8_t>(k + 1),
                              18,
                              static_cast<uint8_t>(150 + k),
                              static_cast<uint8_t>(kAcceptedCharacters[k]),
                              ' ',
                              0};
  }
  Bytes bytes = EncodedPuzzle(record);
  EXPECT_EQ(Int16At(bytes, 0), 34);
  EXPECT_EQ(Int16At(bytes, 2), 4);
  EXPECT_EQ(bytes[4], 50);  // a 50-character description fills its field
  // The length byte at offset 4 is followed by 50 characters in bytes 5 to 54, so this is the last
  // byte before the cells.
  EXPECT_EQ(bytes[54], 'D');
  EXPECT_EQ(Int16At(bytes, 871), 30);
  for (int c = 1; c <= 34; ++c) {
    for (int r = 1; r <= 4; ++r) {
      // Cells are stored column by column, four rows of six bytes each. Column 2, row 3 starts at
      // 55 + 24 + 12 = 91; the last cell starts at 865 and ends right before the key count at 871.
      size_t at = 55 + 24 * (c - 1) + 6 * (r - 1);
      // The symbol and the shown character each take two bytes, low byte first, so a zero follows
      // each of them. The constants are one lower than in the setup because c and r count from 1
      // here.
      EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 6),
                (Bytes{uint8_t(c), uint8_t(r), uint8_t(127 + c), 0, uint8_t(199 + r), 0}))
          << "cell " << c << "," << r;
    }
  }
  for (int k = 1; k <= 30; ++k) {
    // A key takes six single bytes. Key 30 starts at 873 + 174 = 1047 and so ends exactly at the
    // record size of 1053.
    size_t at = 873 + 6 * (k - 1);
    EXPECT_EQ(
        Bytes(bytes.begin() + at, bytes.begin() + at + 6),
        (Bytes{uint8_t(k), 18, uint8_t(149 + k), uint8_t(kAcceptedCharacters[k - 1]), ' ', 0}))
        << "key " << k;
  }
  // The full arrays come back as they went.
  PuzzleRecord back = DecodedPuzzle(bytes);
  EXPECT_EQ(back.cells[33][3].symbol, 128 + 33);
  EXPECT_EQ(back.keys[29].symbol, 150 + 29);
  EXPECT_EQ(EncodedPuzzle(back), bytes);
}

TEST(PuzzleRecordTest, UnusedBytesAreWrittenAsZeros) {
  PuzzleRecord record;
  record.columns = 2;
  record.rows = 1;
  record.keyCount = 1;
  record.description = "Hi";
  // Values outside the board and after the last key are not part of the Glyphogram.
  record.cells[2][0] = BoardCell{9, 9, 9, 9};
  record.cells[0][1] = BoardCell{9, 9, 9, 9};
  // With a key count of 1, this second entry must not reach the file.
  record.keys[1] = KeyEntry{9, 9, 9, 9, 9, 9};
  Bytes bytes = EncodedPuzzle(record);
  size_t nonZero = 0;
  for (uint8_t b : bytes) nonZero += b != 0;
  // Each count is small enough that only its low byte is nonzero, which makes six in all. A stray
  // cell or key, or filler left in the buffer, would raise the number.
  EXPECT_EQ(nonZero, 2u + 1 + 2 + 1);  // columns, rows, description length and text, keyCount
  EXPECT_EQ(bytes[7], 0);              // after the description's two characters
}

TEST(PuzzleRecordTest, DamagedCountsAndLengthsStayInsideTheArrays) {
  struct Case {
    int16_t columns, rows, keyCount;
    uint8_t descriptionLength;
    int16_t wantColumns, wantRows, wantKeys;
    size_t wantDescription;
  };
  // Each row gives the stored values and then the expected ones. Counts above the array sizes drop
  // to 34, 4 and 30, negative counts become 0, and description lengths above 50 become 50.
  const std::vector<Case> cases = {
      {35, 5, 31, 51, 34, 4, 30, 50},
      {-1, -300, -5, 255, 0, 0, 0, 50},
      {32767, 4, 30, 0, 34, 4, 30, 0},
  };
  for (const Case& c : cases) {
    // The filler is also the description's text, so the expected string is the same character
    // repeated, whatever length is stored.
    Bytes bytes(kPuzzleRecordSize, 0x41);
    // Counts are split low byte first, negative ones in two's complement: -300 is 0xFED4 and is
    // stored as 0xD4, 0xFE.
    bytes[0] = uint8_t(c.columns & 0xFF), bytes[1] = uint8_t((c.columns >> 8) & 0xFF);
    bytes[2] = uint8_t(c.rows & 0xFF), bytes[3] = uint8_t((c.rows >> 8) & 0xFF);
    bytes[871] = uint8_t(c.keyCount & 0xFF), bytes[872] = uint8_t((c.keyCount >> 8) & 0xFF);
    bytes[4] = c.descriptionLength;
    PuzzleRecord record = DecodedPuzzle(bytes);
    EXPECT_EQ(record.columns, c.wantColumns) << c.columns;
    EXPECT_EQ(record.rows, c.wantRows) << c.rows;
    EXPECT_EQ(record.keyCount, c.wantKeys) << c.keyCount;
    EXPECT_EQ(record.description, std::string(c.wantDescription, 0x41));
    // Written back, the record is whole and holds the clamped counts.
    Bytes written = EncodedPuzzle(record);
    EXPECT_EQ(Int16At(written, 0), c.wantColumns);
    EXPECT_EQ(Int16At(written, 871), c.wantKeys);
  }
}

TEST(PuzzleRecordTest, SourceRecordsMatchTheReferenceFile) {
  Bytes reference = FixtureBytes("REFERENCE.gsr");
  Bytes puzzles = FixtureBytes("REFERENCE.GLP");
  ASSERT_EQ(reference.size(), 3u * kSourceRecordSize);

  SourceRecord header = DecodedSource(RecordBytes(reference, 0, kSourceRecordSize));
  EXPECT_EQ(header.description, "Ada Lovelace");
  EXPECT_EQ(header.quoteRow1, "");
  EXPECT_EQ(header.deleted, 0);

  SourceRecord proverb = DecodedSource(RecordBytes(reference, 1, kSourceRecordSize));
  EXPECT_EQ(proverb.quoteRow1, "LOOK BEFORE YOU LEAP");
  EXPECT_EQ(proverb.quoteRow2, "");
  std::string enciphered;
  for (char plain : std::string("LOOK BEFORE YOU LEAP")) {
    // Spaces stay spaces in the enciphered line. The cast is needed because symbols lie above 127
    // while the string holds plain char.
    enciphered += plain == ' ' ? ' ' : static_cast<char>(ReferenceSymbol(plain));
  }
  EXPECT_EQ(proverb.lines[0], enciphered);
  EXPECT_EQ(proverb.lines[1], "");
  EXPECT_EQ(proverb.deleted, 0);

  SourceRecord pangram = DecodedSource(RecordBytes(reference, 2, kSourceRecordSize));
  // Each quote row joins two board lines with a space: 25 + 1 + 23 = 49 characters here, and 25 +
  // 1 + 15 = 41 in the second row.
  EXPECT_EQ(pangram.quoteRow1, "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG. WHY?");
  EXPECT_EQ(pangram.quoteRow2, "IT'S A WELL-KNOWN PANGRAM FOR ALL TYPISTS");
  // The lines are padded to the board's width, since the last one has only 15 characters of text.
  for (const std::string& line : pangram.lines) EXPECT_EQ(line.size(), 25u);
  EXPECT_EQ(pangram.deleted, 1);

  for (int n = 0; n < 3; ++n) {
    Bytes stored = RecordBytes(reference, n, kSourceRecordSize);
    SourceRecord record = DecodedSource(stored);
    EXPECT_EQ(EncodedSource(record), stored) << "record " << n;
    // The playing fields are the puzzle record of the same number (record 1 of the puzzle file
    // holds a saved position, so only the others are equal).
    PuzzleRecord playing;
    CopyPlayingFields(record, playing);
    Bytes asPuzzle = EncodedPuzzle(playing);
    // The embedded puzzle record covers bytes 258 to 1310, which is exactly 1053 bytes, in the
    // same layout as in a puzzle file.
    EXPECT_EQ(asPuzzle, Bytes(stored.begin() + 258, stored.begin() + 1311)) << "record " << n;
    if (n != 1) {
      EXPECT_EQ(asPuzzle, RecordBytes(puzzles, n, kPuzzleRecordSize)) << "record " << n;
    }
  }
}

TEST(PuzzleRecordTest, SourceFieldsLieAtTheirOffsets) {
  SourceRecord record;
  record.quoteRow1 = std::string(50, 'A');
  record.quoteRow2 = "B";
  // Each line gets its own digit and its full 38 characters, so an overlap or a wrong order would
  // show.
  for (int k = 0; k < 4; ++k) record.lines[k] = std::string(38, static_cast<char>('1' + k));
  record.columns = 34;
  record.rows = 4;
  record.description = "Author";
  record.cells[0][0] = BoardCell{7, 5, 224, 224};
  record.keyCount = 1;
  record.keys[0] = KeyEntry{7, 18, 224, 'A', ' ', 0};
  record.deleted = 1;
  Bytes bytes = EncodedSource(record);
  EXPECT_EQ(bytes[0], 50);
  EXPECT_EQ(bytes[50], 'A');
  EXPECT_EQ(bytes[51], 1);
  EXPECT_EQ(bytes[52], 'B');
  // The second row has one character, so the byte after it must be zero and not filler.
  EXPECT_EQ(bytes[53], 0);
  for (int k = 0; k < 4; ++k) {
    // A line takes 39 bytes, its length and then 38 characters. The fourth starts at 102 + 117 =
    // 219 and ends at 257, directly before the playing fields.
    EXPECT_EQ(bytes[102 + 39 * k], 38);
    EXPECT_EQ(bytes[102 + 39 * k + 38], '1' + k);
  }
  // From here on the offsets are those of the puzzle record plus 258: the description length is at
  // 258 + 4, the first cell at 258 + 55, the key count at 258 + 871 and the first key at 258 +
  // 873.
  EXPECT_EQ(Int16At(bytes, 258), 34);
  EXPECT_EQ(Int16At(bytes, 260), 4);
  EXPECT_EQ(bytes[262], 6);
  EXPECT_EQ(bytes[263], 'A');
  EXPECT_EQ(Bytes(bytes.begin() + 313, bytes.begin() + 319), (Bytes{7, 5, 224, 0, 224, 0}));
  EXPECT_EQ(Int16At(bytes, 1129), 1);
  EXPECT_EQ(Bytes(bytes.begin() + 1131, bytes.begin() + 1137), (Bytes{7, 18, 224, 'A', ' ', 0}));
  // The deletion mark follows the embedded puzzle record, at 258 + 1053 = 1311.
  EXPECT_EQ(bytes[1311], 1);
}

TEST(PuzzleRecordTest, AcceptedCharacters) {
  int accepted = 0;
  // Each accepted value adds one, so trying all 256 byte values proves that nothing beyond the 26
  // capitals and four punctuation marks gets through.
  for (int ch = 0; ch < 256; ++ch) accepted += IsAcceptedCharacter(static_cast<uint8_t>(ch));
  EXPECT_EQ(accepted, 30);
  for (char ch : {'A', 'Z', '\'', '-', '.', '?'}) {
    EXPECT_TRUE(IsAcceptedCharacter(static_cast<uint8_t>(ch))) << ch;
  }
  // The list holds int values because 219 does not fit a signed char; the cast below turns each
  // into the byte to be tested.
  for (int ch : {int('a'), int(' '), int(','), int('!'), int('0'), 219, 0}) {
    EXPECT_FALSE(IsAcceptedCharacter(static_cast<uint8_t>(ch))) << ch;
  }
}

}  // namespace
